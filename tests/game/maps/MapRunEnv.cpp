#include "MapRunEnv.h"

#include <cstdlib>

#include "SharedGLView.h"
#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"

void MapRunTest::SetUp()
{
    gl_ = testenv::sharedGLView("maps");
    ASSERT_NE(gl_, nullptr) << "no headless GL context";
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    files_.enter();
    engine::Device::setLanguageCodeOverride("en");
}

void MapRunTest::TearDown()
{
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::Device::setLanguageCodeOverride("");
    files_.leave();
}

void MapRunTest::launch(int unlockTo)
{
    gl_->makeCurrent();
    input_ = engine::GLView::create("maps-input");
    input_->setFrameSize(1200.f, 720.f);
    engine::Director::getInstance()->setOpenGLView(input_);
    AppDelegate::createInstance();
    ASSERT_TRUE(AppDelegate::getInstance()->applicationDidFinishLaunching());
    AppManager* app = AppManager::getInstance();
    for (int map = 1; map < unlockTo; ++map) {
        app->setLevel(map);
        app->completeLevel();
    }
}

void MapRunTest::relaunch(int unlockTo)
{
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::UserDefault::purgeForTests();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    engine::FileUtils::getInstance()->setWritablePath(testenv::makeTempDir(std::string(info->name()) + "_again"));
    launch(unlockTo);
}

harness::InputScript MapRunTest::script(const std::string& name)
{
    std::string error;
    // RUNGUN_MAP_SCRIPT replaces the script, to try a new one without a rebuild.
    const char* replacement = std::getenv("RUNGUN_MAP_SCRIPT");
    const std::string path = replacement ? replacement : testenv::sourceDir() + "tests/game/maps/" + name;
    std::optional<harness::InputScript> loaded = harness::InputScript::load(path, &error);
    EXPECT_TRUE(loaded.has_value()) << error;
    return loaded ? *loaded : harness::InputScript{};
}

harness::RunReport MapRunTest::runMap(const harness::RunConfig& config, const harness::InputScript& input)
{
    return harness::ScriptedRun::runHeadless(config, input, 600);
}
