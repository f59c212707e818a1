#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShopRunTest.h"
#include "engine/data/UserDefault.h"
#include "screens/ShopPurchase.h"
#include "services/IAHelper.h"

using shoptest::ProbeRun;
using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

// One launch of the game in a process of its own, on this test's store and the desktop store's ledger.
struct Launch {
    std::vector<std::string> script; // keys of the desktop Java side, "key=value"
    std::vector<std::string> steps;  // the probe's steps
    const char* out;                 // what it prints
};

struct RestartCase {
    const char* what;
    Launch first;  // ends in a kill
    Launch second; // the next launch
    Saved end;     // as a third launch finds it, after the store delivered again all it still holds
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.what; }

class ShopRestartTest : public ShopRunTest, public ::testing::WithParamInterface<RestartCase> {
protected:
    ProbeRun run(const Launch& launch) const
    {
        std::vector<std::string> options = {"-Drungun.script.BillingHelper.ledger=" + ledgerPath()};
        for (const std::string& key : launch.script) options.push_back("-Drungun.script." + key);
        return probe(launch.steps, true, options);
    }
};

// Purchases whose answers cross a kill: each purchase is credited once, whichever copy of its answer comes first,
// and no purchase waits on an older one.
TEST_P(ShopRestartTest, EachPurchaseIsCreditedOnceAcrossAKill)
{
    const RestartCase c = GetParam();
    const ProbeRun killed = run(c.first);
    EXPECT_TRUE(killed.killed) << killed.out;
    EXPECT_EQ(killed.out, c.first.out);

    const ProbeRun next = run(c.second);
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_EQ(next.out, c.second.out);

    const ProbeRun third = run({{"BillingHelper.redeliver.thread=caller"}, {"launch", "frames:2", "print"}, ""});
    EXPECT_EQ(third.out, "coins=" + std::to_string(c.end.coins) + " pending=" + std::to_string(c.end.pending) + "\n");
    EXPECT_EQ(readBack(), c.end);
}

// The second launch of the first rows: the store holds back what it redelivers at connection (released by the
// step "release") and keeps what it delivers, so the step "connect" delivers every answer of both launches again.
const std::vector<std::string> kHoldAndKeep = {"BillingHelper.redeliver.thread=held", "BillingHelper.keepDelivered=true",
                                               "BillingHelper.purchaseWithConsume.thread=caller"};

INSTANTIATE_TEST_SUITE_P(
    Purchases, ShopRestartTest,
    ::testing::Values(
        RestartCase{"pack 1 unanswered at the kill, pack 2 bought and paid after it, then pack 1's answer",
                    {{"BillingHelper.purchaseWithConsume.thread=held"}, {"launch", "shop", "buy:1", "kill"},
                     "called pending=1\n"},
                    {kHoldAndKeep,
                     {"launch", "shop", "buy:2", "frames:2", "print", "release", "frames:2", "print", "connect",
                      "release", "frames:2", "print"},
                     "called pending=2\ncoins=1800 pending=0\ncoins=2600 pending=0\ncoins=2600 pending=0\n"},
                    {2600, 0}},
        RestartCase{"pack 1 unanswered at the kill and bought again after it: both paid",
                    {{"BillingHelper.purchaseWithConsume.thread=held"}, {"launch", "shop", "buy:1", "kill"},
                     "called pending=1\n"},
                    {kHoldAndKeep,
                     {"launch", "shop", "buy:1", "frames:2", "print", "release", "frames:2", "print", "connect",
                      "release", "frames:2", "print"},
                     "called pending=1\ncoins=800 pending=0\ncoins=1600 pending=0\ncoins=1600 pending=0\n"},
                    {1600, 0}},
        // Killed after the game saved the answer and before the store forgot it: the next launch gets it twice.
        RestartCase{"an answer both saved and still owed: the store's copy first",
                    {{"BillingHelper.purchaseWithConsume.thread=caller", "BillingHelper.keepDelivered=true"},
                     {"launch", "shop", "buy:3", "kill"},
                     "called pending=3\n"},
                    {{"BillingHelper.redeliver.thread=caller"}, {"launch", "frames:2", "print"},
                     "coins=5000 pending=0\n"},
                    {5000, 0}},
        RestartCase{"an answer both saved and still owed: the saved copy first, the store's while pack 3 is bought "
                    "again and never answered",
                    {{"BillingHelper.purchaseWithConsume.thread=caller", "BillingHelper.keepDelivered=true"},
                     {"launch", "shop", "buy:3", "kill"},
                     "called pending=3\n"},
                    {{"BillingHelper.redeliver.thread=held", "BillingHelper.purchaseWithConsume.thread=none"},
                     {"launch", "frames:2", "print", "shop", "buy:3", "release", "frames:2", "print"},
                     "coins=5000 pending=0\ncalled pending=3\ncoins=5000 pending=3\n"},
                    {5000, 3}}));

struct EarlierCase {
    const char* what;
    int pending;              // saved pending pack
    const char* savedAnswers; // saved answers the game had not handled
    const char* ledger;       // answers the store still owes
    int coins;
};

void PrintTo(const EarlierCase& c, std::ostream* os) { *os << c.what; }

class ShopEarlierLaunchTest : public ShopRunTest, public ::testing::WithParamInterface<EarlierCase> {};

// What an earlier launch left, also one of an older build (saved answers with type and result only, the store's
// answers carrying an order id and a receipt): the handler takes the billing delegate at every start, so each is
// handled, and nothing is left behind.
TEST_P(ShopEarlierLaunchTest, WhatAnEarlierLaunchLeftIsHandledAtStart)
{
    const EarlierCase c = GetParam();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (c.pending != 0) store->setIntegerForKey(ShopPurchase::kKeyPendingPack, c.pending);
    if (*c.savedAnswers) store->setStringForKey(IAHelper::kKeySavedAnswers, c.savedAnswers);
    std::ofstream(ledgerPath()) << c.ledger;
    launchToMenu();
    scriptSet("BillingHelper.redeliver.thread", "caller");
    connectStore();
    settle();
    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(ShopPurchase::getInstance()->getPendingPack(), 0);
    EXPECT_EQ(readBack(), (Saved{c.coins, 0}));
    EXPECT_EQ(store->getStringForKey(IAHelper::kKeySavedAnswers, "none"), "none");
    std::ifstream in(ledgerPath());
    std::stringstream ledger;
    ledger << in.rdbuf();
    EXPECT_EQ(ledger.str(), "");
}

#define OLD_LEDGER_LINE(pack)                                                                                          \
    "1\t1\tdesktop-4242-1\t{\"orderId\":\"desktop-4242-1\",\"productId\":\"com.vornix.drovak.package" #pack            \
    "\",\"purchaseState\":1}\n"

INSTANTIATE_TEST_SUITE_P(
    Leftovers, ShopEarlierLaunchTest,
    ::testing::Values(
        EarlierCase{"an older build's saved paid answer, its pack pending", 2, "4242-1:1:1;", "", 1800},
        EarlierCase{"an answer an older build's store owes, its pack pending", 3, "", OLD_LEDGER_LINE(3), 5000},
        EarlierCase{"both copies of one older build's answer, its pack pending", 2, "4242-1:1:1;", OLD_LEDGER_LINE(2),
                    1800},
        EarlierCase{"an older build's saved paid answer, nothing pending", 0, "4242-1:1:1;", "", 0},
        EarlierCase{"an answer the store owes, nothing pending", 0, "",
                    "1\t1\tcom.vornix.drovak.package1\tdesktop-token-1\n", 800}));

} // namespace
