#pragma once

namespace engine {
class Ref;
}

/// Starts plain detached threads.
class ThreadWapper {
public:
    using Start = void* (*)(void*);
    /// Runs start(argument) on a new detached thread; 0 when started, -1 when no thread could be made. The
    /// argument is not retained: the caller keeps it alive while the thread uses it.
    static int create(engine::Ref* argument, Start start);
};

/// Sleeps `n` microseconds.
void msleep(int n);
