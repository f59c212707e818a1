// A player wins map 1 while another process holds the saved store locked past the start-up wait; the lock goes
// after the win. The launch is the launcher's (the delegate, no JVM), headless, frames not drawn.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "FileSandbox.h"
#include "ScriptedRun.h"
#include "SharedGLView.h"
#include "StoreLocker.h"
#include "TestEnv.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "frame/Toast.h"

namespace {

using engine::UserDefault;

// Fixture for a launch against a store that is locked elsewhere. Toast's waiting list and flag are
// static, so they outlive a test and are reset on both sides of it.
class LockedStoreRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_ = testenv::sharedGLView("store-lock");
        ASSERT_NE(gl_, nullptr) << "no headless GL context";
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        files_.enter();
        engine::Device::setLanguageCodeOverride("en");
        Toast::mListWait4Show.clear();
        Toast::mIsShowing = false;
        // 4 waits of 100 ms in place of the shipped 4 x 5 s.
        UserDefault::setBusyWaitForTests(100, 4);
    }
    void TearDown() override
    {
        // Needed when an assertion ended the test with the lock still held; after a full run the
        // lock has already been released in the test body.
        locker_.release();
        UserDefault::setBusyWaitForTests(0, 0);
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::Device::setLanguageCodeOverride("");
        files_.leave();
        Toast::mListWait4Show.clear();
        Toast::mIsShowing = false;
    }

    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because an ASSERT inside a helper ends only
    // the helper and the test would run on without a game.
    void launch()
    {
        gl_->makeCurrent();
        engine::GLView* input = engine::GLView::create("store-lock-input");
        input->setFrameSize(1200.f, 720.f);
        engine::Director::getInstance()->setOpenGLView(input);
        AppDelegate::createInstance();
        ASSERT_TRUE(AppDelegate::getInstance()->applicationDidFinishLaunching());
    }

    testenv::FileSandbox files_;
    engine::GLViewEGL* gl_ = nullptr;
    testenv::StoreLocker locker_;
};

// The launch cannot read the saved 12345 coins and level 6, so it plays from level 1. After the
// release, coins must add up while the level keeps the higher value: a run earning 80 coins ends
// at 12425 and level 6.
TEST_F(LockedStoreRunTest, AWinWhileTheStoreIsLockedEndsOnTopOfTheSavedProgress)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("key_save_coin", 12345);
    store->setIntegerForKey("key_save_maxlevel", 6);
    // The store pointer is used again after this, so a purge must leave the instance itself valid.
    UserDefault::purgeForTests();
    std::string error;
    // The lock must be in place before launch(), whose start-up wait then runs out after 4 x 100
    // ms.
    ASSERT_TRUE(locker_.hold(store->getFilePath(), &error)) << error;

    ASSERT_NO_FATAL_FAILURE(launch());
    AppManager* app = AppManager::getInstance();
    ASSERT_EQ(app->getMaxLevel(), 1) << "the lock outlasted the start-up wait";
    // Taken after the launch, so the difference below counts just what the run earned.
    const int before = app->getCoin();

    std::string scriptError;
    const std::optional<harness::InputScript> script =
        harness::InputScript::load(testenv::sourceDir() + "tests/game/maps/map1.script", &scriptError);
    ASSERT_TRUE(script.has_value()) << scriptError;
    harness::RunConfig config;
    config.map = 1;
    config.seed = 11; // the seed map1.script was made with
    // 14400 frames, four minutes of play at 60 frames a second.
    config.maxFrames = 60 * 60 * 4;
    const harness::RunReport report = harness::ScriptedRun::runHeadless(config, *script);
    ASSERT_EQ(report.endState, "won") << report.toText();
    const int earned = app->getCoin() - before;
    EXPECT_GT(earned, 0) << "the run picked up coins";

    ASSERT_TRUE(locker_.release());
    engine::Director* director = engine::Director::getInstance();
    // Two seconds of game time in which the game can reach the freed store and merge its progress.
    for (int frame = 0; frame < 120; ++frame) director->mainLoop(1.f / 60.f);

    EXPECT_EQ(app->getCoin(), 12345 + earned);
    EXPECT_EQ(app->getMaxLevel(), 6) << "maps 3 to 6 stay unlocked";
    // What the next launch reads.
    UserDefault::purgeForTests();
    // The default of -1 makes a missing key fail the check.
    EXPECT_EQ(store->getIntegerForKey("key_save_coin", -1), 12345 + earned);
    EXPECT_EQ(store->getIntegerForKey("key_save_maxlevel", -1), 6);
}

} // namespace
