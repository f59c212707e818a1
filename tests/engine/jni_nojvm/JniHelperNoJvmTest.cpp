/*
 * Checks how the JNI layer answers while no JVM is running: calls report a missing method, lookups
 * and conversions give null or empty values, and malformed calls fail before any lookup. The
 * captured log tells these failures apart, because a lookup without a JVM writes a "no JVM" line
 * and a refused descriptor does not. The host tests then cover starts that fail. A creation
 * attempt can be made once per process, and the test that spends it is declared after the one that
 * expects no "already" line in the log.
 */
#include <gtest/gtest.h>

#include "engine/base/LogCapture.h"
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"

using engine::JniCallStatus;
using engine::JniHelper;

namespace {

// JNI takes class names with slashes, not the dotted Java form, and the log repeats them
// unchanged.
const char* const kAds = "com/games/helper/ads/AdsHelper";

// The descriptors here fit their arguments, so each call gets as far as the lookup. That is why
// the status is MethodNotFound and not Failed, and why the value keeps its zero, false or empty
// default.
TEST(JniNoJvm, EveryCallKindFailsAsMissingAndAnswersEmpty)
{
    engine::LogCapture log;
    EXPECT_EQ(JniHelper::callStaticVoidMethod(kAds, "showGift", "(I)V", 2), JniCallStatus::MethodNotFound);
    const auto b = JniHelper::callStaticBooleanMethod(kAds, "isGiftForShow", "()Z");
    const auto i = JniHelper::callStaticIntMethod(kAds, "getHeightBanner", "()I");
    const auto l = JniHelper::callStaticLongMethod(kAds, "total", "(Ljava/lang/String;)J", "x");
    const auto s = JniHelper::callStaticStringMethod("com/games/activities/GameActivity", "getDeviceId",
                                                     "()Ljava/lang/String;");
    EXPECT_TRUE(b.methodMissing());
    EXPECT_FALSE(b.value);
    EXPECT_TRUE(i.methodMissing());
    EXPECT_EQ(i.value, 0);
    EXPECT_TRUE(l.methodMissing());
    EXPECT_EQ(l.value, 0);
    EXPECT_TRUE(s.methodMissing());
    EXPECT_EQ(s.value, "");
    // Each lookup says what it could not look up; the game's own line is left to the caller.
    EXPECT_EQ(log.count("no JVM"), 5);
    // The logged name is class, dot, method and descriptor run together, so overloads can be told
    // apart.
    EXPECT_TRUE(log.contains("com/games/helper/ads/AdsHelper.showGift(I)V"));
    EXPECT_TRUE(log.contains("com/games/activities/GameActivity.getDeviceId()Ljava/lang/String;"));
    EXPECT_EQ(log.count("Can't not find static method"), 0);
}

TEST(JniNoJvm, LookupsAndConversionsAnswerNull)
{
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_EQ(JniHelper::findClass(kAds), nullptr);
    engine::JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kAds, "hideBanner", "()V"));
    // After a failed lookup all three handles read null, so none of them can be mistaken for a
    // usable one.
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    EXPECT_FALSE(JniHelper::captureClassLoader("com/games/desktop/NativeLoader"));

    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(JniHelper::newString(nullptr, "Đóng"), nullptr);
    // The false result alone would not prove that the callback was skipped, so the flag records
    // it. A callback run here would have no elements to work on.
    bool used = false;
    EXPECT_FALSE(JniHelper::withFloatArrayElements(nullptr, nullptr, [&used](float*, int) { used = true; }));
    EXPECT_FALSE(used);
    EXPECT_FALSE(JniHelper::checkAndClearException(nullptr, "nothing"));
}

TEST(JniNoJvm, MissingMethodLineCarriesTheCallersName)
{
    engine::LogCapture log;
    const char* names[] = {"showAdFull", "getIdxShowAds", "linkToStore", "share", "submitScoreGG"};
    for (const char* name : names) JniHelper::logMissingStaticMethod(name);
    const auto lines = log.lines();
    // This has to be an ASSERT: the loop indexes names by line number, so a sixth line would read
    // past the array.
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].message, std::string("Can't not find static method ") + names[i]);
        EXPECT_EQ(lines[i].level, engine::LogLevel::Error);
    }
}

// One call that must be refused, either because the descriptor is malformed or because it does not
// fit the arguments. Argument types are fixed at compile time, so a case cannot carry them as
// data; kind picks one of the calls written out in the test, and what labels a failure.
struct BadCall {
    const char* what;
    const char* signature;
    int kind; // 0: (int, string), 1: (string, int), 2: (bool), 3: no arguments
};

class JniBadCallTest : public ::testing::TestWithParam<BadCall> {};

// Checked before any lookup, so these are programmer errors reported as failures, not missing methods.
TEST_P(JniBadCallTest, DescriptorAndArgumentMismatchFailBeforeLookup)
{
    const BadCall& c = GetParam();
    engine::LogCapture log;
    JniCallStatus status = JniCallStatus::Ok;
    // For example, "(ILjava/lang/String;)V" with kind 1 passes ("a", 1): the int slot meets a
    // string, and the call must stop there.
    switch (c.kind) {
    case 0: status = JniHelper::callStaticVoidMethod(kAds, "init", c.signature, 1, "a"); break;
    case 1: status = JniHelper::callStaticVoidMethod(kAds, "init", c.signature, "a", 1); break;
    case 2: status = JniHelper::callStaticVoidMethod(kAds, "init", c.signature, true); break;
    default: status = JniHelper::callStaticVoidMethod(kAds, "init", c.signature); break;
    }
    EXPECT_EQ(status, JniCallStatus::Failed) << c.what;
    EXPECT_TRUE(log.contains("com/games/helper/ads/AdsHelper.init")) << c.what;
    // A "no JVM" line would mean the call had reached the lookup, so its absence proves that the
    // descriptor was checked first.
    EXPECT_FALSE(log.contains("no JVM")) << c.what;
}

// "(I)V" with kind 2 matters because C++ converts bool to int silently, while the helper must keep
// the two apart. With kind 0, "(I)V" has one slot for two arguments and "(ILjava/lang/String;I)V"
// has three. "(ILjava/lang/String)V" lacks the semicolon that ends a class name, and "()" has no
// return type.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, JniBadCallTest,
    ::testing::Values(BadCall{"string into an int slot", "(ILjava/lang/String;)V", 1},
                      BadCall{"bool into an int slot", "(I)V", 2},
                      BadCall{"int into a bool slot", "(Z)V", 3},
                      BadCall{"more arguments than slots", "(I)V", 0},
                      BadCall{"fewer arguments than slots", "(ILjava/lang/String;I)V", 0},
                      BadCall{"object slot the helpers cannot fill", "(ILjava/lang/Object;)V", 0},
                      BadCall{"no parameter list", "I)V", 3},
                      BadCall{"unterminated class name", "(ILjava/lang/String)V", 0},
                      BadCall{"void result read as a value", "()", 3},
                      BadCall{"trailing characters", "()VV", 3},
                      BadCall{"int result for a void call", "()I", 3},
                      BadCall{"null descriptor", nullptr, 3}));

TEST(JniNoJvm, HostWithoutJvmRefusesToLoadLibraries)
{
    engine::LogCapture log;
    EXPECT_FALSE(engine::JavaVMHost::isRunning());
    EXPECT_FALSE(engine::JavaVMHost::loadNativeLibrary("/nonexistent/libgame.so"));
    EXPECT_TRUE(log.contains("/nonexistent/libgame.so"));
    // An address that belongs to no library gives an empty path, which callers can test before
    // loading.
    EXPECT_EQ(engine::JavaVMHost::libraryPathOf(nullptr), "");
    // Any function of the engine lives in this executable here.
    EXPECT_FALSE(engine::JavaVMHost::libraryPathOf(reinterpret_cast<const void*>(&JniHelper::getEnv)).empty());
}

// The library cannot be opened, so JNI_CreateJavaVM is never reached and the process keeps its one
// creation attempt.
TEST(JniNoJvm, MissingJvmLibraryIsNoJvmAndLeavesStartPossible)
{
    engine::LogCapture log;
    engine::JavaVMHost::Config config;
    config.jvmLibrary = "/nonexistent/jdk/lib/server/libjvm.so";
    EXPECT_FALSE(engine::JavaVMHost::start(config));
    EXPECT_TRUE(log.contains("no JVM: cannot open /nonexistent/jdk/lib/server/libjvm.so"));
    EXPECT_FALSE(engine::JavaVMHost::isRunning());
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_FALSE(log.contains("already"));
}

TEST(JniNoJvm, FailedStartLeavesNoJvmAndCannotBeRetried)
{
    // HotSpot allows one creation attempt per process, so a repeated run (--gtest_repeat) has nothing to try.
    static bool attempted = false;
    if (attempted) GTEST_SKIP() << "the JVM creation was already attempted in this process";
    attempted = true;
    engine::LogCapture log;
    engine::JavaVMHost::Config config;
    // An unknown -X option makes JNI_CreateJavaVM itself return an error, a later failure than a
    // library that cannot be opened.
    config.options = {"-Xno-such-option-here"};
    EXPECT_FALSE(engine::JavaVMHost::start(config));
    EXPECT_TRUE(log.contains("JNI_CreateJavaVM failed"));
    EXPECT_FALSE(engine::JavaVMHost::isRunning());
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    // After the failed start the helpers answer just as they do when no start was tried.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kAds, "hideBanner", "()V") == JniCallStatus::MethodNotFound);

    // The JVM allows one creation attempt per process.
    EXPECT_FALSE(engine::JavaVMHost::start(engine::JavaVMHost::Config{}));
    // The second config carries no bad option, so the refusal comes from the earlier attempt and
    // not from the settings.
    EXPECT_TRUE(log.contains("already"));
}

} // namespace
