#include <gtest/gtest.h>

#include <thread>

#include "JniProbeNatives.h"
#include "JvmEnvironment.h"
#include "engine/base/LogCapture.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/JniHelper.h"

using engine::JniCallStatus;
using engine::JniHelper;
using jvmtest::kProbe;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Same text as JniProbe.MIXED: Vietnamese tone marks plus U+1F600, U+1F3AE and U+1D11E outside the BMP.
const std::string kMixed = "Tiếng Việt: Trường Sơn, đạn, bắn! 😀 🎮 𝄞";

class JniJvmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::getInstance()->resetForTests();
        jniprobe::clear();
        ASSERT_EQ(JniHelper::callStaticVoidMethod("com/games/desktop/Script", "reset", "()V"), JniCallStatus::Ok);
        ASSERT_EQ(JniHelper::callStaticVoidMethod("com/games/desktop/CallRecorder", "clear", "()V"), JniCallStatus::Ok);
        _jvmOutputStart = jvmtest::jvmOutput().size();
    }
    void TearDown() override
    {
        // -Xcheck:jni reports every misuse (a missed exception check, a leaked local frame) through the hook.
        EXPECT_EQ(jvmtest::countInJvmOutput("WARNING", _jvmOutputStart), 0) << jvmtest::jvmOutput();
        engine::Director::getInstance()->resetForTests();
    }

    static void frame() { engine::Director::getInstance()->mainLoop(kDt); }

    static void scriptSet(const std::string& key, const std::string& value)
    {
        ASSERT_EQ(JniHelper::callStaticVoidMethod("com/games/desktop/Script", "set",
                                                  "(Ljava/lang/String;Ljava/lang/String;)V", key, value),
                  JniCallStatus::Ok);
    }

    static std::string recorderLast(const std::string& call)
    {
        return JniHelper::callStaticStringMethod("com/games/desktop/CallRecorder", "last",
                                                 "(Ljava/lang/String;)Ljava/lang/String;", call)
            .value;
    }

    size_t _jvmOutputStart = 0;
};

TEST_F(JniJvmTest, NativeCalledFromJavaThreadRunsItsWorkOnMainThreadAtNextFrame)
{
    const auto mainThread = std::this_thread::get_id();
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "callOnValueFromThread", "(ILjava/lang/String;)V", 42, kMixed),
              JniCallStatus::Ok);
    // The Java thread has ended, and its work waits in the queue for the frame.
    EXPECT_TRUE(jniprobe::received().empty());

    frame();
    const auto received = jniprobe::received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].value, 42);
    EXPECT_EQ(received[0].text, kMixed);
    EXPECT_NE(received[0].nativeThread, mainThread);
    EXPECT_EQ(received[0].handledThread, mainThread);

    frame();
    EXPECT_EQ(jniprobe::received().size(), 1u);
}

TEST_F(JniJvmTest, NullStringFromJavaArrivesEmpty)
{
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "callOnValueWithNullFromThread", "(I)V", 7), JniCallStatus::Ok);
    frame();
    const auto received = jniprobe::received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].value, 7);
    EXPECT_EQ(received[0].text, "");

    const auto answer = JniHelper::callStaticStringMethod(kProbe, "nullText", "()Ljava/lang/String;");
    EXPECT_TRUE(answer.ok());
    EXPECT_EQ(answer.value, "");
}

struct MissingCase {
    const char* what;
    const char* classPath;
    const char* method;
    const char* signature;
    const char* logName; // the name the calling bridge shows, not always the method's own
};

class JniMissingMethodTest : public JniJvmTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(JniMissingMethodTest, LookupFailsCleanlyAndTheCallerLogsItsName)
{
    const MissingCase& c = GetParam();
    engine::LogCapture log;
    const auto status = JniHelper::callStaticVoidMethod(c.classPath, c.method, c.signature, 1);
    ASSERT_EQ(status, JniCallStatus::MethodNotFound);
    if (status == JniCallStatus::MethodNotFound) JniHelper::logMissingStaticMethod(c.logName);

    EXPECT_EQ(log.count(std::string("Can't not find static method ") + c.logName), 1);
    EXPECT_EQ(log.count("Can't not find static method "), 1);
    // The helper's own diagnostic says what was looked up.
    EXPECT_TRUE(log.contains(c.classPath)) << c.what;
    // No exception is left pending: the next call works.
    const auto sum = JniHelper::callStaticIntMethod(kProbe, "add", "(II)I", 2, 3);
    EXPECT_TRUE(sum.ok());
    EXPECT_EQ(sum.value, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, JniMissingMethodTest,
    ::testing::Values(MissingCase{"no such class", "com/games/jnitest/NoSuchProbe", "noop", "(I)V", "noop"},
                      MissingCase{"no such method", kProbe, "noSuchMethod", "(I)V", "noSuchMethod"},
                      MissingCase{"descriptor of another overload", kProbe, "twice", "(I)V", "twice"},
                      MissingCase{"bridge logs another name", "com/games/helper/game/GameHelper", "rate", "(I)V",
                                  "linkToStore"},
                      MissingCase{"dotted class path", "com.games.jnitest.JniProbe", "noop", "(I)V", "noop"}));

TEST_F(JniJvmTest, JavaExceptionFailsTheCallAndIsCleared)
{
    engine::LogCapture log;
    EXPECT_EQ(JniHelper::callStaticVoidMethod(kProbe, "fail", "()V"), JniCallStatus::Failed);
    const auto b = JniHelper::callStaticBooleanMethod(kProbe, "failBoolean", "()Z");
    const auto i = JniHelper::callStaticIntMethod(kProbe, "failInt", "()I");
    const auto l = JniHelper::callStaticLongMethod(kProbe, "failLong", "()J");
    const auto s = JniHelper::callStaticStringMethod(kProbe, "failString", "()Ljava/lang/String;");
    EXPECT_EQ(b.status, JniCallStatus::Failed);
    EXPECT_FALSE(b.value);
    EXPECT_EQ(i.status, JniCallStatus::Failed);
    EXPECT_EQ(i.value, 0);
    EXPECT_EQ(l.status, JniCallStatus::Failed);
    EXPECT_EQ(l.value, 0);
    EXPECT_EQ(s.status, JniCallStatus::Failed);
    EXPECT_EQ(s.value, "");
    EXPECT_EQ(log.count("IllegalStateException: scripted failure"), 5);
    // A failed call is not a missing method: the game's line is not for it.
    EXPECT_EQ(log.count("Can't not find static method"), 0);
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "not", "(Z)Z", false).value);
}

TEST_F(JniJvmTest, ArgumentsAndResultsConvertByDescriptor)
{
    const char* describe = "(IZJFDLjava/lang/String;[B)Ljava/lang/String;";
    const std::vector<uint8_t> bytes = {1, 255, 0, 128};
    const auto text =
        JniHelper::callStaticStringMethod(kProbe, "describe", describe, -5, true, int64_t{9000000000}, 1.5f, 2.25,
                                          std::string("đạn"), bytes);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value, "-5|true|9000000000|1.5|2.25|đạn|1,-1,0,-128,");
    const auto empty = JniHelper::callStaticStringMethod(kProbe, "describe", describe, 0, false, 0, 0.0f, 0.0, "",
                                                         std::vector<uint8_t>{});
    EXPECT_EQ(empty.value, "0|false|0|0.0|0.0||");

    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", "(II)I", 40, 2).value, 42);
    EXPECT_EQ(JniHelper::callStaticLongMethod(kProbe, "twice", "(J)J", int64_t{1} << 40).value, int64_t{1} << 41);
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kProbe, "not", "(Z)Z", true).value);
}

struct MisfitCase {
    const char* what;
    const char* signature;
    bool stringFirst; // pass ("x", 1) instead of (1, "x")
};

class JniMisfitTest : public JniJvmTest, public ::testing::WithParamInterface<MisfitCase> {};

TEST_P(JniMisfitTest, ArgumentsThatDoNotFitMakeNoJavaCall)
{
    const MisfitCase& c = GetParam();
    engine::LogCapture log;
    const auto status = c.stringFirst ? JniHelper::callStaticVoidMethod(kProbe, "ask", c.signature, "x", 1)
                                      : JniHelper::callStaticVoidMethod(kProbe, "ask", c.signature, 1, "x");
    EXPECT_EQ(status, JniCallStatus::Failed) << c.what;
    EXPECT_TRUE(log.contains("JniProbe.ask")) << c.what;
    EXPECT_EQ(JniHelper::callStaticIntMethod("com/games/desktop/CallRecorder", "countOf", "(Ljava/lang/String;)I",
                                             "JniProbe.ask")
                  .value,
              0)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Arguments, JniMisfitTest,
                         ::testing::Values(MisfitCase{"swapped types", "(ILjava/lang/String;)V", true},
                                           MisfitCase{"too few slots", "(I)V", false},
                                           MisfitCase{"unterminated class name", "(ILjava/lang/String)V", false},
                                           MisfitCase{"result the helper cannot read", "(ILjava/lang/String;)I",
                                                      false}));

TEST_F(JniJvmTest, InvalidUtf8ArgumentFailsWithoutCall)
{
    engine::LogCapture log;
    EXPECT_EQ(JniHelper::callStaticVoidMethod(kProbe, "ask", "(ILjava/lang/String;)V", 1, std::string("a\xff")),
              JniCallStatus::Failed);
    EXPECT_TRUE(log.contains("not valid UTF-8"));
    EXPECT_EQ(recorderLast("JniProbe.ask"), "");
}

TEST_F(JniJvmTest, VietnameseAndNonBmpTextCrossBothWays)
{
    // Native -> Java: Java sees the same characters it has in its own source.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "isMixed", "(Ljava/lang/String;)Z", kMixed).value);
    // Three characters outside the BMP take two UTF-16 units each.
    const int codePoints =
        JniHelper::callStaticIntMethod(kProbe, "codePointCount", "(Ljava/lang/String;)I", kMixed).value;
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "utf16Length", "(Ljava/lang/String;)I", kMixed).value,
              codePoints + 3);
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "codePointAt", "(Ljava/lang/String;I)I", kMixed, codePoints - 1)
                  .value,
              0x1D11E);
    // Java -> native, as a result and as a native's argument from a Java thread.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "mixed", "()Ljava/lang/String;").value, kMixed);
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "callOnValueFromThread", "(ILjava/lang/String;)V", 1, kMixed),
              JniCallStatus::Ok);
    frame();
    ASSERT_EQ(jniprobe::received().size(), 1u);
    EXPECT_EQ(jniprobe::received()[0].text, kMixed);

    // Round trips, including an embedded NUL (modified UTF-8 would turn it into two bytes).
    const std::string cases[] = {"", "plain", "Thông báo", "Đóng", "😀", std::string("a\0b", 3), "ạ𝄞ỹ"};
    for (const auto& text : cases) {
        const auto echoed =
            JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", text);
        EXPECT_TRUE(echoed.ok());
        EXPECT_EQ(echoed.value, text);
    }
}

TEST_F(JniJvmTest, HundredThousandCallsLeaveNoLocalReferenceBehind)
{
    // From the thread that created the JVM, outside any native frame: leaked references would pile up forever.
    int wrong = 0;
    for (int i = 0; i < 25000; ++i) {
        if (JniHelper::callStaticVoidMethod(kProbe, "noop", "()V") != JniCallStatus::Ok) ++wrong;
        if (JniHelper::callStaticIntMethod(kProbe, "add", "(II)I", i, 1).value != i + 1) ++wrong;
        const auto echoed =
            JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "bắn");
        if (echoed.value != "bắn") ++wrong;
        if (!JniHelper::callStaticBooleanMethod(kProbe, "not", "(Z)Z", false).value) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // Inside one native frame, whose planned capacity is small: 50,000 rounds of two calls.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "callHelperLoop", "(I)I", 50000).value, 0);
    EXPECT_EQ(jvmtest::countInJvmOutput("local refs", _jvmOutputStart), 0) << jvmtest::jvmOutput();
}

TEST_F(JniJvmTest, JvmOutputCaptureSeesLeakedLocalReferences)
{
    // Proves the hook above would see a leak: a fresh attached thread leaks on purpose, then cleans up.
    std::thread leaker([] {
        JNIEnv* env = JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        std::vector<jstring> leaked;
        for (int i = 0; i < 64; ++i) {
            leaked.push_back(env->NewStringUTF("leak"));
            env->ExceptionCheck();
        }
        for (jstring s : leaked) env->DeleteLocalRef(s);
    });
    leaker.join();
    EXPECT_GT(jvmtest::countInJvmOutput("local refs", _jvmOutputStart), 0);
    // Expected warning: keep TearDown's check for the others.
    _jvmOutputStart = jvmtest::jvmOutput().size();
}

TEST_F(JniJvmTest, NativeThreadAttachesFindsAppClassesAndDetachesAtExit)
{
    std::string threadName;
    bool foundClass = false;
    std::thread worker([&] {
        threadName = JniHelper::callStaticStringMethod(kProbe, "currentThreadName", "()Ljava/lang/String;").value;
        jclass probe = JniHelper::findClass("com/games/desktop/CallRecorder");
        foundClass = probe != nullptr;
        if (probe) JniHelper::getEnv()->DeleteLocalRef(probe);
    });
    worker.join();
    EXPECT_EQ(threadName, "engine-native");
    EXPECT_TRUE(foundClass);
    const auto live =
        JniHelper::callStaticIntMethod(kProbe, "liveThreadsNamed", "(Ljava/lang/String;)I", "engine-native");
    EXPECT_TRUE(live.ok());
    EXPECT_EQ(live.value, 0);
}

TEST_F(JniJvmTest, FloatArrayIsReadWithoutCopyingBack)
{
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "sendSamples", "(I)Z", 4).value);
    const auto seen = jniprobe::lastSamples();
    EXPECT_TRUE(seen.gotElements);
    EXPECT_EQ(seen.count, 4);
    EXPECT_FLOAT_EQ(seen.sum, 0.5f + 1.5f + 2.5f + 3.5f);

    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "sendNullSamples", "()V"), JniCallStatus::Ok);
    EXPECT_FALSE(jniprobe::lastSamples().gotElements);
}

struct ScriptCase {
    const char* what;
    const char* call;
    const char* status; // Script.set(call + ".status", status) unless null
    int expected;
};

class JniScriptTest : public JniJvmTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(JniScriptTest, ScriptedStatusReachesTheNativeAtNextFrame)
{
    const ScriptCase& c = GetParam();
    if (c.status) scriptSet(std::string(c.call) + ".status", c.status);
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "askAs", "(Ljava/lang/String;)V", c.call), JniCallStatus::Ok);
    EXPECT_TRUE(jniprobe::statuses().empty()) << c.what;
    frame();
    EXPECT_EQ(jniprobe::statuses(), std::vector<int>{c.expected}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, JniScriptTest,
    ::testing::Values(ScriptCase{"nothing scripted: the default", "JniProbe.unscripted", nullptr, -1},
                      ScriptCase{"file, by status name", "JniProbe.fileAsk", nullptr, 5},
                      ScriptCase{"system property", "JniProbe.propAsk", nullptr, 8},
                      ScriptCase{"system property over file", "JniProbe.fileThenProperty", nullptr, 4},
                      ScriptCase{"set at run time over property", "JniProbe.propAsk", "2", 2},
                      ScriptCase{"name defined by the file", "JniProbe.other", "watched", 5}));

TEST_F(JniJvmTest, HeldAnswerComesFromJavaThreadWhenReleased)
{
    scriptSet("JniProbe.ask.status", "5");
    scriptSet("JniProbe.ask.thread", "held");
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "ask", "(ILjava/lang/String;)V", 3, "Tiếng"),
              JniCallStatus::Ok);
    EXPECT_EQ(recorderLast("JniProbe.ask"), "JniProbe.ask(3, \"Tiếng\")");
    frame();
    EXPECT_TRUE(jniprobe::statuses().empty());
    EXPECT_EQ(JniHelper::callStaticIntMethod("com/games/desktop/Script", "heldCount", "()I").value, 1);

    EXPECT_EQ(JniHelper::callStaticIntMethod("com/games/desktop/Script", "releaseHeldOnJavaThread", "()I").value, 1);
    EXPECT_TRUE(jniprobe::statuses().empty());
    frame();
    EXPECT_EQ(jniprobe::statuses(), std::vector<int>{5});

    // "none": the service never answers.
    scriptSet("JniProbe.ask.thread", "none");
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "ask", "(ILjava/lang/String;)V", 4, ""), JniCallStatus::Ok);
    frame();
    EXPECT_EQ(jniprobe::statuses().size(), 1u);
    EXPECT_EQ(JniHelper::callStaticIntMethod("com/games/desktop/Script", "heldCount", "()I").value, 0);
    EXPECT_EQ(JniHelper::callStaticIntMethod("com/games/desktop/CallRecorder", "countOf", "(Ljava/lang/String;)I",
                                             "JniProbe.ask")
                  .value,
              2);
}

TEST_F(JniJvmTest, AnswerFromJavaThreadOfItsOwnWaitsForTheFrame)
{
    scriptSet("JniProbe.ask.status", "8");
    scriptSet("JniProbe.ask.thread", "java");
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kProbe, "ask", "(ILjava/lang/String;)V", 1, "x"), JniCallStatus::Ok);
    // Joined, not slept on: the answer has been handed over once the thread ends.
    EXPECT_EQ(JniHelper::callStaticIntMethod("com/games/desktop/Script", "joinAnswerThreads", "()I").value, 1);
    EXPECT_TRUE(jniprobe::statuses().empty());
    frame();
    EXPECT_EQ(jniprobe::statuses(), std::vector<int>{8});
}

TEST_F(JniJvmTest, DeviceIdIsConfigurableAndMayBeNull)
{
    const char* cls = "com/games/activities/GameActivity";
    auto id = JniHelper::callStaticStringMethod(cls, "getDeviceId", "()Ljava/lang/String;");
    EXPECT_TRUE(id.ok());
    EXPECT_EQ(id.value, "desktop-device-0");

    scriptSet("GameActivity.getDeviceId", "máy-01");
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getDeviceId", "()Ljava/lang/String;").value, "máy-01");

    scriptSet("GameActivity.getDeviceId", "<null>");
    id = JniHelper::callStaticStringMethod(cls, "getDeviceId", "()Ljava/lang/String;");
    EXPECT_TRUE(id.ok());
    EXPECT_EQ(id.value, "");
    EXPECT_EQ(recorderLast("GameActivity.getDeviceId"), "GameActivity.getDeviceId()");
}

} // namespace
