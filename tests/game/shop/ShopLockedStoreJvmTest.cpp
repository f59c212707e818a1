// The shop while the saved store takes no write: another process holds it locked past the start-up wait, or its
// disk refuses every write; then writes work again. The desktop store forgets an answer once the game has saved it,
// so nothing of a purchase may be lost or doubled by the store refusing writes at any moment.
#include <algorithm>
#include <fstream>
#include <string>

#include "ShopRunTest.h"
#include "StoreLocker.h"
#include "engine/data/UserDefault.h"
#include "screens/ShopPurchase.h"
#include "screens/ShopScreen.h"
#include "services/AdvHelper.h"
#include "services/IAHelper.h"

using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

using engine::UserDefault;

constexpr const char* kPackOne = "com.vornix.drovak.package1";
constexpr const char* kNotStarted = "The purchase could not be started. Please try again later.";

class ShopLockedStoreTest : public ShopRunTest {
protected:
    void SetUp() override
    {
        ShopRunTest::SetUp();
        // 4 waits of 50 ms in place of 4 x 5 s, so the lock outlasts the start-up wait quickly.
        UserDefault::setBusyWaitForTests(50, 4);
        UserDefault::getInstance()->setIntegerForKey("key_save_coin", 100);
    }
    void TearDown() override
    {
        locker_.release();
        UserDefault::setBusyWaitForTests(0, 0);
        ShopRunTest::TearDown();
    }
    void launchOnALockedStore()
    {
        UserDefault::purgeForTests();
        std::string error;
        ASSERT_TRUE(locker_.hold(UserDefault::getInstance()->getFilePath(), &error)) << error;
        launchToMenu();
    }
    /// The lock goes; the game asks the store again within a second, then hands over what waited for it.
    void releaseAndWait()
    {
        ASSERT_TRUE(locker_.release());
        step(70);
    }
    static std::string savedAnswers()
    {
        return UserDefault::getInstance()->getStringForKey(IAHelper::kKeySavedAnswers, "none");
    }

    testenv::StoreLocker locker_;
};

TEST_F(ShopLockedStoreTest, APaidAnswerThatComesWhileTheStoreTakesNoWriteIsCreditedOnceItDoes)
{
    launchOnALockedStore();
    answerFromJava(1, 1, kPackOne, "token-while-locked");
    step(2);
    EXPECT_EQ(coins(), 0) << "a credit the store cannot save is not shown";
    EXPECT_EQ(IAHelper::heldAnswerCount(), 1u) << "the only copy of the answer is the game's";

    releaseAndWait();
    EXPECT_EQ(coins(), 900);
    EXPECT_EQ(IAHelper::heldAnswerCount(), 0u);
    EXPECT_EQ(readBack(), (Saved{900, 0}));
    EXPECT_EQ(savedAnswers(), "none");

    // The same purchase delivered again adds nothing.
    answerFromJava(1, 1, kPackOne, "token-while-locked");
    step(2);
    EXPECT_EQ(coins(), 900);
    EXPECT_EQ(readBack(), (Saved{900, 0}));
}

TEST_F(ShopLockedStoreTest, WhatAnEarlierLaunchLeftIsReadAndHandledOnceTheStoreAnswers)
{
    // Pack 2 pending, and its paid answer saved by an older build but not handled.
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(ShopPurchase::kKeyPendingPack, 2);
    store->setStringForKey(IAHelper::kKeySavedAnswers, "4242-1:1:1;");
    launchOnALockedStore();
    step(30);
    EXPECT_EQ(ShopPurchase::getInstance()->getPendingPack(), 0) << "nothing could be read yet";
    EXPECT_EQ(coins(), 0);

    releaseAndWait();
    EXPECT_EQ(coins(), 1900);
    EXPECT_EQ(ShopPurchase::getInstance()->getPendingPack(), 0);
    EXPECT_EQ(readBack(), (Saved{1900, 0}));
    EXPECT_EQ(savedAnswers(), "none");
}

} // namespace

namespace {

enum class NoWrite { Locked, FullDisk };

void PrintTo(NoWrite how, std::ostream* os) { *os << (how == NoWrite::Locked ? "locked" : "full disk"); }

class ShopNoWriteTest : public ShopLockedStoreTest {
protected:
    /// The game up to its menu on a store that takes no write: locked through the start-up wait, or open with every
    /// write refused.
    void launchTakingNoWrite(NoWrite how)
    {
        if (how == NoWrite::Locked) return launchOnALockedStore();
        launchToMenu();
        failWrites("%");
    }
    /// Writes work again and the game has had a second to find out.
    void writesWorkAgain(NoWrite how)
    {
        if (how == NoWrite::Locked) return releaseAndWait();
        healWrites();
        step(70);
    }
    /// The store owes one answer from an earlier launch: it delivers it when it connects.
    void owe(const std::string& product, const std::string& token) const
    {
        std::ofstream(ledgerPath()) << "1\t1\t" << product << "\t" << token << "\n";
    }
};

struct OwedCase {
    const char* what;
    NoWrite how;
    bool worksInLaunch; // writes work again before the launch ends; otherwise it is killed first
};

void PrintTo(const OwedCase& c, std::ostream* os) { *os << c.what; }

class ShopOwedAnswerTest : public ShopNoWriteTest, public ::testing::WithParamInterface<OwedCase> {};

// The answer reaches the game while its store takes no write: it is held, not handled, and the store keeps owing it.
// Once writes work in the same launch it is saved and credited; a launch killed before that loses nothing, since the
// store delivers it again. Either way it is credited once.
TEST_P(ShopOwedAnswerTest, AnAnswerTheStoreCannotSaveStaysOwedAndIsCreditedOnceWritesWork)
{
    const OwedCase c = GetParam();
    owe(kPackOne, "desktop-owed-token");
    scriptSet("BillingHelper.redeliver.thread", "caller");
    launchTakingNoWrite(c.how);
    const int before = coins();
    EXPECT_EQ(connectStore(), 1);
    step(2);
    EXPECT_EQ(IAHelper::heldAnswerCount(), 1u);
    EXPECT_NE(ledgerText().find("desktop-owed-token"), std::string::npos) << "still owed: the game has not saved it";
    EXPECT_EQ(coins(), before) << "no credit the store cannot save";

    if (c.worksInLaunch) {
        writesWorkAgain(c.how);
        EXPECT_EQ(coins(), 900) << "credited in this launch";
        EXPECT_EQ(IAHelper::heldAnswerCount(), 0u);
        EXPECT_EQ(readBack(), (Saved{900, 0}));
    } else if (c.how == NoWrite::Locked) {
        ASSERT_TRUE(locker_.release());
    } else {
        healWrites();
    }
    // The next launch: the store connects and delivers what it still owes.
    relaunch();
    connectStore();
    settle();
    EXPECT_EQ(coins(), 900) << "credited once";
    EXPECT_EQ(readBack(), (Saved{900, 0}));
    EXPECT_EQ(ledgerText(), "") << "saved now, so no longer owed";
    EXPECT_EQ(savedAnswers(), "none");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ShopOwedAnswerTest,
    ::testing::Values(OwedCase{"a full disk that heals in the launch", NoWrite::FullDisk, true},
                      OwedCase{"a full disk that outlasts the launch", NoWrite::FullDisk, false},
                      OwedCase{"a lock released in the launch", NoWrite::Locked, true},
                      OwedCase{"a lock that outlasts the launch", NoWrite::Locked, false}));

class ShopNoWritePurchaseTest : public ShopNoWriteTest, public ::testing::WithParamInterface<NoWrite> {};

// The pending pack and the answer could not be kept: the player is not asked to pay, and is told.
TEST_P(ShopNoWritePurchaseTest, APurchaseIsNotStartedWhileTheStoreTakesNoWrite)
{
    launchTakingNoWrite(GetParam());
    openShop();
    shop()->buyMoney(3);
    EXPECT_TRUE(calls("BillingHelper.purchaseWithConsume").empty()) << "the store is not asked";
    EXPECT_EQ(ShopPurchase::getInstance()->getPendingPack(), 0);
    const std::vector<std::string> told = toasts();
    EXPECT_NE(std::find(told.begin(), told.end(), kNotStarted), told.end());

    writesWorkAgain(GetParam());
    shop()->buyMoney(3);
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume").size(), 1u);
    step(1);
    EXPECT_EQ(coins(), 5100);
    EXPECT_EQ(readBack(), (Saved{5100, 0}));
}

INSTANTIATE_TEST_SUITE_P(Stores, ShopNoWritePurchaseTest, ::testing::Values(NoWrite::Locked, NoWrite::FullDisk));

struct QuotaCase {
    const char* what;
    int savedCount;    // rewarded videos left on the saved day
    bool savedToday;   // else the day before
    int watchedLocked; // videos watched to the end while the store is locked
    int watchedAfter;  // and once it answers
    int count;         // left today in the end, as the next launch reads it
};

void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.what; }

class ShopLockedQuotaTest : public ShopLockedStoreTest, public ::testing::WithParamInterface<QuotaCase> {
protected:
    void watchOnce()
    {
        _now += 15000; // the ads bridge's spacing between two videos
        setNow(_now);
        shop()->watchVideo();
        settle();
    }
    int64_t _now = bridgetest::kMarch5th2025Noon;
};

// The day's rewarded-video count read during a locked launch is a default; it is read once the store answers, the
// videos watched meanwhile are taken off it, and no default is written over the saved one.
TEST_P(ShopLockedQuotaTest, TheDaysVideoCountIsReadWhenTheStoreAnswersAndVideosWatchedMeanwhileCount)
{
    const QuotaCase c = GetParam();
    constexpr int64_t kDayMs = 24 * 3600 * 1000LL;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("countAdsShowwithdate", c.savedCount);
    store->setStringForKey("sadsshow", AdvHelper::dayText(_now - (c.savedToday ? 0 : kDayMs)));
    launchOnALockedStore();
    openShop();
    for (int i = 0; i < c.watchedLocked; ++i) watchOnce();
    releaseAndWait();
    for (int i = 0; i < c.watchedAfter; ++i) watchOnce();
    EXPECT_EQ(AdvHelper::_countShowAds, c.count);
    UserDefault::purgeForTests();
    EXPECT_EQ(store->getIntegerForKey("countAdsShowwithdate", 99), c.count);
    EXPECT_EQ(store->getStringForKey("sadsshow", ""), AdvHelper::dayText(_now));
}

INSTANTIATE_TEST_SUITE_P(
    Quotas, ShopLockedQuotaTest,
    ::testing::Values(QuotaCase{"used up today, a video asked for once the store answers", -1, true, 0, 1, -1},
                      QuotaCase{"ten left today, two watched while locked and one after", 10, true, 2, 1, 7},
                      QuotaCase{"used up the day before, one watched while locked", -1, false, 1, 0, 19}));

} // namespace
