#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShopRunTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "services/IAHelper.h"
#include "engine/scene/Label.h"
#include "frame/AppManager.h"
#include "screens/ShopPurchase.h"
#include "screens/ShopScreen.h"

using shoptest::ProbeRun;
using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

class ShopPurchaseTest : public ShopRunTest {
protected:
    void launchToShop()
    {
        launchToMenu();
        openShop();
    }
    static int pending() { return ShopPurchase::getInstance()->getPendingPack(); }
    std::string ledgerText() const
    {
        std::ifstream in(ledgerPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ShopPurchaseTest, PaidAnswerForPackThreeAddsFiveThousandOnceAndShowsItWhenTheEffectEnds)
{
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

    // A second paid answer with no purchase awaiting it adds nothing.
    answerFromJava(1, 1, "again", "again");
    step(2);
    EXPECT_EQ(coins(), 5000);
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

TEST_F(ShopPurchaseTest, ASecondPurchaseWhileOneIsPendingIsRefused)
{
    scriptSet("BillingHelper.purchaseWithConsume.thread", "held");
    launchToShop();
    engine::LogCapture log;
    shop()->buyMoney(1);
    shop()->buyMoney(3);
    shop()->buyMoney(2);
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume"),
              (std::vector<std::string>{"BillingHelper.purchaseWithConsume(\"com.vornix.drovak.package1\")"}));
    EXPECT_EQ(log.count("refused"), 2);
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    EXPECT_EQ(coins(), 800) << "pack 1's answer credits pack 1";
    EXPECT_EQ(readBack(), (Saved{800, 0}));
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
    shop()->buyMoney(1);
    EXPECT_TRUE(calls("BillingHelper.purchaseWithConsume").empty()) << "still locked by the earlier purchase";
    scriptSet("BillingHelper.redeliver.thread", "caller");
    EXPECT_EQ(connectStore(),
              1);
    step(1);
    EXPECT_EQ(coins(), 1800);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(labelsOnLayer("+ 1800").size(), 1u) << "the open shop shows the credit";
    EXPECT_EQ(readBack(), (Saved{1800, 0}));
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

} // namespace
