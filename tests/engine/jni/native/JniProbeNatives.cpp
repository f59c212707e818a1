#include "JniProbeNatives.h"

#include <jni.h>

#include <mutex>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace jniprobe {

namespace {
std::mutex g_mutex;
std::vector<Received> g_received;
std::vector<int> g_statuses;
Samples g_samples;
int g_loopFailures = 0;

void toMainThread(std::function<void()> work)
{
    engine::Director::getInstance()->getScheduler()->runOnMainThread(std::move(work));
}
} // namespace

std::vector<Received> received()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_received;
}

std::vector<int> statuses()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_statuses;
}

Samples lastSamples()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_samples;
}

int loopFailures()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_loopFailures;
}

void clear()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_received.clear();
    g_statuses.clear();
    g_samples = Samples{};
    g_loopFailures = 0;
}

const void* anchor() { return reinterpret_cast<const void*>(&clear); }

} // namespace jniprobe

// The entry points follow the game's rule: read and copy every argument on the calling Java thread, then hand
// the work to the engine's main thread, where it runs at the next frame.
extern "C" {

JNIEXPORT void JNICALL Java_com_games_jnitest_JniProbe_onValue(JNIEnv* env, jclass, jint value, jstring text)
{
    jniprobe::Received item;
    item.value = value;
    item.text = JniHelper::jstring2string(env, text);
    item.nativeThread = std::this_thread::get_id();
    jniprobe::toMainThread([item]() mutable {
        item.handledThread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(jniprobe::g_mutex);
        jniprobe::g_received.push_back(item);
    });
}

JNIEXPORT void JNICALL Java_com_games_jnitest_JniProbe_onStatus(JNIEnv*, jclass, jint status)
{
    jniprobe::toMainThread([status] {
        std::lock_guard<std::mutex> lock(jniprobe::g_mutex);
        jniprobe::g_statuses.push_back(status);
    });
}

JNIEXPORT void JNICALL Java_com_games_jnitest_JniProbe_onSamples(JNIEnv* env, jclass, jint count, jfloatArray samples)
{
    jniprobe::Samples seen;
    seen.count = count;
    seen.gotElements = JniHelper::withFloatArrayElements(env, samples, [&seen](float* elements, int length) {
        for (int i = 0; i < length; ++i) {
            seen.sum += elements[i];
            // Scribbled on purpose: released with JNI_ABORT, the Java array must not see this.
            elements[i] = -1.0f;
        }
    });
    std::lock_guard<std::mutex> lock(jniprobe::g_mutex);
    jniprobe::g_samples = seen;
}

JNIEXPORT jint JNICALL Java_com_games_jnitest_JniProbe_callHelperLoop(JNIEnv*, jclass, jint times)
{
    // Inside one native frame, whose local-reference capacity is small: every helper call must release its own.
    int failures = 0;
    for (jint i = 0; i < times; ++i) {
        const auto sum = JniHelper::callStaticIntMethod("com/games/jnitest/JniProbe", "add", "(II)I", i, 1);
        const auto echo = JniHelper::callStaticStringMethod("com/games/jnitest/JniProbe", "echo",
                                                            "(Ljava/lang/String;)Ljava/lang/String;", "đạn");
        if (!sum.ok() || sum.value != i + 1 || !echo.ok() || echo.value != "đạn") ++failures;
    }
    std::lock_guard<std::mutex> lock(jniprobe::g_mutex);
    jniprobe::g_loopFailures = failures;
    return failures;
}

} // extern "C"
