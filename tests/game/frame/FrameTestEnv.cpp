/*
 * Implements the recording screen and the fixture that the frame tests share. LogScreen passes
 * each lifecycle call to BaseScreen and writes it to the test's log, so the order of calls can be
 * compared as a list. FrameTest resets the singletons, gives each test its own store folder, puts
 * an input-only view into the director and runs AppManager as the scene. Its helpers then drive
 * frames, keys and taps through the director and the view, with no real window or waiting.
 */
#include "FrameTestEnv.h"

#include <new>

#include "TestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "frame/AppManager.h"

LogScreen* LogScreen::create(const std::string& name, std::vector<std::string>* log, int* destroyed)
{
    // A failed allocation gives null, which is returned as it is. Otherwise the screen is
    // autoreleased and must be retained by the stack before the frame ends.
    LogScreen* screen = new (std::nothrow) LogScreen(name, log, destroyed);
    if (screen) screen->autorelease();
    return screen;
}

LogScreen::LogScreen(const std::string& name, std::vector<std::string>* log, int* destroyed)
    : mName(name), mLog(log), mDestroyed(destroyed)
{
}

LogScreen::~LogScreen()
{
    if (mDestroyed) ++*mDestroyed;
}

void LogScreen::onUpdate(float dt)
{
    BaseScreen::onUpdate(dt);
    ++mUpdates;
    mLastDt = dt;
}

void LogScreen::onCreate()
{
    BaseScreen::onCreate();
    note("onCreate");
}

BaseLayer* LogScreen::createLayer()
{
    // Noted before the base call, so anything logged from inside it would follow this entry.
    note("createLayer");
    return BaseScreen::createLayer();
}

void LogScreen::onCreateLayer(BaseLayer* layer)
{
    note("onCreateLayer");
    // Each layer gets a new menu and owns it as a child; `mMenu` only points at it.
    mMenu = engine::Menu::create();
    layer->addChild(mMenu);
}

void LogScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    note("onLayerCreated");
}

void LogScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    note("onDesTroyLayer");
    // The menu goes with its layer, so getMenu() answers null until the next layer is built.
    mMenu = nullptr;
}

void LogScreen::onDestroy()
{
    BaseScreen::onDestroy();
    note("onDestroy");
}

std::string FrameTest::assetsDir() { return testenv::binaryDir() + "assets/"; }

void FrameTest::SetUp()
{
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    savedWritable_ = files->getWritablePath();
    files->setSearchPaths({assetsDir()});
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in both names, which would nest folders. "Keys/BackKeyTest"
    // becomes "Keys_BackKeyTest".
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    writable_ = testenv::makeTempDir(name);
    files->setWritablePath(writable_);
    engine::UserDefault::purgeForTests();
    engine::Device::setLanguageCodeOverride("en");
    engine::AudioRecorder::clear();

    // The view has its sizes and is in the director before AppManager is first created here and
    // run. Frame and design size are equal, so the scale is 1 on both axes.
    view_ = engine::GLView::create("frame");
    view_->setFrameSize(1200.f, 720.f);
    view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view_);
    app_ = AppManager::getInstance();
    director->runWithScene(app_);
}

void FrameTest::TearDown()
{
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    // The manager has just been destroyed, so the pointer must not be used any more.
    app_ = nullptr;
    engine::UserDefault::purgeForTests();
    engine::AudioRecorder::setEnabled(false);
    engine::AudioRecorder::clear();
    engine::Device::setLanguageCodeOverride("");
    engine::Clock::setSource(nullptr);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths(savedPaths_);
    files->setWritablePath(savedWritable_);
}

void FrameTest::step(int frames)
{
    // The time step is passed in, so tests do not depend on how fast they run.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

void FrameTest::pressKey(engine::EventKeyboard::KeyCode code)
{
    view_->handleKey(code, true);
    view_->handleKey(code, false);
}

void FrameTest::tap(float x, float y)
{
    // Begin and end carry the same id, which makes them one touch.
    const intptr_t ids[] = {1};
    const float xs[] = {x};
    // A design height of 100 becomes 720 - 100 = 620 in the frame.
    const float ys[] = {720.f - y}; // frame pixels run downwards
    view_->handleTouchesBegin(1, ids, xs, ys);
    view_->handleTouchesEnd(1, ids, xs, ys);
}

int FrameTest::overlayCount() const
{
    int count = 0;
    // Looks at direct children of the scene only; more than 1 means the overlay was added twice.
    for (engine::Node* child : app_->getChildren()) {
        if (child->getTag() == ApplicationManager::kTagDimOverlay) ++count;
    }
    return count;
}

size_t FrameTest::listenerCount(const char* listenerId) const
{
    return engine::Director::getInstance()->getEventDispatcher()->getListenerCount(listenerId);
}
