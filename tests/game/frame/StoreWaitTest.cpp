// The game launched on a store that another process holds locked past the start-up wait, then releases.
#include <string>

#include <gtest/gtest.h>

#include "FrameTestEnv.h"
#include "StoreLocker.h"
#include "StoreWriteRefusal.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"
#include "frame/Toast.h"

namespace {

using engine::UserDefault;

const char* const kCoin = "key_save_coin";
const char* const kMaxLevel = "key_save_maxlevel";
const char* const kSound = "key_save_bg_music";

struct Saved {
    int coin;
    int maxLevel;
    bool soundOn;
};

struct WaitCase {
    const char* name;
    Saved saved;
    // Played while the store is locked, then right after the lock goes (before the game has asked again).
    void (*whileLocked)(AppManager* app);
    void (*afterRelease)(AppManager* app);
    Saved expected;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class StoreWaitTest : public FrameTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Toast::mListWait4Show.clear();
        Toast::mIsShowing = false;
        // 4 waits of 50 ms in place of 4 x 5 s, so the lock outlasts the start-up wait quickly.
        UserDefault::setBusyWaitForTests(50, 4);
    }
    void TearDown() override
    {
        locker_.release();
        UserDefault::setBusyWaitForTests(0, 0);
        FrameTest::TearDown();
        Toast::mListWait4Show.clear();
        Toast::mIsShowing = false;
    }

    std::string toastText() const
    {
        for (engine::Node* child : app_->getChildren()) {
            if (auto* toast = dynamic_cast<Toast*>(child)) return toast->getText();
        }
        return "";
    }

    testenv::StoreLocker locker_;
};

TEST_P(StoreWaitTest, ProgressEndsAsTheStoreHadItPlusWhatWasEarnedMeanwhile)
{
    const WaitCase& c = GetParam();
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kCoin, c.saved.coin);
    store->setIntegerForKey(kMaxLevel, c.saved.maxLevel);
    store->setBoolForKey(kSound, c.saved.soundOn);
    store->setIntegerForKey("key_save_bullet0", 4);
    store->setIntegerForKey("key_save_health", 2);
    UserDefault::purgeForTests();
    std::string error;
    ASSERT_TRUE(locker_.hold(store->getFilePath(), &error)) << error;

    app_->startApp();
    EXPECT_EQ(app_->getCoin(), 0) << "nothing could be read";
    EXPECT_EQ(app_->getMaxLevel(), 1);
    EXPECT_NE(toastText().find("saved game cannot be reached"), std::string::npos) << "the player is told";
    c.whileLocked(app_);
    step(180); // asked again every second, in vain
    ASSERT_TRUE(locker_.release());
    c.afterRelease(app_);
    step(61);

    EXPECT_EQ(app_->getCoin(), c.expected.coin);
    EXPECT_EQ(app_->getMaxLevel(), c.expected.maxLevel);
    EXPECT_EQ(app_->soundIsPlay(), c.expected.soundOn);
    // What a later launch reads.
    UserDefault::purgeForTests();
    EXPECT_EQ(store->getIntegerForKey(kCoin, -1), c.expected.coin);
    EXPECT_EQ(store->getIntegerForKey(kMaxLevel, -1), c.expected.maxLevel);
    EXPECT_EQ(store->getBoolForKey(kSound, !c.expected.soundOn), c.expected.soundOn);
    EXPECT_EQ(store->getIntegerForKey("key_save_bullet0", -1), 4) << "an upgrade built on a default was saved";
    EXPECT_EQ(store->getIntegerForKey("key_save_health", -1), 2);
}

void earnAndWinMapOne(AppManager* app)
{
    app->addCoin(68);
    app->setLevel(1);
    app->completeLevel();
    // The upgrade screen's purchase: it reads level 1 (the default), and its transaction cannot start.
    {
        UserDefault::Transaction upgrade;
        app->addCoin(-50);
        app->setLVBullet(app->getLVBullet(0) + 1, 0);
        if (!upgrade.commit()) app->addCoin(50);
    }
    app->setBonusHealth(1);
}

void earnFive(AppManager* app) { app->addCoin(5); }
void winMapOne(AppManager* app)
{
    app->setLevel(1);
    app->completeLevel();
    app->addCoin(7);
}
void switchSoundOff(AppManager* app) { app->setSoundOn_Off(false); }
void switchSoundOffAndOn(AppManager* app)
{
    app->setSoundOn_Off(false);
    app->setSoundOn_Off(false);
}
void nothing(AppManager*) {}

INSTANTIATE_TEST_SUITE_P(Cases, StoreWaitTest,
    ::testing::Values(WaitCase{"a_saved_game_with_six_maps", {12345, 6, false}, earnAndWinMapOne, earnFive,
                          {12345 + 68 + 5, 6, false}},
        WaitCase{"the_highest_map_won", {40, 1, true}, winMapOne, nothing, {47, 2, true}},
        WaitCase{"the_sound_switched_off", {100, 3, true}, switchSoundOff, nothing, {100, 3, false}},
        WaitCase{"the_sound_switched_off_and_on", {100, 3, false}, switchSoundOffAndOn, nothing, {100, 3, true}}),
    [](const ::testing::TestParamInfo<WaitCase>& tc) { return std::string(tc.param.name); });

} // namespace

namespace {

// A money path that opens the store itself (its transaction) sees the kept coins written first, in the same
// transaction, before the game's next poll.
TEST_F(StoreWaitTest, AStoreOpenedByAnotherCallerIsSyncedBeforeTheFirstWrite)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kCoin, 12345);
    UserDefault::purgeForTests();
    std::string error;
    ASSERT_TRUE(locker_.hold(store->getFilePath(), &error)) << error;
    app_->startApp();
    app_->addCoin(68);
    ASSERT_TRUE(locker_.release());
    ASSERT_TRUE(store->isAvailable());
    EXPECT_FALSE(app_->isStoreSynced()) << "the game has not asked yet";
    {
        UserDefault::Transaction credit;
        app_->addCoin(500);
        ASSERT_TRUE(credit.commit());
    }
    EXPECT_TRUE(app_->isStoreSynced());
    EXPECT_EQ(app_->getCoin(), 12345 + 68 + 500);
    EXPECT_TRUE(app_->soundIsPlay()) << "no saved switch means on";
    UserDefault::purgeForTests();
    EXPECT_EQ(store->getIntegerForKey(kCoin, -1), 12345 + 68 + 500);
}

// The store answers again but refuses the write of what was kept: memory stays as the store has it, the game stays
// unsynced and asks again, and the kept progress is saved on top of the store's once writes work.
TEST_F(StoreWaitTest, ProgressKeptThroughAFailedSyncIsSavedAtALaterOne)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kCoin, 12345);
    store->setIntegerForKey(kMaxLevel, 6);
    UserDefault::purgeForTests();
    std::string error;
    ASSERT_TRUE(locker_.hold(store->getFilePath(), &error)) << error;
    app_->startApp();
    app_->addCoin(68);
    app_->setLevel(1);
    app_->completeLevel();
    ASSERT_TRUE(locker_.release());
    ASSERT_TRUE(testenv::refuseStoreWrites(store->getFilePath(), "%", &error)) << error;
    step(61);
    EXPECT_FALSE(app_->isStoreSynced());
    EXPECT_EQ(app_->getCoin(), 68) << "still what was earned: the store has none of it";
    EXPECT_EQ(app_->getMaxLevel(), 2);

    ASSERT_TRUE(testenv::healStoreWrites(store->getFilePath(), &error)) << error;
    step(61);
    EXPECT_TRUE(app_->isStoreSynced());
    EXPECT_EQ(app_->getCoin(), 12345 + 68);
    EXPECT_EQ(app_->getMaxLevel(), 6);
    UserDefault::purgeForTests();
    EXPECT_EQ(store->getIntegerForKey(kCoin, -1), 12345 + 68);
    EXPECT_EQ(store->getIntegerForKey(kMaxLevel, -1), 6);
}

// A run picks up coins all the time: the player is told once, not at every coin, and again after a while.
TEST_F(StoreWaitTest, TheToastIsNotRepeatedAtEveryWrite)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kCoin, 1);
    UserDefault::purgeForTests();
    std::string error;
    ASSERT_TRUE(locker_.hold(store->getFilePath(), &error)) << error;
    app_->startApp();
    ASSERT_TRUE(Toast::mIsShowing);
    for (int coin = 0; coin < 20; ++coin) app_->addCoin(1);
    app_->setLevel(1);
    app_->completeLevel();
    EXPECT_EQ(Toast::mListWait4Show.size(), 0u) << "the same news again at once";
    app_->setLVBullet(2, 0);
    app_->setLVBullet(3, 0);
    EXPECT_EQ(Toast::mListWait4Show.size(), 1u) << "a refused write is other news, told once";
    step(60 * 20);
    app_->addCoin(1);
    EXPECT_FALSE(Toast::mIsShowing) << "20 s later: still within the pause";
    step(60 * 11);
    app_->addCoin(1);
    EXPECT_TRUE(Toast::mIsShowing) << "told again after 30 s";
}

} // namespace
