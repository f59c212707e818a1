/*
 * Runs one JVM for the whole test process and gives each test a clean start on it. A global
 * environment starts the JVM, loads the library with the natives into it and puts a settable clock
 * behind the engine's. SetUp then resets the director, the script, the recorded calls, the time
 * and the save folder, while TearDown ends the answer threads and fails the test on JVM warnings.
 * Tests steer Java through the script class and read back what it was asked through the recorder
 * class.
 */
#include "BridgeJvmTest.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "JvmOutput.h"
#include "TestEnv.h"
#include "engine/base/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"
#include "services/AdvHelper.h"
#include "services/GameHelper.h"

using engine::JniCallStatus;
using engine::JniHelper;

namespace bridgetest {

namespace {

constexpr const char* kScript = "com/games/desktop/Script";
constexpr const char* kRecorder = "com/games/desktop/CallRecorder";

int64_t g_now = kMarch5th2025Noon;
// Lets a test move the time while another thread reads the clock.
std::mutex g_nowMutex;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Day strings come from local time; the tests' dates are written in UTC.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::JavaVMHost::Config config;
        config.classPath = {RUNGUN_DESKTOP_JAR};
        // Answers arrive before the Java call returns unless a test scripts a thread; the natives still hand their
        // work to the next frame, so the order of events is the phone's.
        config.options = {"-Xcheck:jni", "-Drungun.script.default.thread=caller",
                          "-Drungun.script.default.delayMs=0"};
        config.vfprintfHook = &testenv::captureJvmOutput;
        ASSERT_TRUE(engine::JavaVMHost::start(config));
        // The function's address is used to find the library file that contains it, so no path has
        // to be configured. Java must load that file before its native methods can be called.
        const std::string library =
            engine::JavaVMHost::libraryPathOf(reinterpret_cast<const void*>(&AdvHelper::resetForTests));
        ASSERT_FALSE(library.empty());
        ASSERT_TRUE(engine::JavaVMHost::loadNativeLibrary(library));
        engine::Clock::setSource([] {
            std::lock_guard<std::mutex> lock(g_nowMutex);
            return g_now;
        });
    }
};

// The initializer registers the environment before main() runs, which is why the variable exists
// though nothing reads it. GoogleTest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

int countIn(const std::string& all, const std::string& text, size_t from)
{
    int n = 0;
    for (size_t at = all.find(text, from); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
    return n;
}

// "AdsHelper.showGift(2)" gives "AdsHelper.showGift", so calls() matches whole names and not
// prefixes.
std::string callNameOf(const std::string& line) { return line.substr(0, line.find('(')); }

} // namespace

std::string jvmOutput() { return testenv::jvmOutput(); }

void BridgeJvmTest::SetUp()
{
    engine::Director::getInstance()->resetForTests();
    scriptReset();
    clearCalls();
    setNow(kMarch5th2025Noon);
    freshDevice(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The captured output grows over the whole process; this offset limits the check in TearDown
    // to what the current test caused.
    _jvmOutputStart = jvmOutput().size();
}

void BridgeJvmTest::TearDown()
{
    // Answer threads a test started must not outlive it.
    joinAnswerThreads();
    // -Xcheck:jni reports every misuse (a missed exception check, a leaked local frame) through the hook.
    EXPECT_EQ(countIn(jvmOutput(), "WARNING", _jvmOutputStart), 0) << jvmOutput().substr(_jvmOutputStart);
    engine::Director::getInstance()->resetForTests();
    // Delegates are usually locals of the test body, which is gone by now, so pointers to them
    // must not stay registered.
    restart();
}

void BridgeJvmTest::frame() { engine::Director::getInstance()->mainLoop(kDt); }

void BridgeJvmTest::settle()
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The limit of 50 frames stops work that keeps queueing more from hanging the run. Only queued
    // work is waited for, not an answer still on its way from another thread.
    for (int i = 0; i < 50 && scheduler->pendingMainThreadCount() > 0; ++i) frame();
}

void BridgeJvmTest::setNow(int64_t millis)
{
    std::lock_guard<std::mutex> lock(g_nowMutex);
    g_now = millis;
}

void BridgeJvmTest::freshDevice(const std::string& name)
{
    std::string safe;
    // The cast matters: isalnum is undefined for a negative char.
    for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    engine::FileUtils::getInstance()->setWritablePath(testenv::makeTempDir("services-" + safe));
    restart();
}

void BridgeJvmTest::restart()
{
    AdvHelper::resetForTests();
    GameHelper::mDelegate = nullptr;
}

void BridgeJvmTest::scriptSet(const std::string& key, const std::string& value)
{
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kScript, "set", "(Ljava/lang/String;Ljava/lang/String;)V", key, value),
              JniCallStatus::Ok);
}

void BridgeJvmTest::scriptReset()
{
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kScript, "reset", "()V"), JniCallStatus::Ok);
}

std::vector<std::string> BridgeJvmTest::allCalls()
{
    std::vector<std::string> lines;
    const int n = JniHelper::callStaticIntMethod(kRecorder, "count", "()I").value;
    for (int i = 0; i < n; ++i)
        lines.push_back(JniHelper::callStaticStringMethod(kRecorder, "entry", "(I)Ljava/lang/String;", i).value);
    return lines;
}

std::vector<std::string> BridgeJvmTest::calls(const std::string& call)
{
    std::vector<std::string> lines;
    for (const std::string& line : allCalls())
        if (callNameOf(line) == call) lines.push_back(line);
    return lines;
}

void BridgeJvmTest::clearCalls()
{
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kRecorder, "clear", "()V"), JniCallStatus::Ok);
}

int BridgeJvmTest::joinAnswerThreads()
{
    return JniHelper::callStaticIntMethod(kScript, "joinAnswerThreads", "()I").value;
}

int BridgeJvmTest::releaseHeldOnJavaThread()
{
    return JniHelper::callStaticIntMethod(kScript, "releaseHeldOnJavaThread", "()I").value;
}

} // namespace bridgetest
