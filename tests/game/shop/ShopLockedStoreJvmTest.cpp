// The shop's answers while another process holds the saved store locked past the start-up wait, then lets it go.
// The desktop store forgets an answer once the game took it, so nothing of it may depend on the store taking writes
// at that moment.
#include <string>

#include "ShopRunTest.h"
#include "StoreLocker.h"
#include "engine/data/UserDefault.h"
#include "screens/ShopPurchase.h"
#include "services/IAHelper.h"

using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

using engine::UserDefault;

constexpr const char* kPackOne = "com.vornix.drovak.package1";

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
