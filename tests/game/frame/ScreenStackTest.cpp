/*
 * Drives the app's screen stack through pushes, pops, slides, removals and reordering, and checks
 * three things: the order of lifecycle callbacks, which layer holds the input listeners, and when
 * a dropped screen is destroyed. Log screens append their name and the callback to the shared log,
 * which tests clear before the operation they want to observe. Stepping frames lets slides finish
 * and dropped screens be freed, so checks made before and after a step deliberately differ.
 * Further tests cover the per-frame update, the busy timeout, the back key and the pending
 * disable.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"

namespace {

using Log = std::vector<std::string>;

const char* const kKeyboard = engine::EventListenerKeyboard::LISTENER_ID;
const char* const kTouch = engine::EventListenerTouchOneByOne::LISTENER_ID;

// The two helpers complement each other: after a finished transition the screen on top passes the
// first, and a covered or dropped screen passes the second.
class ScreenStackTest : public FrameTest {
protected:
    // The screen on top has exactly its own two listeners on its current layer (plus its menu's touch
    // listener); nothing is left registered on a layer that left the scene.
    void expectInputOnlyOn(LogScreen* top)
    {
        // An ASSERT in a helper leaves only the helper, not the calling test. It is used here for
        // pointers that the lines below dereference.
        ASSERT_NE(top->getLayer(), nullptr);
        EXPECT_TRUE(top->isEnableControl());
        // The counts cover all registered listeners, so one left behind by a covered screen would
        // raise them even if the top screen itself looked right.
        EXPECT_EQ(listenerCount(kKeyboard), 1u);
        EXPECT_EQ(listenerCount(kTouch), 2u) << "the screen's listener and its menu's";
        ASSERT_NE(top->getKeyboardListener(), nullptr);
        ASSERT_NE(top->getTouchListener(), nullptr);
        // Having a listener is not enough: it must hang on the current layer, because a screen
        // that is revealed again gets a new layer.
        EXPECT_EQ(top->getKeyboardListener()->getAssociatedNode(), top->getLayer());
        EXPECT_EQ(top->getTouchListener()->getAssociatedNode(), top->getLayer());
        EXPECT_TRUE(top->getMenu()->isEnabled());
        EXPECT_EQ(app_->getFocus(), top->getLayer());
        EXPECT_EQ(app_->getChildrenCount(), 1u) << "only the top screen's layer is in the scene";
    }

    void expectNoInput(LogScreen* screen)
    {
        EXPECT_EQ(screen->getLayer(), nullptr);
        EXPECT_EQ(screen->getKeyboardListener(), nullptr);
        EXPECT_EQ(screen->getTouchListener(), nullptr);
    }
};

TEST_F(ScreenStackTest, PushPushPopPopRunsTheLifecycleInOrderAndMovesTheListeners)
{
    int destroyedA = 0;
    int destroyedB = 0;
    LogScreen* a = LogScreen::create("A", &log_, &destroyedA);

    app_->switchScreen(a);
    EXPECT_EQ(log_, (Log{"A.onCreate", "A.createLayer", "A.onCreateLayer", "A.onLayerCreated"}));
    EXPECT_EQ(a->getStateBackPress(), 1);
    expectInputOnlyOn(a);
    step();

    log_.clear();
    LogScreen* b = LogScreen::create("B", &log_, &destroyedB);
    app_->switchScreen(b);
    // The covered screen loses its layer before the new one is created, but gets no onDestroy,
    // because it stays on the stack.
    EXPECT_EQ(log_, (Log{"A.onDesTroyLayer", "B.onCreate", "B.createLayer", "B.onCreateLayer", "B.onLayerCreated"}));
    ASSERT_EQ(app_->getScreens().size(), 2u);
    EXPECT_EQ(app_->getScreens().at(0), a);
    EXPECT_EQ(app_->getCurrentScreen(), b);
    expectInputOnlyOn(b);
    expectNoInput(a);
    step();

    log_.clear();
    app_->finishCurrentScreen();
    // The revealed screen builds a new layer without a second onCreate: onCreate belongs to the
    // push, while the layer callbacks run each time this screen is shown.
    EXPECT_EQ(log_, (Log{"B.onDesTroyLayer", "B.onDestroy", "A.createLayer", "A.onCreateLayer", "A.onLayerCreated"}));
    EXPECT_EQ(destroyedB, 0) << "a dropped screen lives to the end of the frame";
    expectNoInput(b);
    expectInputOnlyOn(a);
    step();
    EXPECT_EQ(destroyedB, 1);

    log_.clear();
    app_->finishCurrentScreen();
    // With nothing underneath, the pop ends after the destroy callbacks and leaves the scene
    // without children or listeners.
    EXPECT_EQ(log_, (Log{"A.onDesTroyLayer", "A.onDestroy"}));
    EXPECT_EQ(app_->getCurrentScreen(), nullptr);
    EXPECT_TRUE(app_->getScreens().empty());
    EXPECT_EQ(app_->getChildrenCount(), 0u);
    EXPECT_EQ(listenerCount(kKeyboard), 0u);
    EXPECT_EQ(listenerCount(kTouch), 0u);
    // Runs more frames than the release needs, so that a second destruction of either screen would
    // show in the counters.
    step(3);
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(destroyedB, 1);
}

TEST_F(ScreenStackTest, UpdateReachesTheCurrentScreenOncePerFrame)
{
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_);
    app_->switchScreen(a);
    app_->switchScreen(b);
    // Updates made before the run do not matter, so the test compares the difference: 120 frames
    // must add exactly 120.
    const unsigned long before = app_->getUpdateCount();

    engine::HeadlessLoop(1.f / 60.f).run(120);

    EXPECT_EQ(app_->getUpdateCount() - before, 120u);
    EXPECT_EQ(b->getUpdates(), 120);
    EXPECT_FLOAT_EQ(b->getLastDt(), 1.f / 60.f);
    EXPECT_EQ(a->getUpdates(), 0) << "a covered screen gets no update";

    app_->finishCurrentScreen();
    app_->finishCurrentScreen();
    step(5); // no current screen: the update does nothing and must not crash
    EXPECT_EQ(app_->getCurrentScreen(), nullptr);
}

TEST_F(ScreenStackTest, BusyWatchdogFiresOnceAfterFifteenSeconds)
{
    int64_t now = 1700000000000;
    // The lambda captures the local variable by reference, so adding to it moves the clock. The
    // source must be reset before the test returns, or it would refer to a dead variable.
    engine::Clock::setSource([&now]() { return now; });
    LogScreen* a = LogScreen::create("A", &log_);
    app_->switchScreen(a);

    // Puts the start exactly 15000 ms back. The limit is exclusive: at 15000 nothing happens, and
    // one second later, at 16000, the time is reset to -1.
    a->setTimeShowProgress(now - 15000);
    step();
    EXPECT_EQ(a->getTimeShowProgress(), now - 15000) << "15 s exactly is not yet past";
    now += 1000;
    step();
    EXPECT_EQ(a->getTimeShowProgress(), -1);
    // -1 marks the idle state and must not be taken for a start time, or the elapsed time would
    // look enormous and the timeout would fire again.
    now += 60000;
    step();
    EXPECT_EQ(a->getTimeShowProgress(), -1) << "idle once fired";
    engine::Clock::setSource(nullptr);
}

TEST_F(ScreenStackTest, RemoveScreenRefusesTheCurrentOneAndDropsALowerOneSilently)
{
    int destroyedA = 0;
    int destroyedB = 0;
    LogScreen* a = LogScreen::create("A", &log_, &destroyedA);
    LogScreen* b = LogScreen::create("B", &log_, &destroyedB);
    app_->switchScreen(a);
    app_->switchScreen(b);
    step();
    log_.clear();

    engine::LogCapture capture;
    // The top screen cannot be taken out this way: the call logs a refusal and leaves the stack as
    // it was. Finishing is the route that also reveals the screen below.
    app_->removeScreen(b);
    EXPECT_TRUE(capture.contains("removeScreen: refused"));
    EXPECT_EQ(app_->getScreens().size(), 2u);
    EXPECT_EQ(app_->getCurrentScreen(), b);
    step();
    EXPECT_EQ(destroyedB, 0);

    // Removing a lower screen skips even onDestroy, unlike finishing it, yet the object is still
    // freed by the next frame.
    app_->removeScreen(a);
    EXPECT_TRUE(log_.empty()) << "no callback for a removed screen";
    ASSERT_EQ(app_->getScreens().size(), 1u);
    step();
    EXPECT_EQ(destroyedA, 1);

    app_->removeScreen(a); // no longer on the stack: nothing
    app_->finishCurrentScreen();
    EXPECT_TRUE(app_->getScreens().empty()) << "popping the last screen reveals nothing";
}

TEST_F(ScreenStackTest, FinishScreenOfALowerScreenDestroysItWithoutTouchingTheTop)
{
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_);
    LogScreen* c = LogScreen::create("C", &log_);
    app_->switchScreen(a);
    app_->switchScreen(b);
    app_->switchScreen(c);
    log_.clear();

    b->finish();
    // No layer callback appears because B lost its layer when C covered it, and the top screen is
    // not rebuilt.
    EXPECT_EQ(log_, (Log{"B.onDestroy"}));
    EXPECT_EQ(app_->getCurrentScreen(), c);
    ASSERT_EQ(app_->getScreens().size(), 2u);

    log_.clear();
    app_->finishOtherCurr();
    EXPECT_EQ(log_, (Log{"A.onDestroy"}));
    ASSERT_EQ(app_->getScreens().size(), 1u);
    EXPECT_EQ(app_->getScreens().at(0), c);
    expectInputOnlyOn(c);
}

TEST_F(ScreenStackTest, ScreenFinishingItselfFromItsOwnKeyHandlerIsSafe)
{
    // The default back handler of the top screen pops it while the screen's own listener is running.
    int destroyedB = 0;
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_, &destroyedB);
    app_->switchScreen(a);
    app_->switchScreen(b);
    log_.clear();

    // The pop happens inside the key callback of the screen being popped. That works because the
    // screen is kept until the end of the frame, so its handler can return before the object goes
    // away.
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(log_, (Log{"B.onDesTroyLayer", "B.onDestroy", "A.createLayer", "A.onCreateLayer", "A.onLayerCreated"}));
    step();
    EXPECT_EQ(destroyedB, 1);

    log_.clear();
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(log_.empty()) << "the bottom screen is never popped by the back key";
    EXPECT_EQ(app_->getCurrentScreen(), a);
}

TEST_F(ScreenStackTest, SlidePushAndFinishEndWithTheSameStateAsThePlainOnes)
{
    int destroyedB = 0;
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_, &destroyedB);
    app_->switchScreen(a);
    log_.clear();

    app_->switchScreenWithAni(b);
    // Unlike a plain push, the slide leaves the covered screen's layer in place at first, so
    // A.onDesTroyLayer comes after B's layer is made.
    EXPECT_EQ(log_, (Log{"B.onCreate", "B.createLayer", "B.onCreateLayer"})) << "onLayerCreated waits for the slide";
    EXPECT_FLOAT_EQ(b->getLayer()->getPositionX(), 1200.f);
    EXPECT_EQ(app_->getChildrenCount(), 2u) << "both layers slide";
    // At 60 frames a second 0.25 s is 15 frames, so 20 leave a margin of five for the end
    // callbacks.
    step(20); // 0.25 s slides, 15 frames
    EXPECT_EQ(log_, (Log{"B.onCreate", "B.createLayer", "B.onCreateLayer", "A.onDesTroyLayer", "B.onLayerCreated"}));
    EXPECT_FLOAT_EQ(b->getLayer()->getPositionX(), 0.f);
    expectNoInput(a);
    expectInputOnlyOn(b);

    log_.clear();
    engine::LogCapture capture;
    app_->finishCurrentScreen();
    // After a slide-in the finish slides as well: A's layer exists at once, while B's teardown and
    // A's onLayerCreated wait for the end of the movement.
    EXPECT_EQ(log_, (Log{"A.createLayer", "A.onCreateLayer"}));
    step(20);
    EXPECT_EQ(log_, (Log{"A.createLayer", "A.onCreateLayer", "B.onDesTroyLayer", "B.onDestroy", "A.onLayerCreated"}));
    // The log message shows that the pop took the animated path.
    EXPECT_TRUE(capture.contains("endAniFinish"));
    EXPECT_EQ(destroyedB, 1);
    expectInputOnlyOn(a);
    EXPECT_FLOAT_EQ(a->getLayer()->getPositionX(), 0.f);
}

TEST_F(ScreenStackTest, BackKeyDuringASlideInWaitsUntilTheNewScreenIsArmed)
{
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_);
    app_->switchScreen(a);
    app_->switchScreenWithAni(b);
    // The state is -1 before the screen is armed and 1 once the back key may pop it.
    EXPECT_EQ(b->getStateBackPress(), -1) << "armed only by onLayerCreated";

    // The covered screen's keyboard listener still runs while its layer slides out.
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    // The key reached a screen that is no longer on top while the new one is not yet armed, so
    // neither may be popped.
    EXPECT_EQ(app_->getCurrentScreen(), b);
    EXPECT_EQ(app_->getScreens().size(), 2u);

    step(20);
    EXPECT_EQ(b->getStateBackPress(), 1);
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    // The stack shrinks as soon as the key is handled; the layers still need the following frames
    // to finish sliding.
    EXPECT_EQ(app_->getScreens().size(), 1u);
    step(20);
    EXPECT_EQ(app_->getCurrentScreen(), a);
}

/// A slide-in cut short by the screen's own finish (true) or by another screen sliding over it (false).
class SlideInCutShortTest : public ScreenStackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlideInCutShortTest, TheScreenThatIsNoLongerOnTopIsNeverArmed)
{
    const bool finish = GetParam();
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_);
    b->retain(); // read after the stack lets it go
    app_->switchScreen(a);
    app_->switchScreenWithAni(b);
    step(5); // a third of the 0.25 s slide
    log_.clear();
    LogScreen* c = LogScreen::create("C", &log_);
    if (finish) {
        b->finish();
    } else {
        app_->switchScreenWithAni(c);
    }
    // Looks at each frame, because a brief arming could be undone before a check at the end. Ten
    // frames of the first slide remain and a second takes 15, so 40 cover both.
    for (int frame = 0; frame < 40; ++frame) {
        step();
        EXPECT_FALSE(b->isEnableControl()) << "frame " << frame;
        EXPECT_NE(b->getStateBackPress(), 1) << "frame " << frame;
    }
    // The end of the interrupted slide must not deliver its callback to a screen that has
    // meanwhile been finished or covered.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "B.onLayerCreated"), 0);
    expectNoInput(b);
    // The screen on top is armed on its own layer. (A's old layer left the scene after A got its new one,
    // so the log screen's menu pointer is gone: its listeners are checked instead.)
    LogScreen* top = finish ? a : c;
    EXPECT_EQ(app_->getCurrentScreen(), top);
    ASSERT_NE(top->getLayer(), nullptr);
    EXPECT_TRUE(top->isEnableControl());
    EXPECT_EQ(top->getStateBackPress(), 1);
    EXPECT_EQ(app_->getFocus(), top->getLayer());
    EXPECT_EQ(listenerCount(kKeyboard), 1u);
    ASSERT_NE(top->getKeyboardListener(), nullptr);
    EXPECT_EQ(top->getKeyboardListener()->getAssociatedNode(), top->getLayer());
    // Balances the retain above, which kept the screen readable after the stack had let it go.
    b->release();
}

INSTANTIATE_TEST_SUITE_P(Ways, SlideInCutShortTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& way) {
                             return std::string(way.param ? "Finished" : "Covered");
                         });

TEST_F(ScreenStackTest, PendingDisableIsAppliedByTheNextLayer)
{
    LogScreen* a = LogScreen::create("A", &log_);
    // The request is remembered and applied when a layer arrives. The menu is added before
    // setLayer so that the pending disable finds it.
    a->disableControl(); // no layer yet: waits
    EXPECT_FALSE(a->isEnableControl());
    BaseLayer* first = BaseLayer::create();
    engine::Menu* menu = engine::Menu::create();
    first->addChild(menu);
    a->setLayer(first);
    EXPECT_FALSE(menu->isEnabled()) << "the pending disable switched the layer's menus at once";
    EXPECT_FALSE(a->isEnableControl());

    BaseLayer* second = BaseLayer::create();
    a->setLayer(second);
    EXPECT_EQ(a->getLayer(), first) << "a second layer without a null in between is not taken";
    // Dropping the layer is part of onDestroy, which is called directly here because this screen
    // was never pushed.
    a->onDestroy();
    EXPECT_EQ(a->getLayer(), nullptr);

    a->createAni();
    engine::ActionInterval* show = a->getAniShow();
    a->createAni();
    // Calling createAni again must keep the existing action, so the pointer has to be the same.
    EXPECT_EQ(a->getAniShow(), show) << "the slide actions are made once";
}

} // namespace

namespace {

// One key code and whether pressing it should pop the top screen.
struct ScreenKeyCase {
    int code;
    bool pops;
};

class ScreenBackKeyTest : public FrameTest, public ::testing::WithParamInterface<ScreenKeyCase> {};

TEST_P(ScreenBackKeyTest, DefaultHandlerAsksTheStackOnBackOrBackspaceOnly)
{
    // A second screen has to lie underneath, because the back key never pops the bottom one and a
    // working handler would look idle.
    LogScreen* a = LogScreen::create("A", &log_);
    app_->switchScreen(a);
    LogScreen* b = LogScreen::create("B", &log_);
    app_->switchScreen(b);

    pressKey(GetParam().code);

    // The screens were pushed without a slide, so the result of a pop is visible without stepping
    // a frame.
    EXPECT_EQ(app_->getCurrentScreen(), GetParam().pops ? a : b);
    EXPECT_EQ(app_->getScreens().size(), GetParam().pops ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScreenBackKeyTest,
                         ::testing::Values(ScreenKeyCase{6, true}, ScreenKeyCase{7, true}, ScreenKeyCase{8, false},
                                           ScreenKeyCase{10, false}),
                         [](const ::testing::TestParamInfo<ScreenKeyCase>& param) {
                             return "Code" + std::to_string(param.param.code);
                         });

TEST_F(ScreenStackTest, BringScreenIgnoresTheTopMovesALowerOneUpAndPushesANewOne)
{
    LogScreen* a = LogScreen::create("A", &log_);
    LogScreen* b = LogScreen::create("B", &log_);
    app_->switchScreen(a);
    app_->switchScreen(b);

    log_.clear();
    // Neither call may cause a callback: B is already on top, and null is ignored.
    app_->bringScreen(b);
    app_->bringScreen(nullptr);
    EXPECT_TRUE(log_.empty()) << "the top or nothing: no change";
    ASSERT_EQ(app_->getScreens().size(), 2u);

    // Turns the stack [A, B] into [B, A]. A gets a new layer but neither onCreate nor onDestroy,
    // which would mean it had been dropped and pushed afresh.
    app_->bringScreen(a);
    // Sixty frames are well beyond a 15-frame slide, so the checks see the settled state whether
    // or not the move is animated.
    step(60);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.onCreate"), 0) << "a screen on the stack keeps its state";
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.onCreateLayer"), 1);
    ASSERT_EQ(app_->getScreens().size(), 2u) << "moved, not copied";
    EXPECT_EQ(app_->getScreens().at(0), b);
    EXPECT_EQ(app_->getCurrentScreen(), a);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.onDestroy"), 0);

    log_.clear();
    LogScreen* c = LogScreen::create("C", &log_);
    app_->bringScreen(c);
    step(60);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "C.onCreate"), 1) << "a new screen is created";
    ASSERT_EQ(app_->getScreens().size(), 3u);
    EXPECT_EQ(app_->getCurrentScreen(), c);
    expectInputOnlyOn(c);
}

TEST_F(ScreenStackTest, FinishOtherCurrLeavesOnlyTheTopAndDestroysEachOtherOnce)
{
    int destroyed[3] = {0, 0, 0};
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) app_->switchScreen(LogScreen::create(names[i], &log_, &destroyed[i]));
    LogScreen* top = LogScreen::create("D", &log_);
    app_->switchScreen(top);
    log_.clear();

    app_->finishOtherCurr();
    step(2);
    ASSERT_EQ(app_->getScreens().size(), 1u);
    EXPECT_EQ(app_->getCurrentScreen(), top);
    // The others are finished from the top downwards, and none logs a layer callback because all
    // three were already covered.
    EXPECT_EQ(log_, (Log{"C.onDestroy", "B.onDestroy", "A.onDestroy"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(destroyed[i], 1) << names[i];
    expectInputOnlyOn(top);
}

// A screen whose back key is held off (state 0) while it shows.
class HeldBackScreen : public BaseScreen {
public:
    // The new screen is autoreleased, so a caller that wants to keep it past the pool's next drain
    // must retain it or hand it to an owner.
    static HeldBackScreen* create()
    {
        auto* screen = new HeldBackScreen();
        screen->autorelease();
        return screen;
    }
    void onCreateLayer(BaseLayer*) override {}
    void holdBack() { mStateBackPress = 0; }
};

TEST_F(ScreenStackTest, OnCreateArmsTheBackKeyAgain)
{
    HeldBackScreen* screen = HeldBackScreen::create();
    // Keeps the same object alive through the pop and the following frame, so that it can be
    // pushed a second time with its old state.
    screen->retain();
    app_->switchScreen(LogScreen::create("A", &log_));
    app_->switchScreen(screen);
    EXPECT_EQ(screen->getStateBackPress(), 1);
    screen->holdBack();
    app_->finishCurrentScreen();
    step();
    app_->switchScreen(screen);
    // The test set the state to 0 before the pop, so reading 1 shows that pushing the screen reset
    // it.
    EXPECT_EQ(screen->getStateBackPress(), 1) << "a held back key survived the screen's new start";
    screen->release();
}

TEST_F(ScreenStackTest, ScreenTouchesFallThroughToWhatIsBelow)
{
    LogScreen* a = LogScreen::create("A", &log_);
    app_->switchScreen(a);
    ASSERT_NE(a->getTouchListener(), nullptr);
    // A swallowing listener would end the touch at this screen, and listeners further down would
    // not receive it.
    EXPECT_FALSE(a->getTouchListener()->isSwallowTouches());
}

} // namespace
