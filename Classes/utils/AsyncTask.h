#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/base/Ref.h"

class ObjectExecute;
class ObjectRe;

/// Runs a function on a thread of its own and hands its progress and result to the engine's main thread.
///
/// Lifetime: execute() takes a reference that lives until the task's last main-thread step (the post step, or
/// a plain release when there is none); every queued main-thread step (pre and each progress) holds one more
/// of its own. So the task outlives everything queued for it, and its last release, which destroys it and any
/// result holder left, always runs on the main thread.
class AsyncTask : public engine::Ref {
public:
    using PreExecute = std::function<void()>;
    using Background = std::function<void*(AsyncTask*, void*)>;
    using ProgressUpdate = std::function<void(engine::Ref*)>;
    using PostExecute = std::function<void(void*)>;

    /// Autoreleased tasks; the functions not given stay empty.
    static AsyncTask* create(Background background);
    static AsyncTask* create(PreExecute pre, Background background, PostExecute post);
    static AsyncTask* create(PreExecute pre, Background background, ProgressUpdate progress, PostExecute post);

    bool init(PreExecute pre, Background background, ProgressUpdate progress, PostExecute post);

    /// Starts the task once; later calls do nothing. `parameter` is not owned.
    void execute(void* parameter = nullptr);
    /// From the background function: queues one progress call (value retained until delivered; null allowed).
    void publishProgress(engine::Ref* value);

    /// Main-thread steps.
    void onProgress();
    void onPost();
    /// The task thread's body.
    static void doBgStatic(AsyncTask* task);

    ~AsyncTask() override;

private:
    AsyncTask() = default;
    /// Queues `step` on the main thread with a reference of its own, dropped there after the step.
    void queueStep(void (AsyncTask::*step)());
    void runPre();

    bool mStarted = false;
    PreExecute mPreExecute;
    Background mBackground;
    ProgressUpdate mProgressUpdate;
    PostExecute mPostExecute;
    ObjectRe* mResultHolder = nullptr;
    ObjectExecute* mParamHolder = nullptr;
    std::deque<engine::Ref*> mProgressValues;
    std::deque<int> mProgressFlags;
    std::mutex mProgressMutex;
};
