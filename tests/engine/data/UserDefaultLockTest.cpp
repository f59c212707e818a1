#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "StoreLocker.h"
#include "UserDefaultFixture.h"
#include "engine/base/LogCapture.h"

using engine::UserDefault;

namespace {

// Waits of 4 x 100 ms in place of the shipped 4 x 5 s, so a lock can outlast them quickly.
constexpr int kWaits = 4;
// Logged after each wait of an open that waits: "... waiting again (n of 4)". The one quick attempt of
// isAvailable() on a store found locked ends "(1 of 1)" and does not wait.
const std::string kWaitedLine = "waiting again";
const std::string kOfAllWaits = "of " + std::to_string(kWaits) + ")";

class UserDefaultLockTest : public UserDefaultTest {
protected:
    void SetUp() override
    {
        UserDefaultTest::SetUp();
        UserDefault::setBusyWaitForTests(100, kWaits);
        _ud->setIntegerForKey("key_save_coin", 12345);
        _ud->setIntegerForKey("key_save_maxlevel", 6);
        UserDefault::purgeForTests();
    }
    void TearDown() override
    {
        _locker.release();
        UserDefault::setBusyWaitForTests(0, 0);
        UserDefaultTest::TearDown();
    }

    void lock()
    {
        std::string error;
        ASSERT_TRUE(_locker.hold(_ud->getFilePath(), &error)) << error;
    }

    testenv::StoreLocker _locker;
};

TEST_F(UserDefaultLockTest, PastTheWaitTheStoreAnswersAtOnceAndComesBackOnlyWhenAskedFor)
{
    ASSERT_NO_FATAL_FAILURE(lock());
    engine::LogCapture log;
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), -1) << "the store cannot be read through the lock";
    // Each wait that runs out says so: the whole start-up wait is waited, once.
    EXPECT_EQ(log.count(kWaitedLine), kWaits);
    EXPECT_EQ(log.count(kOfAllWaits), kWaits);
    EXPECT_TRUE(log.contains("stays locked by another connection"));
    EXPECT_FALSE(_ud->isAvailable());
    EXPECT_FALSE(_ud->isOpen());

    // Past the wait nothing waits again: a frame of the game is not held up by each call. Every wait of the store
    // (an open, a lone write, a transaction's start) is logged: "waiting again" or "retrying".
    EXPECT_EQ(_ud->getIntegerForKey("key_save_maxlevel", 1), 1);
    _ud->setIntegerForKey("key_save_coin", 68);
    EXPECT_FALSE(_ud->beginTransaction());
    _ud->setIntegerForKey("key_save_maxlevel", 2);
    EXPECT_FALSE(_ud->commitTransaction());
    EXPECT_FALSE(_ud->isAvailable());
    EXPECT_EQ(log.count(kOfAllWaits), kWaits) << "no open waited again";
    EXPECT_FALSE(log.contains("waiting again to start a transaction"));
    EXPECT_FALSE(log.contains("retrying"));
    EXPECT_TRUE(log.contains("key 'key_save_coin' not saved"));
    EXPECT_EQ(log.count("stays locked"), 1) << "the retries are quiet";

    ASSERT_TRUE(_locker.release());
    // Free now, but the store comes back only through isAvailable(): a value read as a default before the
    // lock went cannot be written back by the same caller after it.
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), -1);
    EXPECT_FALSE(_ud->isOpen());
    ASSERT_TRUE(_ud->isAvailable());
    EXPECT_TRUE(_ud->isOpen());
    EXPECT_TRUE(log.contains("is free again"));
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), 12345) << "nothing was written while locked";
    EXPECT_EQ(_ud->getIntegerForKey("key_save_maxlevel", -1), 6);
    _ud->setIntegerForKey("key_save_coin", 12345 + 68);
    UserDefault::purgeForTests();
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), 12345 + 68);
    EXPECT_FALSE(log.contains("moved unusable"));
}

TEST_F(UserDefaultLockTest, ALockReleasedWithinTheWaitIsWaitedFor)
{
    ASSERT_NO_FATAL_FAILURE(lock());
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        _locker.release();
    });
    engine::LogCapture log;
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), 12345);
    release.join();
    EXPECT_TRUE(log.contains("is locked by another connection; waiting again"));
    EXPECT_FALSE(log.contains("stays locked"));
    EXPECT_TRUE(_ud->isOpen());
}

} // namespace
