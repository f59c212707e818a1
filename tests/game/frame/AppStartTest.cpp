/*
 * Runs the whole launch once per language: the hook, the delegate's launch call, then one trip to
 * the background and back. SetUp clears the process-wide singletons and points the search path,
 * the store folder and the device language at test values before anything is launched. The test
 * then reads the outcome from the view, the director, AppManager and Res, which all share that one
 * launch. TearDown resets the singletons again and puts the saved paths back.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "frame/AppDelegate.h"
#include "frame/AppInitHook.h"
#include "frame/AppManager.h"
#include "frame/PlayerModel.h"
#include "res/Res.h"

namespace {

// `language` is the device override, the end of the temp folder's name and the test's name, so it
// must be unique and made of letters, digits or underscores.
struct LaunchCase {
    const char* language;
    bool vietnamese;
};

/// The launch as the start-up glue runs it: the hook, then the delegate with no view of the launcher's own.
class AppStartTest : public ::testing::TestWithParam<LaunchCase> {
protected:
    void SetUp() override
    {
        // The director is reset before AppManager is destroyed, because after a launch AppManager
        // is the scene the director runs.
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        savedWritable_ = files->getWritablePath();
        files->setSearchPaths({testenv::binaryDir() + "assets/"});
        files->setWritablePath(testenv::makeTempDir(std::string("AppStartTest_") + GetParam().language));
        // Purged only after the writable path has changed, so that the store opened next belongs
        // to the new folder.
        engine::UserDefault::purgeForTests();
        engine::Device::setLanguageCodeOverride(GetParam().language);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::UserDefault::purgeForTests();
        engine::Device::setLanguageCodeOverride("");
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        engine::FileUtils::getInstance()->setWritablePath(savedWritable_);
    }

    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};

TEST_P(AppStartTest, HookAndLaunchSetUpTheViewTheSceneAndTheState)
{
    // Must exist before the hook is called, or the hook's log line would be missed.
    engine::LogCapture capture;
    rungun_app_init(nullptr, nullptr);
    AppDelegate* delegate = AppDelegate::getInstance();
    ASSERT_NE(delegate, nullptr);
    bool hookLogged = false;
    for (const engine::LogCapture::Line& line : capture.lines()) {
        // One matching line is enough: `|=` keeps an earlier hit while later lines do not match.
        hookLogged |= line.tag == "main" && line.message == "rungun_app_init" && line.level == engine::LogLevel::Debug;
    }
    EXPECT_TRUE(hookLogged);
    rungun_app_init(nullptr, nullptr);
    EXPECT_EQ(AppDelegate::getInstance(), delegate) << "one delegate per process";

    ASSERT_TRUE(delegate->applicationDidFinishLaunching());

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize().width, 1000.f);
    EXPECT_EQ(view->getFrameSize().height, 720.f);
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 0.6f);
    EXPECT_EQ(view->getDesignResolutionSize().width, 1200.f);
    EXPECT_EQ(view->getDesignResolutionSize().height, 720.f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());

    AppManager* app = AppManager::getInstance();
    EXPECT_EQ(director->getRunningScene(), app);
    ASSERT_NE(app->getPhysicsWorld(), nullptr);
    EXPECT_EQ(app->getPhysicsWorld()->getGravity().y, -1000.f);
    // Frame size over design size on each axis: 1000 / 1200 is about 0.833 and 720 / 720 is 1, so
    // only the width is squeezed.
    EXPECT_FLOAT_EQ(app->getScaleView().width, 1000.f / 1200.f);
    EXPECT_FLOAT_EQ(app->getScaleView().height, 1.f);
    EXPECT_EQ(AppManager::mIsVn, GetParam().vietnamese);
    EXPECT_EQ(Res::getInstance()->getLanguage(), GetParam().vietnamese ? 1 : 0);
    EXPECT_EQ(app->getLevel(), 1);
    EXPECT_EQ(app->getCoinReborn(), 300);
    EXPECT_EQ(app->getTimesWatchVideo(), 2);
    EXPECT_EQ(app->getTimesFreeCoin(), 5);
    EXPECT_EQ(app->getPlayer()->mLevel, 1);

    // Opened here so that going to the background has a keyboard to close.
    view->setIMEKeyboardState(true);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A fresh write, so the file checks below look at a store that had something to save.
    store->setIntegerForKey("background_probe", 5);
    delegate->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // The store's log was moved into the main file and the last-good backup refreshed.
    std::error_code ec;
    // With an error code the call does not throw on failure but returns the largest value, so a
    // missing log fails this check just as a non-empty one does.
    EXPECT_EQ(std::filesystem::file_size(store->getFilePath() + "-wal", ec), 0u);
    EXPECT_TRUE(std::filesystem::is_regular_file(store->getBackupPath()));
    EXPECT_FALSE(view->isIMEKeyboardOpen());
    const unsigned long updates = app->getUpdateCount();
    director->mainLoop(1.f / 60.f);
    EXPECT_EQ(app->getUpdateCount(), updates) << "no frames in the background";
    delegate->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop(1.f / 60.f);
    EXPECT_EQ(app->getUpdateCount(), updates + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, AppStartTest,
                         ::testing::Values(LaunchCase{"en", false}, LaunchCase{"vi", true}),
                         [](const ::testing::TestParamInfo<LaunchCase>& param) { return param.param.language; });

} // namespace
