#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "ShopRunTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "engine/scene/Label.h"
#include "screens/ShopPurchase.h"
#include "screens/ShopScreen.h"
#include "services/IAHelper.h"

using shoptest::ProbeRun;
using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

constexpr const char* kNotStarted = "The purchase could not be started. Please try again later.";

// A second connection to the game's saved store, as another process would open it.
sqlite3* openStore()
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(engine::UserDefault::getInstance()->getFilePath().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

class ShopPurchaseTest : public ShopRunTest {
protected:
    void launchToShop()
    {
        launchToMenu();
        openShop();
    }
    static int pending() { return ShopPurchase::getInstance()->getPendingPack(); }
    static std::string savedAnswers()
    {
        return engine::UserDefault::getInstance()->getStringForKey(IAHelper::kKeySavedAnswers, "");
    }
    /// Every key and value of the saved store, read through a second connection.
    static std::vector<std::pair<std::string, std::string>> storeRows()
    {
        std::vector<std::pair<std::string, std::string>> rows;
        sqlite3* db = openStore();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM data", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(ShopPurchaseTest, PaidAnswerForPackThreeAddsFiveThousandOnceAndShowsItWhenTheEffectEnds)
{
    // The store keeps the delivered answer, so it can deliver the same purchase again.
    scriptSet("BillingHelper.keepDelivered", "true");
    launchToShop();
    // A stale copy of either key from the store's backup could credit a pack twice.
    EXPECT_TRUE(engine::UserDefault::getInstance()->isProtectedKey(ShopPurchase::kKeyPendingPack));
    EXPECT_TRUE(engine::UserDefault::getInstance()->isProtectedKey(IAHelper::kKeySavedAnswers));
    shop()->buyMoney(3);
    // The answer came from inside the Java call; its work runs on the next frame, after the pack was saved.
    EXPECT_EQ(pending(), 3);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(readBack(), (Saved{0, 3}));
    step(1);
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(pending(), 0);
    ASSERT_EQ(labelsOnLayer("+ 5000").size(), 1u);
    // Placed at (950, 670) and rising 300 in 0.5 s: one frame on.
    const engine::Vec2 at = labelsOnLayer("+ 5000")[0]->getPosition();
    EXPECT_EQ(at.x, 950.f);
    EXPECT_NEAR(at.y, 680.f, 0.01f);
    EXPECT_EQ(shop()->getCoinsLabel()->getString(), "0") << "the counter waits for the effect";
    step(31);
    EXPECT_EQ(shop()->getCoinsLabel()->getString(), "5000");
    EXPECT_TRUE(labelsOnLayer("+ 5000").empty());

    // A second delivery of the same purchase adds nothing, and neither does a paid answer naming no pack with none
    // awaited.
    scriptSet("BillingHelper.redeliver.thread", "caller");
    EXPECT_EQ(connectStore(), 1);
    answerFromJava(1, 1, "again", "again");
    step(2);
    EXPECT_EQ(coins(), 5000);
    EXPECT_TRUE(labelsOnLayer("+ 5000").empty());
    EXPECT_EQ(readBack(), (Saved{5000, 0}));
}

struct AnswerCase {
    const char* what;
    const char* status;
    int type;
    int credited;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class ShopAnswerTest : public ShopPurchaseTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each answer ends the purchase: the shop takes a new one, and only a paid consumed purchase credits.
TEST_P(ShopAnswerTest, AnswerCreditsAsItSaysAndUnlocksTheShop)
{
    const AnswerCase c = GetParam();
    scriptSet("BillingHelper.purchaseWithConsume.1.status", c.status);
    scriptSet("BillingHelper.purchaseWithConsume.1.type", std::to_string(c.type));
    scriptSet("BillingHelper.purchaseWithConsume.2.thread", "none");
    launchToShop();
    shop()->buyMoney(3);
    step(1);
    EXPECT_EQ(coins(), c.credited);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(labelsOnLayer("+ 5000").size(), c.credited > 0 ? 1u : 0u);
    EXPECT_TRUE(labelsOnLayer("+ 0").empty()) << "nothing credited, nothing shown";
    shop()->buyMoney(1);
    EXPECT_EQ(pending(), 1) << "a new purchase is taken";
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume").size(), 2u);
    EXPECT_EQ(readBack(), (Saved{c.credited, 1}));
}

INSTANTIATE_TEST_SUITE_P(Answers, ShopAnswerTest,
                         ::testing::Values(AnswerCase{"paid", "paid", 1, 5000},
                                           AnswerCase{"paid by the server variant", "paid", 3, 5000},
                                           AnswerCase{"cancelled", "cancelled", 1, 0},
                                           AnswerCase{"failed", "failed", 1, 0},
                                           AnswerCase{"paid but of type 0", "paid", 0, 0},
                                           AnswerCase{"paid but of type 2", "paid", 2, 0}));

TEST_F(ShopPurchaseTest, SynchronousAndLateAnswersEndInTheSameState)
{
    for (const char* thread : {"caller", "java"}) {
        SCOPED_TRACE(thread);
        freshDevice(std::string("sync-late-") + thread);
        scriptReset();
        scriptSet("BillingHelper.ledger", ledgerPath());
        scriptSet("BillingHelper.purchaseWithConsume.thread", thread);
        relaunch();
        openShop();
        shop()->buyMoney(2);
        joinAnswerThreads();
        EXPECT_EQ(coins(), 0) << "nothing before the next frame";
        settle();
        EXPECT_EQ(coins(), 1800);
        EXPECT_EQ(pending(), 0);
        EXPECT_EQ(readBack(), (Saved{1800, 0}));
    }
}

TEST_F(ShopPurchaseTest, AnAnswerAfterLeavingTheShopStillCredits)
{
    scriptSet("BillingHelper.purchaseWithConsume.thread", "held");
    launchToShop();
    shop()->buyMoney(3);
    shop()->back();
    step(2);
    ASSERT_EQ(shop(), nullptr);
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(readBack(), (Saved{5000, 0}));
    // Back in the shop, the balance is shown at once.
    openShop();
    EXPECT_EQ(shop()->getCoinsLabel()->getString(), "5000");
}

TEST_F(ShopPurchaseTest, APurchaseWhileOneIsPendingIsTakenAndEachAnswerCreditsItsOwnPack)
{
    scriptSet("BillingHelper.purchaseWithConsume.thread", "held");
    launchToShop();
    shop()->buyMoney(1);
    shop()->buyMoney(3);
    shop()->buyMoney(2);
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume"),
              (std::vector<std::string>{"BillingHelper.purchaseWithConsume(\"com.vornix.drovak.package1\")",
                                        "BillingHelper.purchaseWithConsume(\"com.vornix.drovak.package3\")",
                                        "BillingHelper.purchaseWithConsume(\"com.vornix.drovak.package2\")"}));
    EXPECT_EQ(pending(), 2) << "the last purchase replaces the pending pack";
    EXPECT_EQ(readBack(), (Saved{0, 2}));
    EXPECT_EQ(releaseHeldOnJavaThread(), 3);
    settle();
    EXPECT_EQ(coins(), 800 + 5000 + 1800) << "each answer credits the pack it names";
    EXPECT_EQ(pending(), 0) << "pack 2's answer cleared it";
    EXPECT_EQ(readBack(), (Saved{7600, 0}));
}

TEST_F(ShopPurchaseTest, WithoutTheJavaMethodNoAnswerWillComeAndTheShopStaysOpenForPurchases)
{
    // A launch without Java: every lookup fails. The probe buys twice and reads the store back.
    const ProbeRun run = probe({"launch", "shop", "buy:3", "buy:1", "print"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "called pending=0\ncalled pending=0\ncoins=0 pending=0\n");
}

struct KillCase {
    const char* what;
    const char* status;
    const char* thread; // of the store's answer in the killed launch
    int credited;
    bool owed;          // the store still owes the answer after the kill
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.what; }

class ShopKillTest : public ShopPurchaseTest, public ::testing::WithParamInterface<KillCase> {};

// A launch is killed after the Java call: before the store's answer (the store delivers it at the next launch), or
// after the answer reached the game but before its next frame (the game kept it). The next launch credits it once;
// a third launch finds nothing owed and nothing pending.
TEST_P(ShopKillTest, AKillAfterTheJavaCallAndTheAnswerAfterTheRestartCreditOnce)
{
    const KillCase c = GetParam();
    const std::string ledger = "-Drungun.script.BillingHelper.ledger=" + ledgerPath();
    const ProbeRun killed =
        probe({"launch", "shop", "buy:3", "kill"}, true,
              {ledger, std::string("-Drungun.script.BillingHelper.purchaseWithConsume.thread=") + c.thread,
               std::string("-Drungun.script.BillingHelper.purchaseWithConsume.status=") + c.status});
    EXPECT_TRUE(killed.killed) << killed.out;
    EXPECT_EQ(killed.out, "called pending=3\n");
    EXPECT_EQ(readBack(), (Saved{0, 3}));
    EXPECT_EQ(ledgerText() != "", c.owed);

    const ProbeRun restarted = probe({"launch", "await", "print"}, true, {ledger});
    EXPECT_EQ(restarted.exitCode, 0) << restarted.out;
    EXPECT_EQ(restarted.out, "coins=" + std::to_string(c.credited) + " pending=0\n");
    EXPECT_EQ(ledgerText(), "");

    const ProbeRun again = probe({"launch", "frames:30", "print"}, true, {ledger});
    EXPECT_EQ(again.out, "coins=" + std::to_string(c.credited) + " pending=0\n");
    EXPECT_EQ(readBack(), (Saved{c.credited, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ShopKillTest,
    ::testing::Values(KillCase{"paid, answered after the restart", "paid", "held", 5000, true},
                      KillCase{"cancelled, answered after the restart", "cancelled", "held", 0, true},
                      KillCase{"paid, answered before the kill, not yet handled", "paid", "caller", 5000, false}));

TEST_F(ShopPurchaseTest, APackPendingFromAnEarlierLaunchIsCreditedByTheAnswerOfThisOne)
{
    // In-process restart: the pack is saved, the answer is owed by the store and comes once this launch started.
    scriptSet("BillingHelper.purchaseWithConsume.thread", "held");
    launchToShop();
    shop()->buyMoney(2);
    scriptReset();
    scriptSet("BillingHelper.ledger", ledgerPath());
    relaunch();
    EXPECT_EQ(pending(), 2);
    openShop();
    // The earlier purchase does not hold this one up: pack 1 is bought and answered at once.
    shop()->buyMoney(1);
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume").size(), 1u);
    step(1);
    EXPECT_EQ(coins(), 800);
    EXPECT_EQ(pending(), 0);
    scriptSet("BillingHelper.redeliver.thread", "caller");
    EXPECT_EQ(connectStore(), 1);
    step(1);
    EXPECT_EQ(coins(), 2600) << "the late answer credits the pack it was bought for";
    EXPECT_EQ(labelsOnLayer("+ 1800").size(), 1u) << "the open shop shows the credit";
    EXPECT_EQ(readBack(), (Saved{2600, 0}));
}

TEST_F(ShopPurchaseTest, OnlyPacksOneToThreeAreBoughtOrAwaited)
{
    // A value no purchase writes, saved by an earlier launch, locks nothing.
    engine::UserDefault::getInstance()->setIntegerForKey(ShopPurchase::kKeyPendingPack, 4);
    launchToShop();
    EXPECT_EQ(pending(), 0);
    for (int pack : {-1, 0, 4, 5}) {
        SCOPED_TRACE(pack);
        EXPECT_FALSE(ShopPurchase::getInstance()->start(pack));
        EXPECT_EQ(pending(), 0);
    }
    EXPECT_TRUE(calls("BillingHelper.purchaseWithConsume").empty()) << "the store is never asked";
    EXPECT_TRUE(ShopPurchase::getInstance()->start(1)) << "and a real pack is taken";
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume").size(), 1u);
}

struct AnswerStep {
    const char* what;
    int buy; // the pack bought first (its answer never comes), 0 for none
    const char* first;
    const char* second;
    int result;
    int coins;   // the balance after the answer
    int pending; // the pending pack after it
};

// One launch's answers in turn, each read against what the ones before left. "order-N" stands for a first text of a
// Java side that carries something other than the product id.
TEST_F(ShopPurchaseTest, AnAnswerIsForThePackItNamesOrElseThePendingOneAndEachTokenCreditsOnce)
{
    const AnswerStep steps[] = {
        {"a paid answer naming no pack credits the pending pack", 2, "order-7", "token-a", 1, 1800, 0},
        {"the same token again credits nothing", 0, "order-7", "token-a", 1, 1800, 0},
        {"a new token naming no pack, none pending: nothing", 0, "order-8", "token-b", 1, 1800, 0},
        {"a repeated token does not take a new pending purchase", 3, "order-7", "token-a", 1, 1800, 3},
        {"a paid answer without a token credits the pending pack", 0, "", "", 1, 6800, 0},
        {"again without a token and none pending: nothing", 0, "", "", 1, 6800, 0},
        {"without a token for a pack not pending: nothing, the pending pack stays", 1, "com.vornix.drovak.package3", "",
         1, 6800, 1},
        {"a cancelled answer for another pack leaves the pending pack", 0, "com.vornix.drovak.package2", "token-c", 2,
         6800, 1},
        {"a cancelled answer for the pending pack clears it", 0, "com.vornix.drovak.package1", "token-d", 2, 6800, 0},
        {"a paid answer for a pack not pending credits that pack", 0, "com.vornix.drovak.package2", "token-e", 1, 8600,
         0},
        {"a paid answer of a type the shop does not buy clears the pending pack, credits nothing", 3,
         "com.vornix.drovak.package3", "token-f", -1, 8600, 0},
        {"a repeat of an answer credited in the same pack's earlier purchase: nothing", 2,
         "com.vornix.drovak.package2", "token-e", 1, 8600, 2},
    };
    scriptSet("BillingHelper.purchaseWithConsume.thread", "none");
    launchToShop();
    engine::LogCapture log;
    for (const AnswerStep& c : steps) {
        SCOPED_TRACE(c.what);
        if (c.buy != 0) {
            ASSERT_TRUE(ShopPurchase::getInstance()->start(c.buy));
        }
        // -1: a paid answer of type 0, which reaches onResult.
        answerFromJava(c.result < 0 ? 0 : 1, c.result < 0 ? 1 : c.result, c.first, c.second);
        step(1);
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(pending(), c.pending);
        EXPECT_EQ(readBack(), (Saved{c.coins, c.pending}));
        EXPECT_EQ(savedAnswers(), "") << "every answer is forgotten once handled";
    }
    EXPECT_FALSE(log.contains("token-")) << "tokens are receipts: never logged";
    // The store keeps a digest of each credited token and never the token.
    int digests = 0;
    for (const auto& row : storeRows()) {
        EXPECT_EQ(row.first.find("token-"), std::string::npos) << row.first;
        EXPECT_EQ(row.second.find("token-"), std::string::npos) << row.first;
        digests += row.first.rfind(ShopPurchase::kKeyCreditedPrefix, 0) == 0;
    }
    EXPECT_EQ(digests, 2) << "token-a and token-e";
}

struct ThrowCase {
    const char* what;
    int earlier;        // a pack pending before, its answer never coming; 0 for none
    const char* when;   // the Java call throws before it answers, or after
    int credited;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.what; }

class ShopThrowTest : public ShopPurchaseTest, public ::testing::WithParamInterface<ThrowCase> {};

// A Java call that fails starts no purchase: the player is told, nothing is left awaited, and an answer that still
// comes is credited by the product it names.
TEST_P(ShopThrowTest, AFailedJavaCallIsNoPurchaseAndThePlayerIsTold)
{
    const ThrowCase c = GetParam();
    const std::string call = c.earlier != 0 ? "2" : "1";
    scriptSet("BillingHelper.purchaseWithConsume.1.thread", c.earlier != 0 ? "none" : "caller");
    scriptSet("BillingHelper.purchaseWithConsume." + call + ".throw", c.when);
    launchToShop();
    if (c.earlier != 0) shop()->buyMoney(c.earlier);
    shop()->buyMoney(3);
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume").size(), c.earlier != 0 ? 2u : 1u);
    EXPECT_EQ(pending(), c.earlier) << "nothing is left awaited for the failed call";
    EXPECT_EQ(readBack(), (Saved{0, c.earlier}));
    EXPECT_EQ(toasts(), (std::vector<std::string>{kNotStarted}));
    step(1);
    EXPECT_EQ(coins(), c.credited);
    EXPECT_EQ(pending(), c.earlier);
    EXPECT_EQ(readBack(), (Saved{c.credited, c.earlier}));

    // The next purchase goes as usual.
    scriptSet("BillingHelper.purchaseWithConsume.thread", "caller");
    shop()->buyMoney(1);
    step(1);
    EXPECT_EQ(coins(), c.credited + 800);
    EXPECT_EQ(toasts().size(), 1u) << "only the failed call was told";
}

INSTANTIATE_TEST_SUITE_P(
    Throws, ShopThrowTest,
    ::testing::Values(ThrowCase{"thrown before the store answered", 0, "before", 0},
                      ThrowCase{"thrown after the store answered paid", 0, "after", 5000},
                      ThrowCase{"thrown before answering, with pack 2 awaited", 2, "before", 0}));

struct FailingWrite {
    const char* what;
    const char* keys; // LIKE pattern of the keys whose writes fail
};

void PrintTo(const FailingWrite& c, std::ostream* os) { *os << c.what; }

class ShopFailedWriteTest : public ShopPurchaseTest, public ::testing::WithParamInterface<FailingWrite> {};

// The credit, the token's digest, the end of the pending pack and the forgetting of the saved answer are one store
// transaction: when any of its writes fails, nothing of it is saved, memory stays as the store has it, and the
// saved answer is handled again at the next start, once.
TEST_P(ShopFailedWriteTest, APaidAnswerWhoseStoreWriteFailsOnceIsCreditedAtTheNextStart)
{
    const FailingWrite c = GetParam();
    launchToShop();
    shop()->buyMoney(3); // answered paid from inside the call; handled on the next frame
    ASSERT_NE(savedAnswers(), "");
    failWrites(c.keys);
    step(1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(pending(), 3);
    EXPECT_TRUE(labelsOnLayer("+ 5000").empty());
    EXPECT_NE(savedAnswers(), "") << "kept for the next start";
    EXPECT_EQ(readBack(), (Saved{0, 3}));
    healWrites();

    relaunch();
    settle();
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(savedAnswers(), "");
    relaunch();
    settle();
    EXPECT_EQ(coins(), 5000) << "credited once";
    EXPECT_EQ(readBack(), (Saved{5000, 0}));
}

INSTANTIATE_TEST_SUITE_P(Writes, ShopFailedWriteTest,
                         ::testing::Values(FailingWrite{"the balance", "key_save_coin"},
                                           FailingWrite{"the token's digest", "key_save_iap_credited_%"},
                                           FailingWrite{"the end of the pending pack", ShopPurchase::kKeyPendingPack},
                                           FailingWrite{"the forgetting of the saved answer",
                                                        IAHelper::kKeySavedAnswers}));

} // namespace
