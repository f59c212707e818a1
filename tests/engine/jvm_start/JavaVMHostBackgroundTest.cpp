// The JVM started on its own thread: callers on other threads wait for it, and it runs with the small
// footprint options.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/LogCapture.h"
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"

namespace {

using engine::JavaVMHost;
using engine::JniHelper;
using engine::JniMethodInfo;

jlong maxHeapBytes(JNIEnv* env)
{
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, "java/lang/Runtime", "getRuntime", "()Ljava/lang/Runtime;")) return -1;
    jobject runtime = env->CallStaticObjectMethod(info.classID, info.methodID);
    jclass runtimeClass = env->GetObjectClass(runtime);
    const jlong bytes = env->CallLongMethod(runtime, env->GetMethodID(runtimeClass, "maxMemory", "()J"));
    env->DeleteLocalRef(runtimeClass);
    env->DeleteLocalRef(runtime);
    return bytes;
}

TEST(JavaVMHostBackground, CallersWaitForTheStartAndItsReadyStep)
{
    engine::LogCapture log;
    JavaVMHost::Config config;
    config.classPath = {RUNGUN_DESKTOP_JAR};
    std::atomic<bool> readyRan{false};
    std::atomic<bool> readyOnOtherThread{false};
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_TRUE(JavaVMHost::startInBackground(config, [&] {
        // Slow on purpose: whoever asks for the JVM meanwhile must wait for this step too.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        readyOnOtherThread = std::this_thread::get_id() != caller;
        // The starting thread itself reaches the JVM without waiting for its own start.
        readyRan = JniHelper::getEnv() != nullptr && JavaVMHost::isRunning();
    }));
    EXPECT_FALSE(JavaVMHost::startInBackground(config)) << "one background start per process";

    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(nullptr, env);
    EXPECT_TRUE(readyRan) << "the env was handed out before the ready step had run";
    EXPECT_TRUE(readyOnOtherThread);
    EXPECT_TRUE(JavaVMHost::isRunning());

    // Classes of the class path resolve from this thread through the loader captured at the start.
    JniMethodInfo info;
    EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, "com/games/desktop/NativeLoader", "load", "(Ljava/lang/String;)V"));

    // The footprint options were given: a heap of at most 64 MiB.
    const jlong heap = maxHeapBytes(env);
    EXPECT_GT(heap, 0);
    EXPECT_LE(heap, 64ll * 1024 * 1024);

    // A thread attached later finds the same JVM at once.
    JNIEnv* other = nullptr;
    std::thread([&] { other = JniHelper::getEnv(); }).join();
    EXPECT_NE(nullptr, other);
    EXPECT_FALSE(log.contains("cannot attach"));
}

} // namespace
