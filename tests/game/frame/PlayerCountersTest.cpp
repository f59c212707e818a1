/*
 * Checks the counters AppManager keeps for the player. Bonus health lives in UserDefault and is
 * read from there on each call, with the result held between 0 and 3. The free-coin videos start
 * at 5 and only go down, by a plain update or by a take that reports whether one was left.
 */
#include <gtest/gtest.h>

#include "FrameTestEnv.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"

namespace {

using PlayerCountersTest = FrameTest;

TEST_F(PlayerCountersTest, BonusHealthReadsAndWritesTheStoreEachTime)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    app_->setBonusHealth(3);
    // The default of -1 differs from the value written, so a missing key would show.
    EXPECT_EQ(store->getIntegerForKey("key_save_health", -1), 3);
    store->setIntegerForKey("key_save_health", 2); // written elsewhere: the next read sees it
    EXPECT_EQ(app_->getBonusHealth(), 2);
    store->deleteValueForKey("key_save_health");
    EXPECT_EQ(app_->getBonusHealth(), 0);
}

TEST_F(PlayerCountersTest, BonusHealthFromADamagedStoreStaysWithinWhatTheUpgradeScreenWrites)
{
    struct Case {
        int stored;
        int read;
    };
    // Values above 3 read as 3 and negative ones as 0. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {{0, 0}, {3, 3}, {4, 3}, {7, 3}, {2147483647, 3}, {-1, 0}, {-3, 0}, {-2147483647 - 1, 0}};
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->setIntegerForKey("key_save_health", c.stored);
        EXPECT_EQ(app_->getBonusHealth(), c.read);
        EXPECT_EQ(store->getIntegerForKey("key_save_health", 0), c.stored) << "reading does not rewrite the store";
    }
}

TEST_F(PlayerCountersTest, FreeCoinVideosCountDownToZeroAfterTheFifth)
{
    ASSERT_EQ(app_->getTimesFreeCoin(), 5);
    const int watchVideo = app_->getTimesWatchVideo();
    for (int left = 4; left >= 0; --left) {
        app_->updateTimesFreeCoin();
        EXPECT_EQ(app_->getTimesFreeCoin(), left);
    }
    // The two video counters must be independent.
    EXPECT_EQ(app_->getTimesWatchVideo(), watchVideo) << "the other counter moved";
}

// The one rule of the shop's and the free-coin dialog's payouts: a video pays only while the launch has one left.
TEST_F(PlayerCountersTest, AFreeCoinVideoIsTakenOnlyWhileOneIsLeft)
{
    for (int left = 4; left >= 0; --left) {
        EXPECT_TRUE(app_->takeFreeCoinVideo());
        EXPECT_EQ(app_->getTimesFreeCoin(), left);
    }
    // Two refused takes, to show that a refusal leaves the counter at 0 each time.
    for (int more = 0; more < 2; ++more) {
        EXPECT_FALSE(app_->takeFreeCoinVideo());
        EXPECT_EQ(app_->getTimesFreeCoin(), 0) << "never below none";
    }
}

} // namespace
