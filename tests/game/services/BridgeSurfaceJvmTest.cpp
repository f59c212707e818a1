/*
 * Drives the native bridge helpers against a live JVM and compares what each side saw. One table
 * calls helpers and checks the lines Java recorded; a second calls Java-declared natives through
 * JNI and checks the log text of the C++ entry they land in. The tests between that table and the
 * last follow answers on their way back: an answer is queued, and a delegate hears of it when
 * frame() or settle() runs the queue on the test's thread. A last table settles which links
 * openWeb passes on to Java.
 */
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/JniHelper.h"
#include "services/AdvHelper.h"
#include "services/DeviceHelper.h"
#include "services/FBHelper.h"
#include "services/FIRHelper.h"
#include "services/GameHelper.h"

using bridgetest::BridgeJvmTest;
using bridgetest::Outcome;
using engine::JniCallStatus;
using engine::JniHelper;

namespace {

// Slash-separated class names, the form JNI lookups take. Recorded call lines carry just the last
// part, as in AdsHelper.hideNative().
constexpr const char* kAds = "com/games/helper/ads/AdsHelper";
constexpr const char* kFir = "com/games/helper/fir/FIRDatabaseHelper";
constexpr const char* kGame = "com/games/helper/game/GameHelper";

// A case may make several bridge calls and hold expectations of its own about their results. The
// recorded lines must then cover all of those calls, because the test compares the whole record.
struct JavaCallCase {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> recorded; // the lines the desktop Java side records, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const JavaCallCase& c, std::ostream* os) { *os << c.what; }

// BridgeJvmTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class JavaMethodTest : public BridgeJvmTest, public ::testing::WithParamInterface<JavaCallCase> {};

// Each bridge operation finds its Java method by the exact descriptor (a wrong one logs "Can't not find static
// method") and passes its arguments in order.
TEST_P(JavaMethodTest, BridgeFindsItsJavaMethodAndPassesArguments)
{
    const JavaCallCase& c = GetParam();
    scriptSet("default.thread", "none"); // show calls stay unanswered here
    // The capture has to be open before the call, since a failed method lookup is recognised by
    // its log text.
    engine::LogCapture log;
    c.call();
    EXPECT_EQ(log.count("Can't not find static method"), 0);
    // Comparing the full record also catches an extra, missing or reordered Java call, not just a
    // wrong argument.
    EXPECT_EQ(allCalls(), c.recorded);
}

// At namespace scope so that the captureless lambdas below can use it.
const unsigned char kBytes[] = {1, 2, 3};

// The table is built while GoogleTest registers its tests, before a fixture exists. The bridge
// calls therefore sit in lambdas, which run in the test body after SetUp has prepared the bridge.
INSTANTIATE_TEST_SUITE_P(
    Bridges, JavaMethodTest,
    ::testing::Values(
        JavaCallCase{"AdsHelper.loadFullIfNeed (I)V", [] { AdvHelper::loadFullIfNeed(4); },
                     {"AdsHelper.loadFullIfNeed(4)"}},
        JavaCallCase{"AdsHelper.loadGiftIfNeed (I)V", [] { AdvHelper::loadGiftIfNeed(5); },
                     {"AdsHelper.loadGiftIfNeed(5)"}},
        JavaCallCase{"AdsHelper.loadNativeIfNeed (I)V", [] { AdvHelper::loadNativeIfNeed(6); },
                     {"AdsHelper.loadNativeIfNeed(6)"}},
        JavaCallCase{"AdsHelper.showAdFull (IZ)V", [] { AdvHelper::_ShowFull(false, true); },
                     {"AdsHelper.showAdFull(0, true)"}},
        JavaCallCase{"AdsHelper.showGift (I)V", [] { AdvHelper::_ShowGift(false); }, {"AdsHelper.showGift(0)"}},
        JavaCallCase{"AdsHelper.showNative (II)V", [] { AdvHelper::_ShowNative(false, 3); },
                     {"AdsHelper.showNative(0, 3)"}},
        JavaCallCase{"AdsHelper.showBanner (I)V and hideBanner ()V",
                     [] {
                         // A null delegate does not hold back the Java call; the record must still
                         // show showBanner(1).
                         AdvHelper::showBanner(1, nullptr);
                         AdvHelper::hideBanner();
                     },
                     {"AdsHelper.showBanner(1)", "AdsHelper.hideBanner()"}},
        JavaCallCase{"AdsHelper queries ()Z ()I ()Z",
                     [] {
                         // These calls return values, so the case checks the way back as well: the
                         // boolean and int results of the desktop Java side must arrive unchanged.
                         EXPECT_FALSE(AdvHelper::isSHowbanner());
                         EXPECT_EQ(AdvHelper::getHeightBanner(), 90);
                         EXPECT_TRUE(AdvHelper::isGiftForShow());
                     },
                     {"AdsHelper.isSHowbanner()", "AdsHelper.getHeightBanner()", "AdsHelper.isGiftForShow()"}},
        JavaCallCase{"AdsHelper.hideNative ()V", [] { AdvHelper::hideNative(); }, {"AdsHelper.hideNative()"}},
        JavaCallCase{"FIRDatabaseHelper analytics",
                     [] {
                         FIRHelper::logEventSelectContent("a", "b");
                         // 1.5 has an exact binary form, so the recorded text is 1.5 with no
                         // rounding digits.
                         FIRHelper::logEventPurchaseRefund("pack", 1.5f, "VND");
                         FIRHelper::logEventLevelUp(3, "map");
                         FIRHelper::setUserPropertyString("k", "v");
                     },
                     {"FIRDatabaseHelper.logEventSelectContent(\"a\", \"b\")",
                      "FIRDatabaseHelper.logEventPurchaseRefund(\"pack\", 1.5, \"VND\")",
                      "FIRDatabaseHelper.logEventLevelUp(3, \"map\")",
                      "FIRDatabaseHelper.setUserPropertyString(\"k\", \"v\")"}},
        JavaCallCase{"FIRDatabaseHelper.getConfigAds ()V", [] { FIRHelper::getConfigAds(); },
                     {"FIRDatabaseHelper.getConfigAds()"}},
        JavaCallCase{"FBHelper.logEvent", [] { FBHelper::getInstance()->logEvent("Tiếng Việt"); },
                     {"FBHelper.logEvent(\"Tiếng Việt\")"}},
        JavaCallCase{"GameHelper web, store, rate, phone",
                     [] {
                         // openWeb filters its links, so this one has to be of an accepted kind to
                         // reach the record. OpenWebTest covers the refused ones.
                         GameHelper::openWeb("https://example.com/a");
                         GameHelper::gotoStore("market://details?id=x");
                         GameHelper::rate();
                         GameHelper::callPhone("19001000");
                     },
                     {"GameHelper.openWeb(\"https://example.com/a\")",
                      "GameHelper.gotoStore(\"market://details?id=x\")",
                      "GameHelper.rate()", "GameHelper.callPhone(\"19001000\")"}},
        JavaCallCase{"GameHelper share calls: shareApp passes nothing",
                     [] {
                         // Empty and filled texts alike leave a bare shareApp() in the record,
                         // while shareImg hands on both of its texts.
                         GameHelper::shareApp("", "Quillantor");
                         GameHelper::shareApp("x", "y");
                         GameHelper::shareImg("p", "q");
                     },
                     {"GameHelper.shareApp()", "GameHelper.shareApp()", "GameHelper.shareImg(\"p\", \"q\")"}},
        JavaCallCase{"GameHelper.sendSms", [] { GameHelper::sendSms("8x77", "Nội dung", nullptr); },
                     {"GameHelper.sendSms(\"8x77\", \"Nội dung\")"}},
        JavaCallCase{"GameHelper install checks",
                     [] {
                         // Both checks answer false here, and each scheme must still reach its own
                         // Java method unchanged.
                         EXPECT_FALSE(GameHelper::checkInstallStep1("a://"));
                         EXPECT_FALSE(GameHelper::checkInstallStep2("b://"));
                     },
                     {"GameHelper.checkInstallStep1(\"a://\")", "GameHelper.checkInstallStep2(\"b://\")"}},
        JavaCallCase{"GameHelper.reSizeImg, both overloads, empty bytes included",
                     [] {
                         GameHelper::reSizeImg(kBytes, 3, "/tmp/a.png", 64, 32);
                         // The pointer is valid but the length is 0: Java must still be called,
                         // with an empty array rather than null. The recorded line is byte[0]
                         // followed by the count 0.
                         GameHelper::reSizeImg(kBytes, 0, "/tmp/b.png", 1, 2);
                         GameHelper::reSizeImg("/tmp/c.png", 8, 9);
                     },
                     {"GameHelper.reSizeImg(byte[3], 3, \"/tmp/a.png\", 64, 32)",
                      "GameHelper.reSizeImg(byte[0], 0, \"/tmp/b.png\", 1, 2)",
                      "GameHelper.reSizeImg(\"/tmp/c.png\", 8, 9)"}},
        JavaCallCase{"GGHelper leaderboard",
                     [] {
                         // These two are members of GameHelper in C++ but land in the Java class
                         // GGHelper, as the recorded names show.
                         GameHelper::submitScore(120, "board");
                         GameHelper::showLeaderBoard("board");
                     },
                     {"GGHelper.submitScore(120, \"board\")", "GGHelper.showLeaderBoard(\"board\")"}},
        JavaCallCase{"GameActivity.getDeviceId", [] { EXPECT_EQ(DeviceHelper::getDeviceId(), "desktop-device-0"); },
                     {"GameActivity.getDeviceId()"}}));

TEST_F(BridgeJvmTest, NullDeviceIdArrivesEmpty)
{
    // The script text <null> makes Java return a null reference. The bridge has to turn that into
    // an empty string itself, because building a std::string from a null pointer is undefined.
    scriptSet("GameActivity.getDeviceId", "<null>");
    EXPECT_EQ(DeviceHelper::getDeviceId(), "");
}

// The path, name and signature serve a separate lookup before the call. The lambda repeats them
// because each native needs its own argument types.
struct NativeCase {
    const char* classPath;
    const char* method;
    const char* signature;
    const char* logText;
    std::function<JniCallStatus()> call;
};

void PrintTo(const NativeCase& c, std::ostream* os) { *os << c.method; }

class NativeEntryTest : public BridgeJvmTest, public ::testing::WithParamInterface<NativeCase> {};

// Calling the Java-declared native makes the JVM resolve it by its JNI name in the loaded game library; an
// unresolved one fails the call with UnsatisfiedLinkError.
TEST_P(NativeEntryTest, ResolvesByJniNameAndLogsItsText)
{
    const NativeCase& c = GetParam();
    engine::JniMethodInfo info;
    // Looked up first so that a wrong name or descriptor in the table stops the test here and is
    // not mistaken for a native that failed to resolve.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
    // Just the success of the lookup matters; the call below takes the class path, name and
    // signature and finds the method again.
    info.reset();
    engine::LogCapture log;
    EXPECT_EQ(c.call(), JniCallStatus::Ok);
    // Exactly one line is wanted, so an entry that runs twice for one Java call fails as well.
    EXPECT_EQ(log.count(c.logText), 1);
    EXPECT_FALSE(log.contains("UnsatisfiedLinkError"));
    // Answers queued by these natives run now, within the test that caused them.
    settle();
}

INSTANTIATE_TEST_SUITE_P(
    Bridges, NativeEntryTest,
    ::testing::Values(
        NativeCase{kAds, "enableAds", "(I)V", "Adv: _enableAds",
                   [] { return JniHelper::callStaticVoidMethod(kAds, "enableAds", "(I)V", 1); }},
        NativeCase{kAds, "onShowFull", "(II)V", "Adv: onShowFull",
                   [] { return JniHelper::callStaticVoidMethod(kAds, "onShowFull", "(II)V", 1, 0); }},
        NativeCase{kAds, "onShowGift", "(II)V", "Adv: onShowGift",
                   [] { return JniHelper::callStaticVoidMethod(kAds, "onShowGift", "(II)V", 1, 0); }},
        NativeCase{kAds, "onShowBanner", "(II)V", "Adv: onShowBanner",
                   [] { return JniHelper::callStaticVoidMethod(kAds, "onShowBanner", "(II)V", 1, 0); }},
        NativeCase{kAds, "onShowNative", "(II)V", "Adv: onShowNative",
                   [] { return JniHelper::callStaticVoidMethod(kAds, "onShowNative", "(II)V", 1, 0); }},
        NativeCase{kFir, "onConfigAds", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V",
                   "FIR: onConfigAds",
                   [] {
                       // The three J parameters are 64-bit longs, so the numbers are written as
                       // int64_t. Plain literals would be 32-bit ints and not match the signature.
                       return JniHelper::callStaticVoidMethod(
                           kFir, "onConfigAds", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V", "",
                           "0", "", int64_t{20}, int64_t{15000}, int64_t{3});
                   }},
        NativeCase{kGame, "onSendSms", "(I)V", "Adv: _onSendSms0",
                   [] { return JniHelper::callStaticVoidMethod(kGame, "onSendSms", "(I)V", 1); }},
        NativeCase{kGame, "setTimeSubmit", "(J)V", "Adv: _setTimeSubmit",
                   [] { return JniHelper::callStaticVoidMethod(kGame, "setTimeSubmit", "(J)V", int64_t{5}); }},
        NativeCase{kGame, "onChangeNetwork", "(I)V", "METHOD_GAME: onChangeNetwork",
                   [] { return JniHelper::callStaticVoidMethod(kGame, "onChangeNetwork", "(I)V", 2); }}));

TEST_F(BridgeJvmTest, AnswerFromAJavaThreadActsOnTheMainThreadAtTheNextFrame)
{
    // The list holds the single network 3, which is why the outcome expected below is {1, 3}.
    AdvHelper::setStepShowFull("3", false);
    scriptSet("AdsHelper.showAdFull.thread", "java");
    // Notes the thread that delivers the answer, then lets the base class record the outcome as
    // usual.
    struct ThreadDelegate : bridgetest::RecordingAdvDelegate {
        std::thread::id thread;
        void onShowFull(int status, int networkId) override
        {
            thread = std::this_thread::get_id();
            RecordingAdvDelegate::onShowFull(status, networkId);
        }
    } delegate;
    AdvHelper::showFull(&delegate, false);
    // Once the thread is joined, the answer has certainly been given. Without the join, the empty
    // check below could pass merely because Java had not answered yet.
    ASSERT_EQ(joinAnswerThreads(), 1);
    EXPECT_TRUE(delegate.full.empty());
    frame();
    EXPECT_EQ(delegate.full, (std::vector<Outcome>{{1, 3}}));
    EXPECT_EQ(delegate.thread, std::this_thread::get_id());
}

// The helpers are handed plain pointers to the delegates, so an object about to go away must clear
// itself first. Answers already in the queue must then pass it by, for full-screen ads, banners,
// gifts and SMS alike.
TEST_F(BridgeJvmTest, ClearedDelegateMissesAnAnswerPostedBeforeItLeft)
{
    AdvHelper::setStepShowFull("0", false);
    bridgetest::RecordingAdvDelegate leaving, other;
    bridgetest::RecordingGiftDelegate gift;
    bridgetest::RecordingSmsDelegate sms, otherSms;
    AdvHelper::showFull(&leaving, false);
    AdvHelper::showBanner(1, &leaving);
    ASSERT_EQ(AdvHelper::showGift(&gift), 0);
    GameHelper::sendSms("1", "t", &sms);
    // Every answer is queued for the next frame; the objects leave first.
    AdvHelper::clearDelegate(&leaving);
    AdvHelper::clearGiftDelegate(&gift);
    GameHelper::clearDelegate(&sms);
    settle();
    EXPECT_TRUE(leaving.full.empty());
    EXPECT_TRUE(leaving.banner.empty());
    EXPECT_TRUE(gift.gifts.empty());
    EXPECT_TRUE(sms.results.empty());
    EXPECT_EQ(AdvHelper::_countShowAds, -1) << "bookkeeping goes on without a delegate";

    // Clearing only empties the slots the object holds.
    AdvHelper::showFull(&other, false);
    // The slot now belongs to other, so clearing leaving a second time must not touch it; otherSms
    // is likewise a stranger to the slot held by sms. Both holders still get their answers: {1, 0}
    // for network 0 of the list "0", and SMS result 1.
    AdvHelper::clearDelegate(&leaving);
    GameHelper::sendSms("1", "t", &sms);
    GameHelper::clearDelegate(&otherSms);
    settle();
    EXPECT_EQ(other.full, (std::vector<Outcome>{{1, 0}}));
    EXPECT_EQ(sms.results, (std::vector<int>{1}));
}

// An SMS answer does not use up its delegate. The scripted status 3 arrives first, then a direct
// native call brings 4 with no new sendSms, and the same object records both.
TEST_F(BridgeJvmTest, SmsDelegateStaysForARepeatedAnswer)
{
    bridgetest::RecordingSmsDelegate sms;
    scriptSet("GameHelper.sendSms.status", "3");
    GameHelper::sendSms("8x77", "x", &sms);
    settle();
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kGame, "onSendSms", "(I)V", 4), JniCallStatus::Ok);
    settle();
    EXPECT_EQ(sms.results, (std::vector<int>{3, 4}));
}

TEST_F(BridgeJvmTest, NativeAdClosedForgetsItsDelegate)
{
    bridgetest::RecordingAdvDelegate native;
    // Set directly, so the test needs no native ad to be shown before its answers come in.
    AdvHelper::mNativeDelegate = &native;
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kAds, "onShowNative", "(II)V", 7, 2), JniCallStatus::Ok);
    ASSERT_EQ(JniHelper::callStaticVoidMethod(kAds, "onShowNative", "(II)V", 1, 2), JniCallStatus::Ok);
    // Both answers are posted before the queue runs. Status 7 is still delivered and empties the
    // slot, so the status 1 behind it must find no delegate.
    settle();
    EXPECT_EQ(native.native, (std::vector<Outcome>{{7, 2}}));
    EXPECT_EQ(AdvHelper::mNativeDelegate, nullptr);
}

struct LinkCase {
    const char* url;
    bool opens;
};

class OpenWebTest : public BridgeJvmTest, public ::testing::WithParamInterface<LinkCase> {};

// Each link is checked from both sides: an accepted one gives a single Java call and no refusal in
// the log, a refused one gives the refusal and no Java call.
TEST_P(OpenWebTest, OpensOnlyWebAndStoreLinks)
{
    const LinkCase& c = GetParam();
    engine::LogCapture log;
    GameHelper::openWeb(c.url);
    EXPECT_EQ(calls("GameHelper.openWeb").size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(log.contains("refused link"), !c.opens) << c.url;
}

INSTANTIATE_TEST_SUITE_P(Bridges, OpenWebTest,
                         ::testing::Values(LinkCase{"https://play.google.com/store/apps/details?id=a", true},
                                           LinkCase{"http://example.com", true},
                                           LinkCase{"HTTPS://EXAMPLE.COM/x", true},
                                           LinkCase{"market://details?id=com.example", true},
                                           LinkCase{"", false}, LinkCase{"https://", false},
                                           LinkCase{"file:///data/data/app/secret", false},
                                           LinkCase{"javascript://alert(1)", false},
                                           LinkCase{"intent://scan#Intent;end", false},
                                           LinkCase{"example.com", false},
                                           LinkCase{"https://a b", false},
                                           LinkCase{"https://a\nb", false}));

} // namespace
