/*
 * Gives each play test a fresh scene on one shared GL view and drives it by hand, frame by frame.
 * The view is made once per process; SetUp resets the director, the scene and the global settings
 * around it, and TearDown puts back the paths that were saved. A test calls startRun, which needs
 * app_ from SetUp, and then toPlay, which needs play_ from startRun; both advance through step.
 * Touches pass through one private function that notes held fingers in down_, so that none stays
 * pressed in the view for the next test.
 */
#include "PlayTestEnv.h"

#include <new>

#include "TestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "res/Res.h"

engine::GLViewEGL* PlayTest::view_ = nullptr;

PlayScreenProbe* PlayScreenProbe::create()
{
    // The nothrow form gives null when memory runs out, so autorelease is called on a real object
    // only.
    auto* screen = new (std::nothrow) PlayScreenProbe();
    if (screen) screen->autorelease();
    return screen;
}

void PlayScreenProbe::addStreamed(engine::Node* node)
{
    // The node has to be in both places: the layer holds it in the world, and the list is where
    // the streaming looks for nodes to remove.
    mLayerGame->addChild(node);
    mListNode.push_back(node);
}

std::string PlayTest::fixturesDir() { return testenv::sourceDir() + "tests/game/play/fixtures/"; }

void PlayTest::SetUpTestSuite()
{
    if (view_) return;
    view_ = engine::GLViewEGL::create("play", 1200, 720);
    if (view_) view_->retain(); // kept for the program: a GL context cannot be made twice per process
}

void PlayTest::SetUp()
{
    ASSERT_NE(view_, nullptr) << "no headless GL context";
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    savedWritable_ = files->getWritablePath();
    // The fixtures come first, so a level file there wins over an asset of the same name.
    files->setSearchPaths({fixturesDir(), testenv::binaryDir() + "assets/"});
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have slashes in their names, as in "HighestMap/SelectMapLocks", which
    // would read as folders in the path.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    files->setWritablePath(testenv::makeTempDir(name));
    engine::UserDefault::purgeForTests();
    engine::Device::setLanguageCodeOverride("en");
    engine::AudioRecorder::setEnabled(true);
    engine::AudioRecorder::clear();
    engine::Random::seed(7);

    setFrameSize(1200.f, 720.f);
    director->setOpenGLView(view_);
    Res::initRes(0);
    app_ = AppManager::getInstance();
    director->runWithScene(app_);
}

void PlayTest::TearDown()
{
    // Works on a copy, because touchEnd erases from down_ and would break a loop over the set
    // itself.
    const std::set<int> down = down_;
    for (int id : down) touchEnd(id, engine::Vec2());
    view_->clearKeyTouchBindings();
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    app_ = nullptr;
    play_ = nullptr;
    engine::UserDefault::purgeForTests();
    engine::AudioRecorder::setEnabled(false);
    engine::AudioRecorder::clear();
    engine::Device::setLanguageCodeOverride("");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths(savedPaths_);
    files->setWritablePath(savedWritable_);
    setFrameSize(1200.f, 720.f);
}

void PlayTest::setFrameSize(float width, float height)
{
    view_->setFrameSize(width, height);
    // EXACT_FIT stretches each axis by itself: a 2400 x 720 frame gives a scale of 2 across and 1
    // up.
    view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
}

void PlayTest::step(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

PlayScreenProbe* PlayTest::startRun(int level)
{
    app_->setLevel(level);
    play_ = PlayScreenProbe::create();
    app_->switchScreen(play_);
    step(1);
    return play_;
}

void PlayTest::toPlay()
{
    // Bounded, so a run that never reaches play ends the loop and is left to the caller's checks.
    for (int i = 0; i < PlayScreen::kReadyUpdates && play_->getStateGame() != STATE_PLAY; ++i) step(1);
}

void PlayTest::touch(int phase, int id, const engine::Vec2& at)
{
    const intptr_t ids[] = {id};
    const float xs[] = {at.x * view_->getScaleX()};
    // The view takes frame pixels with y down: in a 720 high frame at scale 1, design y 580
    // becomes 140.
    const float ys[] = {view_->getFrameSize().height - at.y * view_->getScaleY()};
    if (phase == 0) {
        down_.insert(id);
        view_->handleTouchesBegin(1, ids, xs, ys);
    } else if (phase == 1) {
        down_.erase(id);
        view_->handleTouchesEnd(1, ids, xs, ys);
    } else {
        down_.erase(id);
        view_->handleTouchesCancel(1, ids, xs, ys);
    }
}

void PlayTest::touchBegin(int id, const engine::Vec2& at) { touch(0, id, at); }
void PlayTest::touchEnd(int id, const engine::Vec2& at) { touch(1, id, at); }
void PlayTest::touchCancel(int id, const engine::Vec2& at) { touch(2, id, at); }

void PlayTest::tap(const engine::Vec2& at)
{
    // Id 99 keeps the tap apart from the low ids that the tests use for held fingers.
    touchBegin(99, at);
    touchEnd(99, at);
}

void PlayTest::setPhysicsSpeed(float speed) { app_->getPhysicsWorld()->setSpeed(speed); }
