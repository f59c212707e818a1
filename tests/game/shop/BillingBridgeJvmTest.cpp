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
    EXPECT_EQ(delegate.heard[0].first, "com.vornix.drovak.package2") << "the first text names the product";
    EXPECT_FALSE(delegate.heard[0].second.empty()) << "the second is the purchase's token";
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
    EXPECT_EQ(second.heard[0].first, "com.vornix.drovak.package1");
    EXPECT_EQ(second.heard[1].result, 0);
    EXPECT_EQ(second.heard[1].first, "com.vornix.drovak.package3");
    EXPECT_NE(second.heard[0].second, second.heard[1].second) << "each purchase has its own token";
}

TEST_F(BillingBridgeTest, TheStoresLedgerForgetsEachAnswerByItsTokenAndCanBeToldToKeepThem)
{
    // Two purchases of one product: the second is answered at once while the first is still owed.
    scriptSet("BillingHelper.purchaseWithConsume.1.thread", "held");
    scriptSet("BillingHelper.redeliver.thread", "caller");
    RecordingIADelegate delegate;
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package1", &delegate));
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package1", &delegate));
    EXPECT_EQ(connectStore(), 1) << "delivering the second forgot the second only";
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    EXPECT_EQ(connectStore(), 0);
    settle();
    ASSERT_EQ(delegate.heard.size(), 3u);
    EXPECT_NE(delegate.heard[0].second, delegate.heard[1].second);
    EXPECT_EQ(delegate.heard[2].second, delegate.heard[1].second) << "the owed one, delivered twice";

    // Told to keep them, the store delivers an answer again at every connection, token and all.
    scriptSet("BillingHelper.keepDelivered", "true");
    ASSERT_TRUE(IAHelper::purchaseWithConsume("com.vornix.drovak.package3", &delegate));
    EXPECT_EQ(connectStore(), 1);
    EXPECT_EQ(connectStore(), 1);
    settle();
    ASSERT_EQ(delegate.heard.size(), 6u);
    EXPECT_EQ(delegate.heard[4].second, delegate.heard[3].second);
    EXPECT_EQ(delegate.heard[5].second, delegate.heard[3].second);
}

struct ThrowCase {
    const char* when;
    size_t answers; // that still reach the delegate
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << "thrown " << c.when; }

class BillingThrowTest : public BillingBridgeTest, public ::testing::WithParamInterface<ThrowCase> {};

// A Java call that throws started nothing, whether or not the store answered before it threw; an answer that did
// come is handed over all the same.
TEST_P(BillingThrowTest, ACallThatThrowsIsNotStarted)
{
    const ThrowCase c = GetParam();
    scriptSet("BillingHelper.purchaseWithConsume.throw", c.when);
    RecordingIADelegate delegate;
    engine::LogCapture log;
    EXPECT_FALSE(IAHelper::purchaseWithConsume("com.vornix.drovak.package2", &delegate));
    EXPECT_TRUE(log.contains("no purchase started"));
    EXPECT_EQ(IAHelper::mDelegate, &delegate);
    step(1);
    EXPECT_EQ(delegate.heard.size(), c.answers);
    // An argument that does not convert fails the call the same way.
    scriptSet("BillingHelper.purchaseWithConsume.throw", "");
    EXPECT_FALSE(IAHelper::purchaseWithConsume(std::string("com.vornix\xff\xfe", 12), &delegate));
}

INSTANTIATE_TEST_SUITE_P(Throws, BillingThrowTest,
                         ::testing::Values(ThrowCase{"before", 0}, ThrowCase{"after", 1}));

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
    const std::string digest(32, 'a');
    // Two entries as an older build wrote them (type and result), two as this one does, and entries that do not read.
    store->setStringForKey(IAHelper::kKeySavedAnswers,
                           "junk;:1:1;x:1;y:1:z;old-1:1:1;old-2:0:2;new-1:1:1:com.vornix.drovak.package3:" + digest +
                               ";bad-1:1:1:{\"json\"}:" + digest + ";bad-2:1:1:p:short;new-2:3:2::;new-3:1:1::" + digest + ";");
    RecordingIADelegate delegate;
    IAHelper::restorePurchase(&delegate);
    IAHelper::replaySavedAnswers();
    EXPECT_TRUE(delegate.heard.empty()) << "handed over on the next frame";
    step(1);
    ASSERT_EQ(delegate.heard.size(), 5u);
    EXPECT_TRUE(delegate.heard[0].consume);
    EXPECT_EQ(delegate.heard[0].result, 1);
    EXPECT_EQ(delegate.heard[0].first, "") << "an older build kept no product";
    EXPECT_FALSE(delegate.heard[1].consume);
    EXPECT_EQ(delegate.heard[1].result, 2);
    EXPECT_EQ(delegate.heard[2].first, "com.vornix.drovak.package3");
    EXPECT_EQ(delegate.heard[2].second, "") << "the token is never saved";
    EXPECT_TRUE(delegate.heard[3].consume);
    EXPECT_EQ(delegate.heard[3].result, 2);
    EXPECT_EQ(delegate.heard[4].first, "") << "a token with no product";
    EXPECT_EQ(store->getStringForKey(IAHelper::kKeySavedAnswers, "gone"), "gone");
    IAHelper::replaySavedAnswers();
    step(1);
    EXPECT_EQ(delegate.heard.size(), 5u);

    // Live answers are saved until their frame hands them over: the product when it reads as one, the token's
    // digest, never the token; two answers, two entries.
    // A product id is kept up to 100 characters.
    const std::string longest = "com.vornix." + std::string(89, 'p');
    answerFromJava(1, 1, "com.vornix.drovak.package1", "token-secret-1");
    answerFromJava(1, 1, "{\"orderId\":\"order-secret-2\"}", "token-secret-2");
    answerFromJava(1, 1, longest, "token-3");
    answerFromJava(1, 1, longest + "p", "token-4");
    const std::string saved = store->getStringForKey(IAHelper::kKeySavedAnswers, "");
    EXPECT_NE(saved.find(":1:1:com.vornix.drovak.package1:" + IAHelper::tokenDigest("token-secret-1") + ";"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find(":1:1::" + IAHelper::tokenDigest("token-secret-2") + ";"), std::string::npos) << saved;
    EXPECT_NE(saved.find(":1:1:" + longest + ":" + IAHelper::tokenDigest("token-3") + ";"), std::string::npos);
    EXPECT_NE(saved.find(":1:1::" + IAHelper::tokenDigest("token-4") + ";"), std::string::npos);
    EXPECT_EQ(saved.find("secret"), std::string::npos);
    step(1);
    ASSERT_EQ(delegate.heard.size(), 9u);
    EXPECT_EQ(delegate.heard[5].second, "token-secret-1") << "the live answer keeps its texts";
    EXPECT_EQ(store->getStringForKey(IAHelper::kKeySavedAnswers, "gone"), "gone");
}

TEST_F(BillingBridgeTest, ADelegateTellsAnAnswerByItsTokenDigestLiveOrReplayed)
{
    struct DigestDelegate : IADelegate {
        std::vector<std::string> digests;
        void onResultWithConsume(int, std::string, std::string second) override
        {
            digests.push_back(IAHelper::digestOfAnswer(second));
        }
    } delegate;
    IAHelper::restorePurchase(&delegate);
    answerFromJava(1, 1, "com.vornix.drovak.package1", "token-1");
    step(1);
    // The same answer saved by a launch that ended before handling it.
    engine::UserDefault::getInstance()->setStringForKey(
        IAHelper::kKeySavedAnswers, "e-1:1:1:com.vornix.drovak.package1:" + IAHelper::tokenDigest("token-1") + ";");
    IAHelper::replaySavedAnswers();
    step(1);
    ASSERT_EQ(delegate.digests.size(), 2u);
    EXPECT_EQ(delegate.digests[0].size(), 32u);
    EXPECT_EQ(delegate.digests[1], delegate.digests[0]);
    EXPECT_EQ(IAHelper::tokenDigest(""), "") << "no token, no digest";
    EXPECT_NE(IAHelper::tokenDigest("token-2"), delegate.digests[0]);
}

} // namespace
