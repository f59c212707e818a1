/*
 * These tests call the director's mainLoop() with a fixed time step and check what happens in a
 * frame and in which order, how pausing, stopping and ending differ, and what a reset restores.
 * The later ones check how a GLView turns frame pixels into design coordinates, rejects bad sizes
 * and is made by a factory. The director is a singleton shared by all of them, so the fixtures
 * reset it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// An input-only view that counts the director's calls into it.
class CountingView : public GLView {
public:
    // The constructor is private, so views come only from here. They are autoreleased: one that
    // nobody retains goes when the pool is drained.
    static CountingView* create()
    {
        auto* view = new CountingView();
        view->autorelease();
        return view;
    }
    // Only counts and does not call the base class, as does pollEvents().
    void end() override { ++ends; }
    void pollEvents() override { ++polls; }
    int ends = 0;
    int polls = 0;

private:
    CountingView() : GLView("counting") {}
};

// Writes to the log from its destructor, which makes the moment the pool frees it visible. The log
// must outlive the object.
struct Dying : Ref {
    explicit Dying(Log* l) : log(l) {}
    ~Dying() override { log->push_back("drained"); }
    Log* log;
};

class DirectorTest : public ::testing::Test {
protected:
    // Leaves a running scene with one child node, so schedules and actions put on the node are
    // live from the first step.
    void SetUp() override
    {
        director = Director::getInstance();
        director->resetForTests();
        scene = Scene::create();
        director->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { director->resetForTests(); }
    // Runs frames of a simulated 1/60 s without waiting, so results do not depend on real time.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) director->mainLoop(1.f / 60.f);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    Node* node = nullptr;
    Log log;
};

// The callbacks are registered as schedule, action, queue, while the expected order is queue,
// action, schedule. The order therefore comes from the frame and not from registration.
TEST_F(DirectorTest, FrameRunsQueueThenActionsThenSchedulesThenDrainsThePool)
{
    node->schedule([&](float) {
        log.push_back("schedule");
        (new Dying(&log))->autorelease();
    }, 0.f, "s");
    // An instant action repeated forever must still run just once per frame, or the log would hold
    // more than one "action".
    node->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("action"); })));
    director->getScheduler()->runOnMainThread([&] { log.push_back("queue"); });
    // Drops anything logged while setting up, so only the single frame below counts.
    log.clear();
    step();
    EXPECT_EQ(log, (Log{"queue", "action", "schedule", "drained"}));
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.f / 60.f);
}

TEST_F(DirectorTest, PauseStopsSchedulesAndActionsButNotTheQueueOrInput)
{
    int ticks = 0;
    int queued = 0;
    int keys = 0;
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
    // 60 units in 1 s is 1 unit per frame at 1/60 s, which gives the 10 expected after the ten
    // resumed frames.
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, node);
    CountingView* view = CountingView::create();
    director->setOpenGLView(view);

    director->pause();
    director->getScheduler()->runOnMainThread([&] { ++queued; });
    // The false makes this a key release, the event that the listener above counts.
    view->handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
    step(10);
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(director->getTotalFrames(), 10u) << "frames still run while paused";

    director->resume();
    step(10);
    // Ten and not twenty: the frames spent paused are not made up for after resuming.
    EXPECT_EQ(ticks, 10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
}

// Unlike a pause, a stopped loop does not count frames or run the main thread queue, so five calls
// to mainLoop() change nothing.
TEST_F(DirectorTest, StoppedFrameLoopRunsNothingUntilStartedAndIsNotPause)
{
    int ticks = 0;
    int queued = 0;
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
    director->stopAnimation();
    director->getScheduler()->runOnMainThread([&] { ++queued; });
    step(5);
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(queued, 0) << "posted work waits for the foreground";
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    // One frame delivers the held-back post and a single tick. The five skipped calls are not
    // replayed.
    step(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(queued, 1);
}

// end() is called from a schedule in frame 3. The node is still running straight after it, and the
// scene exits only once that frame is finished.
TEST_F(DirectorTest, EndRequestedInAFrameTakesEffectAtItsEndAndStopsTheHeadlessLoop)
{
    CountingView* view = CountingView::create();
    director->setOpenGLView(view);
    int frames = 0;
    node->schedule([&](float) {
        if (++frames == 3) {
            director->end();
            log.push_back(node->isRunning() ? "running after end()" : "stopped");
        }
    }, 0.f, "count");
    scene->setOnExitCallback([this] { log.push_back("scene exit"); });

    HeadlessLoop loop(1.f / 60.f);
    // 100 is just the upper limit. The loop returns the number of frames it ran, here 3, because
    // the director ended.
    EXPECT_EQ(loop.run(100), 3u);
    EXPECT_EQ(log, (Log{"running after end()", "scene exit"}));
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(view->ends, 1);
    // One poll per frame, including the frame in which the end was requested.
    EXPECT_EQ(view->polls, 3);
    step(5);
    EXPECT_EQ(frames, 3) << "an ended director runs no more frames";
}

// Moves the settings away from their defaults, so the checks after the reset cannot pass by
// chance: 1/30 has to go back to 1/60.
TEST_F(DirectorTest, AnimationIntervalAndFlagsResetBetweenTests)
{
    director->setAnimationInterval(1.0 / 30.0);
    director->setAnimationInterval(0.0); // ignored
    director->setDisplayStats(true);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);
    EXPECT_TRUE(director->isDisplayStats());
    director->pause();
    director->resetForTests();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

// One row of input and expected output. The scales are the frame size divided by the 1200 x 720
// design, and the framebuffer is the frame size times the zoom. For desktopZoomed that is
// 1000/1200 and 720/720, and 1000 * 0.6 = 600 by 720 * 0.6 = 432.
struct ViewCase {
    const char* name;
    Size frame;
    float zoom;
    float scaleX;
    float scaleY;
    int framebufferWidth;
    int framebufferHeight;
};

// Exact fit: each axis scaled on its own, independent of the zoom (which only sizes the window).
const ViewCase kViews[] = {
    {"desktopZoomed", {1000, 720}, 0.6f, 1000.f / 1200.f, 1.f, 600, 432},
    {"phoneWide", {1920, 1080}, 1.f, 1.6f, 1.5f, 1920, 1080},
    {"designSized", {1200, 720}, 2.f, 1.f, 1.f, 2400, 1440},
};

class DesignResolutionTest : public ::testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }
};

// For phoneWide the middle of the frame is (960, 540). 960 / 1.6 = 600, and 540 / 1.5 = 360, which
// flipping y leaves at 720 - 360 = 360.
TEST_P(DesignResolutionTest, ExactFitScalesEachAxisAndMapsFramePixelsToDesign)
{
    const ViewCase& c = GetParam();
    GLView* view = GLView::create("");
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setFrameZoomFactor(c.zoom);
    view->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);

    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
    // The design size is reported whatever the frame size is, as exact fit stretches it over the
    // whole frame and leaves no hidden border.
    EXPECT_EQ(director->getWinSize(), Size(1200, 720));
    EXPECT_EQ(director->getVisibleSize(), Size(1200, 720));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2());
    int width = 0;
    int height = 0;
    view->getFramebufferSize(&width, &height);
    EXPECT_EQ(width, c.framebufferWidth);
    EXPECT_EQ(height, c.framebufferHeight);

    // Frame pixels have y down: the frame's top-left corner is the design space's upper-left.
    const Vec2 topLeft = view->convertFrameToDesign(Vec2(0, 0));
    const Vec2 bottomRight = view->convertFrameToDesign(Vec2(c.frame.width, c.frame.height));
    const Vec2 middle = view->convertFrameToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
    // Compared with a tolerance, since dividing by a scale such as 1000/1200 is not exact in
    // floats.
    EXPECT_NEAR(topLeft.x, 0.f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 720.f, 1e-3f);
    EXPECT_NEAR(bottomRight.x, 1200.f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.f, 1e-3f);
    EXPECT_NEAR(middle.x, 600.f, 1e-3f);
    EXPECT_NEAR(middle.y, 360.f, 1e-3f);
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, DesignResolutionTest, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& param) { return param.param.name; });

// A zero width and a negative zoom are both refused, leaving 800 x 480 and the initial zoom of 1.
TEST(DirectorViewTest, BadSizesAreRejectedWithALogAndKeepThePreviousOnes)
{
    Director::getInstance()->resetForTests();
    GLView* view = GLView::create("");
    view->setFrameSize(800, 480);
    view->setFrameSize(0, 480);
    view->setFrameZoomFactor(-1.f);
    EXPECT_EQ(view->getFrameSize(), Size(800, 480));
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 1.f);
    Director::getInstance()->setOpenGLView(view);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1200, 720)) << "no design size yet: the default one";
    view->setIMEKeyboardState(true);
    view->setIMEKeyboardState(false);
    EXPECT_FALSE(view->isIMEKeyboardOpen());
    Director::getInstance()->resetForTests();
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
}

} // namespace

namespace {

// The factory holds a reference to the local titles, so it has to be cleared before this test
// returns. Left installed, it would also hand counting views to later tests.
TEST(DirectorViewTest, CreateUsesTheInstalledFactoryUntilItIsCleared)
{
    std::vector<std::string> titles;
    GLView::setFactory([&titles](const std::string& title) -> GLView* {
        titles.push_back(title);
        return CountingView::create();
    });
    GLView* made = GLView::create("game");
    EXPECT_NE(dynamic_cast<CountingView*>(made), nullptr);
    GLView::setFactory(nullptr);
    GLView* plain = GLView::create("plain");
    EXPECT_EQ(dynamic_cast<CountingView*>(plain), nullptr);
    EXPECT_FALSE(plain->isOpenGLReady());
    EXPECT_EQ(plain->getViewName(), "plain");
    // Only the first title was recorded, so the second view did not pass through the factory.
    EXPECT_EQ(titles, (std::vector<std::string>{"game"}));
    // No frame runs here to drain the pool, so the two autoreleased views are freed by hand.
    AutoreleasePool::current()->clear();
}

} // namespace
