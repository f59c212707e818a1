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
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "services/AdvHelper.h"

namespace {

const char* const kScriptClass = "com/games/desktop/Script";

/// The JVM of the launcher's scripted runs, started once for the program: the desktop Java side answers on the
/// calling thread at once, and a script's held video answer when its line comes.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        engine::JavaVMHost::Config config;
        config.classPath = {RUNGUN_DESKTOP_JAR};
        config.options = {"-Xrs", "-Drungun.script.default.thread=caller", "-Drungun.script.default.delayMs=0"};
        ASSERT_TRUE(engine::JavaVMHost::start(config));
        const std::string library =
            engine::JavaVMHost::libraryPathOf(reinterpret_cast<const void*>(&AdvHelper::resetForTests));
        ASSERT_FALSE(library.empty());
        ASSERT_TRUE(engine::JavaVMHost::loadNativeLibrary(library));
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

/// What a new process holds of the ads bridge and the Java side's answers: nothing yet. The remote config lists
/// no other games, so no promotion picture is asked of a host this machine cannot reach (nothing of a map run
/// depends on them, and the lookups would hold each relaunch for seconds).
void freshProcess()
{
    AdvHelper::resetForTests();
    engine::JniHelper::callStaticVoidMethod(kScriptClass, "reset", "()V");
    engine::JniHelper::callStaticVoidMethod(kScriptClass, "set", "(Ljava/lang/String;Ljava/lang/String;)V",
                                            std::string("FIRDatabaseHelper.config.linkMoreGame"), std::string(""));
}

} // namespace

void MapRunTest::SetUp()
{
    gl_ = testenv::sharedGLView("maps");
    ASSERT_NE(gl_, nullptr) << "no headless GL context";
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    files_.enter();
    freshProcess();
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
    freshProcess();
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
