/*
 * Reports a failed std::thread start as a logged error and a return code instead of an exception,
 * and wraps usleep for short waits.
 */
#include "utils/ThreadWapper.h"

#include <unistd.h>

#include <system_error>
#include <thread>

#include "engine/base/Log.h"

int ThreadWapper::create(engine::Ref* argument, Start start)
{
    try {
        std::thread([argument, start] { start(argument); }).detach();
    } catch (const std::system_error& e) {
        ENGINE_LOGE("ThreadWapper", "cannot start a thread: %s", e.what());
        return -1;
    }
    return 0;
}

void msleep(int n) { usleep(static_cast<useconds_t>(n)); }
