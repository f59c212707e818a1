#include <string>
#include <vector>

#include "ShopRunTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "services/IADelegate.h"
#include "services/IAHelper.h"

using shoptest::ShopRunTest;

namespace {

struct Heard {
    bool consume; // onResultWithConsume, else onResult
    int result;
    std::string first;
    std::string second;
};

struct RecordingIADelegate : IADelegate {
    std::vector<Heard> heard;
    void onResult(int result, std::string first, std::string second) override
    {
        heard.push_back({false, result, std::move(first), std::move(second)});
    }
    void onResultWithConsume(int result, std::string first, std::string second) override
    {
        heard.push_back({true, result, std::move(first), std::move(second)});
    }
};

// The bridge alone, with the real JVM and the desktop store; no game is launched.
class BillingBridgeTest : public ShopRunTest {};

struct RouteCase {
    int type;
    bool consume;
};

class BillingRouteTest : public BillingBridgeTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(BillingRouteTest, TheTypeChoosesTheDelegateOperationAndTheAnswerRunsOnTheNextFrame)
{
    const RouteCase c = GetParam();
    scriptSet("BillingHelper.purchaseWithConsume.type", std::to_string(c.type));
    scriptSet("BillingHelper.purchaseWithConsume.status", "cancelled");
    RecordingIADelegate delegate;
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package2", &delegate));
    // Answered from inside the Java call; its work waits for the main loop.
    EXPECT_TRUE(delegate.heard.empty());
    step(1);
    ASSERT_EQ(delegate.heard.size(), 1u);
    EXPECT_EQ(delegate.heard[0].consume, c.consume);
    EXPECT_EQ(delegate.heard[0].result, 2) << "the result is handed on unchanged";
    EXPECT_NE(delegate.heard[0].second.find("com.vornix.drovak.package2"), std::string::npos);
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume"),
              (std::vector<std::string>{"BillingHelper.purchaseWithConsume(\"com.vornix.drovak.package2\")"}));
}

INSTANTIATE_TEST_SUITE_P(Types, BillingRouteTest,
                         ::testing::Values(RouteCase{0, false}, RouteCase{1, true}, RouteCase{2, false},
                                           RouteCase{3, true}, RouteCase{7, true}, RouteCase{-1, true}));

TEST_F(BillingBridgeTest, EachOperationCallsItsJavaMethodAndStoresItsDelegate)
{
    scriptSet("default.thread", "none");
    RecordingIADelegate a, b, c, d;
    EXPECT_TRUE(IAHelper::purchase("p1", &a));
    EXPECT_EQ(IAHelper::mDelegate, &a);
    EXPECT_TRUE(IAHelper::purchaseServer("p2", "payload", &b));
    EXPECT_EQ(IAHelper::mDelegate, &b);
    EXPECT_TRUE(IAHelper::purchaseWithConsumeServer("p3", "payload", &c));
    EXPECT_EQ(IAHelper::mDelegate, &c);
    IAHelper::onPurchaseServer("confirmed");
    EXPECT_EQ(IAHelper::mDelegate, &c) << "onPurchaseServer leaves the delegate";
    IAHelper::restorePurchase(&d);
    EXPECT_EQ(IAHelper::mDelegate, &d);
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"BillingHelper.purchase(\"p1\")",
                                                    "BillingHelper.purchaseServer(\"p2\", \"payload\")",
                                                    "BillingHelper.purchaseWithConsumeServer(\"p3\", \"payload\")",
                                                    "BillingHelper.onPurchaseServer(\"confirmed\")"}))
        << "restorePurchase makes no Java call";
}

TEST_F(BillingBridgeTest, AnAnswerBeforeAnyPurchaseIsDroppedAndItsTextsAreNeverLogged)
{
    engine::LogCapture log;
    answerFromJava(1, 1, "order-secret-1", "{\"purchaseToken\":\"token-secret-2\"}");
    step(2);
    EXPECT_EQ(log.count("IA: onPurchase"), 1);
    EXPECT_FALSE(log.contains("secret")) << "the store's texts carry the receipt";

    // A delegate registered after the answer was handed over does not get it either way round: the slot is read
    // when the answer's work runs, so it reaches whoever holds the slot then.
    RecordingIADelegate late;
    answerFromJava(1, 1, "a", "b");
    IAHelper::restorePurchase(&late);
    step(1);
    EXPECT_EQ(late.heard.size(), 1u);
    IAHelper::restorePurchase(nullptr);
    answerFromJava(1, 1, "a", "b");
    step(1);
    EXPECT_EQ(late.heard.size(), 1u) << "an emptied slot drops the answer";
}

TEST_F(BillingBridgeTest, TwoPurchasesBeforeTheFirstAnswerBothReachTheSecondDelegate)
{
    scriptSet("BillingHelper.purchaseWithConsume.thread", "held");
    scriptSet("BillingHelper.purchaseWithConsume.2.status", "failed");
    RecordingIADelegate first, second;
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package1", &first));
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package3", &second));
    EXPECT_EQ(releaseHeldOnJavaThread(), 2);
    settle();
    EXPECT_TRUE(first.heard.empty());
    ASSERT_EQ(second.heard.size(), 2u);
    EXPECT_EQ(second.heard[0].result, 1);
    EXPECT_NE(second.heard[0].second.find("package1"), std::string::npos);
    EXPECT_EQ(second.heard[1].result, 0);
    EXPECT_NE(second.heard[1].second.find("package3"), std::string::npos);
}

TEST_F(BillingBridgeTest, TheStoreRedeliversAnAnswerItStillOwesWhenItConnects)
{
    scriptSet("BillingHelper.purchaseWithConsume.thread", "held");
    RecordingIADelegate delegate;
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package3", &delegate));
    // The answer is owed; the process "ends" before it is delivered, and the next launch's store connects.
    scriptSet("BillingHelper.redeliver.thread", "caller");
    EXPECT_EQ(connectStore(),
              1);
    step(1);
    ASSERT_EQ(delegate.heard.size(), 1u);
    EXPECT_EQ(delegate.heard[0].result, 1);
    // Delivered once: a second connection owes nothing.
    EXPECT_EQ(connectStore(),
              0);
}

} // namespace

namespace {

TEST_F(BillingBridgeTest, SavedAnswersAreHandedOverAgainOnceAndBadEntriesAreSkipped)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(IAHelper::kKeySavedAnswers, "junk;:1:1;x:1;y:1:z;old-1:1:1;old-2:0:2");
    RecordingIADelegate delegate;
    IAHelper::restorePurchase(&delegate);
    IAHelper::replaySavedAnswers();
    EXPECT_TRUE(delegate.heard.empty()) << "handed over on the next frame";
    step(1);
    ASSERT_EQ(delegate.heard.size(), 2u);
    EXPECT_TRUE(delegate.heard[0].consume);
    EXPECT_EQ(delegate.heard[0].result, 1);
    EXPECT_EQ(delegate.heard[0].first, "") << "the receipt texts are never saved";
    EXPECT_FALSE(delegate.heard[1].consume);
    EXPECT_EQ(delegate.heard[1].result, 2);
    EXPECT_EQ(store->getStringForKey(IAHelper::kKeySavedAnswers, "gone"), "gone");
    IAHelper::replaySavedAnswers();
    step(1);
    EXPECT_EQ(delegate.heard.size(), 2u);

    // A live answer is saved until its frame hands it over.
    answerFromJava(1, 1, "secret", "secret");
    EXPECT_NE(store->getStringForKey(IAHelper::kKeySavedAnswers, "").find(":1:1;"), std::string::npos);
    EXPECT_EQ(store->getStringForKey(IAHelper::kKeySavedAnswers, "").find("secret"), std::string::npos);
    step(1);
    EXPECT_EQ(delegate.heard.size(), 3u);
    EXPECT_EQ(store->getStringForKey(IAHelper::kKeySavedAnswers, "gone"), "gone");
}

} // namespace
