#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/JniHelper.h"

/// The calls every bridge makes into the Java side, with the game's failure rule: a method that cannot be
/// found logs "Can't not find static method <logName>" and the call is skipped, a query then answering
/// false, 0 or "". The engine's JniHelper releases every local reference it makes. Stateless.
class BridgeCall {
public:
    template <typename... Args>
    static void callVoid(const char* classPath, const char* method, const char* signature, const char* logName,
                         const Args&... args)
    {
        noteMissing(engine::JniHelper::callStaticVoidMethod(classPath, method, signature, args...), logName);
    }

    template <typename... Args>
    static bool callBool(const char* classPath, const char* method, const char* signature, const char* logName,
                         const Args&... args)
    {
        auto result = engine::JniHelper::callStaticBooleanMethod(classPath, method, signature, args...);
        noteMissing(result.status, logName);
        return result.ok() && result.value;
    }

    template <typename... Args>
    static int callInt(const char* classPath, const char* method, const char* signature, const char* logName,
                       const Args&... args)
    {
        auto result = engine::JniHelper::callStaticIntMethod(classPath, method, signature, args...);
        noteMissing(result.status, logName);
        return result.ok() ? result.value : 0;
    }

    template <typename... Args>
    static std::string callString(const char* classPath, const char* method, const char* signature,
                                  const char* logName, const Args&... args)
    {
        auto result = engine::JniHelper::callStaticStringMethod(classPath, method, signature, args...);
        noteMissing(result.status, logName);
        return result.ok() ? std::move(result.value) : std::string();
    }

    /// Native entry points run on whichever Java thread calls them; their work, with its arguments copied,
    /// runs at the start of the next frame on the engine's main thread. The work reads the bridge's delegate
    /// slots when it runs, so a delegate cleared in between is not called.
    static void toMainThread(std::function<void()> work)
    {
        engine::Director::getInstance()->getScheduler()->runOnMainThread(std::move(work));
    }

private:
    static void noteMissing(engine::JniCallStatus status, const char* logName)
    {
        if (status == engine::JniCallStatus::MethodNotFound) engine::JniHelper::logMissingStaticMethod(logName);
    }
};
