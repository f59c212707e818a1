#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvmTest.h"
#include "PaymentServer.h"
#include "RecordingDelegate.h"
#include "StoreWriteFails.h"
#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Label.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/Progress.h"
#include "services/IAVN.h"

namespace {

const char* const kFailed = "Giao dịch thất bại. Xin vui lòng thử lại sau.";
const char* const kProcessing = "Giao dịch đang được xử lý. Xin vui lòng chờ.";

enum class Second { SmsTopup, Registration };
enum class When { SyntaxListUnderWay, ResultAwaited };

/// A second SMS call made while the first SMS top-up is under way.
struct OverlapCase {
    const char* name;
    Second second;
    When when;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

/// The game's scene on a headless GL view (the notices are labels), the top-up client against a scripted payment
/// server, and the desktop Java side holding each SMS result until the test releases it on a Java thread.
class TopupSmsJvm : public bridgetest::BridgeJvmTest {
protected:
    void SetUp() override
    {
        BridgeJvmTest::SetUp();
        AppManager::destroyInstanceForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({testenv::binaryDir() + "assets/"});
        engine::Device::setLanguageCodeOverride("vi");
        AppManager::mIsVn = true;
        AppManager::mDeviceId = "dev1";
        view_ = engine::GLViewEGL::create("topup-sms", 1200, 720);
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        engine::Director::getInstance()->setOpenGLView(view_);
        engine::Director::getInstance()->runWithScene(AppManager::getInstance());
        IAVN::resetForTests();
        ASSERT_TRUE(server_.start());
        IAVN::setServerBase(server_.baseUrl());
        setNow(now_);
    }

    void TearDown() override
    {
        IAVN::resetForTests();
        Progress::hide();
        server_.stop();
        engine::HttpClient::destroyInstance();
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::UserDefault::purgeForTests();
        AppManager::mIsVn = false;
        AppManager::mDeviceId.clear();
        IAVN::setServerBase("");
        engine::Device::setLanguageCodeOverride("");
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        BridgeJvmTest::TearDown();
    }

    static IAVN* client() { return IAVN::getInstance(); }

    /// Frames (with a short real wait) until `done`; false after 10 s of real time.
    template <typename Done>
    static bool frameUntil(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Frames until no request of the client waits for its answer and the main-thread queue is empty.
    static void settleAll()
    {
        for (int quiet = 0; quiet < 3;) {
            const bool busy = client()->isRequestUnderWay() || engine::HttpClient::getInstance()->activeCount() > 0;
            if (busy && !frameUntil([] {
                    return !client()->isRequestUnderWay() && engine::HttpClient::getInstance()->activeCount() == 0;
                }))
                return;
            settle();
            quiet = busy ? 0 : quiet + 1;
            frame();
        }
    }

    /// Moves the clock and runs one update of the client, then lets its requests be answered.
    void tick(int64_t millis)
    {
        now_ += millis;
        setNow(now_);
        client()->update(0.f);
        frame();
        settleAll();
    }

    static bool isNoticeOnScreen(const std::string& message)
    {
        for (BaseDialog* dialog : AppManager::getInstance()->getDialogs()) {
            for (engine::Node* child : dialog->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                if (label && label->getString() == message) return true;
            }
        }
        return false;
    }

    void secondCall(Second second)
    {
        if (second == Second::SmsTopup) {
            client()->sendSms(1);
        } else {
            client()->regAcc("8088", "REG", [this](const std::string& number) { regCalls_.push_back(number); });
        }
    }

    int64_t now_ = bridgetest::kMarch5th2025Noon;
    PaymentServer server_;
    RecordingDelegate delegate_;
    std::vector<std::string> regCalls_;
    engine::GLViewEGL* view_ = nullptr;
    std::vector<std::string> savedPaths_;
};

class TopupSmsJvmTest : public TopupSmsJvm, public ::testing::WithParamInterface<OverlapCase> {};

// One SMS at a time: a second sendSms or regAcc, made while the syntax list is fetched or while the sent SMS awaits
// its result, is refused with the failure notice. Exactly one SMS leaves, and its top-up is polled and credited.
TEST_P(TopupSmsJvmTest, ASecondSmsWhileOneIsUnderWayIsRefusedAndTheFirstIsCredited)
{
    const OverlapCase& c = GetParam();
    scriptSet("GameHelper.sendSms.thread", "held");
    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":"NAP B","headnumber":8200}]})"});
    server_.answer("checksession", {R"({"status":1,"amount":100,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":100})"});
    client()->init("u1", &delegate_);

    client()->sendSms(0);
    if (c.when == When::SyntaxListUnderWay) secondCall(c.second);
    ASSERT_TRUE(frameUntil([] { return !calls("GameHelper.sendSms").empty(); })) << "the first SMS was never sent";
    if (c.when == When::ResultAwaited) secondCall(c.second);
    settleAll();

    EXPECT_TRUE(isNoticeOnScreen(kFailed)) << "the second call is refused with the failure notice";
    const std::vector<std::string> sms = calls("GameHelper.sendSms");
    ASSERT_EQ(sms.size(), 1u) << "a second SMS left";
    const std::string id = client()->getTranId();
    EXPECT_EQ(sms[0], "GameHelper.sendSms(\"8700\", \"NAP A " + id + "\")");
    EXPECT_EQ(server_.requests("getsyntax").size(), 1u);

    // The phone's SMS service answers "sent" from a Java thread.
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    EXPECT_TRUE(isNoticeOnScreen(kProcessing));
    for (int second = 0; second < 30; ++second) tick(1000);

    ASSERT_EQ(delegate_.heard.size(), 1u);
    EXPECT_EQ(delegate_.heard[0].status, 1);
    EXPECT_EQ(delegate_.heard[0].tranId, id);
    EXPECT_EQ(delegate_.heard[0].amount, 100);
    for (const auto& poll : server_.requests("checksession"))
        EXPECT_EQ(testenv::TestHttpServer::queryValue(poll.query, "tranid"), id);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(store->getStringForKey("listbuySucHTTP"), "");
    EXPECT_EQ(store->getStringForKey("listregacc"), "") << "no registration was recorded";
    EXPECT_TRUE(regCalls_.empty());
    EXPECT_FALSE(client()->isSmsUnderWay());
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, TopupSmsJvmTest,
    ::testing::Values(OverlapCase{"TwoSmsTopupsWhileTheSyntaxListIsFetched", Second::SmsTopup, When::SyntaxListUnderWay},
                      OverlapCase{"SmsTopupThenRegistrationWhileTheSyntaxListIsFetched", Second::Registration,
                                  When::SyntaxListUnderWay},
                      OverlapCase{"TwoSmsTopupsWhileTheResultIsAwaited", Second::SmsTopup, When::ResultAwaited},
                      OverlapCase{"SmsTopupThenRegistrationWhileTheResultIsAwaited", Second::Registration,
                                  When::ResultAwaited}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return std::string(param.param.name); });

// An SMS top-up whose pending entry cannot be saved never leaves the phone: paid, it could never be credited, as the
// server's confirmation would find nothing to settle. The one-SMS guard ends, so the player's next try is taken.
TEST_F(TopupSmsJvm, AnSmsTopupWhosePendingEntryCannotBeSavedIsNotSent)
{
    scriptSet("GameHelper.sendSms.thread", "held");
    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":"NAP B","headnumber":8200}]})"});
    server_.answer("checksession", {R"({"status":1,"amount":100,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":100})"});
    client()->init("u1", &delegate_);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    {
        StoreWriteFails refused("listbuyvn");
        client()->sendSms(0);
        // The syntax list's answer either sends the SMS or ends the guard.
        ASSERT_TRUE(frameUntil([] { return !client()->isSmsUnderWay() || !calls("GameHelper.sendSms").empty(); }));
        settleAll();
    }
    EXPECT_TRUE(calls("GameHelper.sendSms").empty()) << "an SMS left with nothing saved";
    EXPECT_FALSE(client()->isSmsUnderWay());
    EXPECT_TRUE(isNoticeOnScreen(kFailed));
    EXPECT_FALSE(isNoticeOnScreen(kProcessing));
    EXPECT_EQ(store->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(client()->getTranId(), "");

    client()->sendSms(0); // the list is known now: sent at once
    ASSERT_TRUE(frameUntil([] { return !calls("GameHelper.sendSms").empty(); }));
    const std::vector<std::string> sms = calls("GameHelper.sendSms");
    ASSERT_EQ(sms.size(), 1u);
    const std::string id = client()->getTranId();
    EXPECT_EQ(sms[0], "GameHelper.sendSms(\"8700\", \"NAP A " + id + "\")");
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    EXPECT_TRUE(isNoticeOnScreen(kProcessing));
    for (int second = 0; second < 15; ++second) tick(1000);
    ASSERT_EQ(delegate_.heard.size(), 1u);
    EXPECT_EQ(delegate_.heard[0].tranId, id);
    EXPECT_EQ(delegate_.heard[0].amount, 100);
    EXPECT_EQ(store->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(store->getStringForKey("listbuySucHTTP"), "");
}

} // namespace
