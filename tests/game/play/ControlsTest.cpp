// The touch buttons, the auto-shoot switch, the desktop keys and the backdrop strips.
#include <functional>
#include <string>

#include "PlayTestEnv.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/InfiniteParallaxNode.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;
using K = engine::EventKeyboard::KeyCode;

namespace {

// These are initialised before any test body runs, so no PlayScreen exists yet when the positions
// are asked for. Taking them from PlayScreen keeps the touches on the buttons if the layout moves.
const Vec2 kLeft = PlayScreen::buttonPosition(PlayScreen::kButtonLeft);
const Vec2 kRight = PlayScreen::buttonPosition(PlayScreen::kButtonRight);
const Vec2 kJump = PlayScreen::buttonPosition(PlayScreen::kButtonJump);
const Vec2 kShoot = PlayScreen::buttonPosition(PlayScreen::kButtonShoot);
const Vec2 kAuto = PlayScreen::autoShootPosition();

std::string autoLabel(PlayScreen* play)
{
    auto* label = dynamic_cast<engine::Label*>(play->getBtnAuto()->getChildByTag(PlayScreen::kTagAutoLabel));
    return label ? label->getString() : std::string("<none>");
}

} // namespace

class ControlsTest : public PlayTest {
protected:
    /// A run in play with auto-shoot as given (saved before the run starts).
    void startPlaying(bool autoShoot)
    {
        // The same key is read back by the switch tests below, so a renamed key has to change in
        // all of them.
        engine::UserDefault::getInstance()->setBoolForKey("key_save_autoshoot", autoShoot);
        startRun(1);
        toPlay();
    }
    float scaleOf(int index) const { return play_->getListBtn().at(index)->getScaleX(); }
    // A pressed button is drawn at 1.2 times its resting scale on both axes. The floats are
    // compared exactly, which relies on the screen forming the same product from the same resting
    // scale. False only means "not exactly the pressed scale"; it does not prove that the button
    // is back at rest.
    bool pressedLook(int index) const
    {
        return scaleOf(index) == play_->getScaleBtnX() * 1.2f &&
               play_->getListBtn().at(index)->getScaleY() == play_->getScaleBtnY() * 1.2f;
    }
};

// One row of the touch table. The act runs once play has begun, and the four flags are what must
// be held after its last touch. It takes the base fixture because ControlTable is declared later
// and itself needs this type as its parameter.
struct ControlCase {
    const char* name;
    bool autoShoot;
    std::function<void(ControlsTest*)> act;
    bool left, right, jump, shoot;
};

class ControlTable : public ControlsTest, public ::testing::WithParamInterface<ControlCase> {
public:
    // Exposes the fixture's fingers to the table's lambdas.
    void begin(int id, const Vec2& at) { touchBegin(id, at); }
    void end(int id, const Vec2& at) { touchEnd(id, at); }
    void cancel(int id, const Vec2& at) { touchCancel(id, at); }
    void speed(float s) { setPhysicsSpeed(s); }
};

// GoogleTest builds the test's name from this, so each row's name must be unique and hold no
// spaces or punctuation.
std::string caseName(const ::testing::TestParamInfo<ControlCase>& param) { return param.param.name; }

// Checks each row twice over: by the flags the game reads and by the scale the player sees. The
// two can differ, so neither stands in for the other.
TEST_P(ControlTable, HeldFlagsAfterTheTouches)
{
    const ControlCase& c = GetParam();
    startPlaying(c.autoShoot);
    c.act(this);
    EXPECT_EQ(play_->isLeft(), c.left);
    EXPECT_EQ(play_->isRight(), c.right);
    EXPECT_EQ(play_->isJump(), c.jump);
    EXPECT_EQ(play_->isShoot(), c.shoot);
    for (int i = 0; i < 4; ++i) {
        // The index follows the button list: 0 left, 1 right, 2 jump, 3 shoot. With auto-shoot on,
        // the shoot flag is held without a finger, so the button must still look at rest: shoot
        // true and autoShoot true give held false.
        const bool held = i == 0 ? c.left : i == 1 ? c.right : i == 2 ? c.jump : (c.shoot && !c.autoShoot);
        EXPECT_EQ(pressedLook(i), held) << "button " << i << " shows " << (held ? "pressed" : "resting");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ControlTable,
    ::testing::Values(
        ControlCase{"RightThenLeftIgnoresLeft", false,
                    [](ControlsTest* fx) {
                        // The downcast holds because the test body passes its own this, which is
                        // always a ControlTable. The other rows rely on the same thing.
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kRight);
                        c->begin(2, kLeft);
                    },
                    false, true, false, false},
        ControlCase{"ReleasingRightLeavesLeftUnheld", false,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kRight);
                        c->begin(2, kLeft);
                        // Finger 2 is still down on left here. Its press was refused while right
                        // was held, and it is not kept for later, so nothing is held at the end.
                        c->end(1, kRight);
                    },
                    false, false, false, false},
        ControlCase{"ReleaseBelongsToTheButtonItBeganOn", false,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        // Shoot must survive the next release, which happens over it but carries
                        // the id of the finger that began on jump. Matching by position would let
                        // go of shoot and leave jump stuck.
                        c->begin(1, kShoot);
                        c->begin(2, kJump);
                        c->end(2, kShoot); // began on jump, left the screen over shoot
                    },
                    false, false, false, true},
        ControlCase{"AFingerSlidingOffStillHoldsItsButton", false,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kLeft);
                        // This point lies on no button; the last row of the table checks that a
                        // press there holds nothing.
                        c->end(1, Vec2(600.f, 400.f));
                        c->begin(2, kLeft);
                    },
                    true, false, false, false},
        ControlCase{"TwoFingersHoldBoth", false,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kLeft);
                        c->begin(2, kJump);
                    },
                    true, false, true, false},
        ControlCase{"AutoShootIgnoresTheShootButton", true,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kShoot);
                        c->end(1, kShoot);
                        // The last press is left down on purpose: if the button reacted at all
                        // under auto-shoot, it would now show the pressed scale. The release
                        // before it must not clear the flag either.
                        c->begin(2, kShoot);
                    },
                    false, false, false, true},
        ControlCase{"PressesAtSpeedZeroAreIgnoredButReleasesApply", false,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kLeft);
                        c->begin(2, kShoot);
                        c->speed(0.f);
                        // Finger 3 stays down, yet jump must not become held once the speed is
                        // back to 1. Left and shoot were held before the stop; the release of left
                        // still counts, so only shoot remains.
                        c->begin(3, kJump);
                        c->end(1, kLeft);
                        c->speed(1.f);
                    },
                    false, false, false, true},
        ControlCase{"ACancelledTouchReleasesLikeAnEndedOne", false,
                    [](ControlsTest* fx) {
                        auto* c = static_cast<ControlTable*>(fx);
                        c->begin(1, kRight);
                        c->begin(2, kJump);
                        c->cancel(1, kRight);
                        // The cancel comes far from the jump button and still frees it, because
                        // the finger's id decides and not where it was lost.
                        c->cancel(2, Vec2(700.f, 500.f));
                    },
                    false, false, false, false},
        ControlCase{"OutsideTheButtonsNothing", false,
                    [](ControlsTest* fx) { static_cast<ControlTable*>(fx)->begin(1, Vec2(600.f, 400.f)); }, false,
                    false, false, false}),
    caseName);

TEST_F(ControlsTest, AutoShootStartsOnIsSavedAndSurvivesTheNextRun)
{
    startRun(1); // fresh store: on
    toPlay();
    EXPECT_TRUE(play_->isAutoShoot());
    EXPECT_TRUE(play_->isShoot()) << "auto-shoot holds the shoot flag";
    EXPECT_EQ(autoLabel(play_), "Auto: ON");

    tap(kAuto);
    step(1);
    EXPECT_FALSE(play_->isAutoShoot());
    EXPECT_FALSE(play_->isShoot()) << "turning it off also clears the shoot flag";
    EXPECT_EQ(autoLabel(play_), "Auto: OFF");
    // The default passed is the opposite of the expected value, so a key that was never written
    // would give true and fail here.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("key_save_autoshoot", true));

    play_->backMenu();
    step(1);
    // The store is not cleared between the two runs. A fresh one would give on, so off here can
    // only come from what the tap saved.
    startRun(1);
    toPlay();
    EXPECT_FALSE(play_->isAutoShoot());
    EXPECT_EQ(autoLabel(play_), "Auto: OFF");
}

TEST_F(ControlsTest, TheAutoShootSwitchIgnoresPressesWhileTheGameIsStopped)
{
    startPlaying(true);
    setPhysicsSpeed(0.f);
    tap(kAuto);
    step(1);
    EXPECT_TRUE(play_->isAutoShoot());
    // The default is false, so this passes only if true is still stored: the ignored tap must
    // neither flip the switch nor write to the store.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("key_save_autoshoot", false));
}

TEST_F(ControlsTest, EachKeyPressesAndReleasesItsButtonThroughTheTouchPath)
{
    startPlaying(false);
    // Counts from KEY_A, so 'd' becomes KEY_A + 3. It needs lowercase input and letter codes that
    // follow one another.
    auto letter = [](char c) { return static_cast<K>(static_cast<int>(K::KEY_A) + (c - 'a')); };
    struct KeyCase {
        K code;
        int button;
    };
    const KeyCase keys[] = {{K::KEY_RIGHT_ARROW, 1}, {letter('d'), 1}, {K::KEY_LEFT_ARROW, 0}, {letter('a'), 0},
                            {K::KEY_UP_ARROW, 2},    {K::KEY_SPACE, 2}, {letter('w'), 2},       {letter('x'), 3},
                            {letter('j'), 3}};
    for (const KeyCase& key : keys) {
        SCOPED_TRACE(static_cast<int>(key.code));
        const int button = key.button;
        // Reads the flag afresh at each call, so the same lambda serves before and after the
        // release.
        auto held = [&]() {
            return button == 0 ? play_->isLeft() : button == 1 ? play_->isRight() : button == 2 ? play_->isJump()
                                                                                                 : play_->isShoot();
        };
        view_->handleKey(key.code, true);
        EXPECT_TRUE(held());
        EXPECT_TRUE(pressedLook(button));
        view_->handleKey(key.code, true); // a repeated press is one touch
        view_->handleKey(key.code, false);
        EXPECT_FALSE(held());
        // A single release has to bring the count to zero. Had the repeated press opened a second
        // touch, one would be left over and would leak into the next key's case.
        EXPECT_EQ(view_->getActiveTouchCount(), 0u);
    }
    // The switch is a menu button: it answers to the release, like a tap.
    view_->handleKey(letter('q'), true);
    view_->handleKey(letter('q'), false);
    // The run began with auto-shoot off, so exactly one toggle turns it on; a toggle on both press
    // and release would end at off.
    EXPECT_TRUE(play_->isAutoShoot());
    // Escape is the back key, which the play screen ignores.
    view_->handleKey(K::KEY_ESCAPE, true);
    view_->handleKey(K::KEY_ESCAPE, false);
    step(1);
    EXPECT_EQ(app_->getCurrentScreen(), play_);
}

TEST_F(ControlsTest, KeysHeldWhenTheRunEndsAreLetGoAndBindNothingElsewhere)
{
    startPlaying(false);
    view_->handleKey(K::KEY_RIGHT_ARROW, true);
    EXPECT_EQ(view_->getActiveTouchCount(), 1u);
    play_->backMenu();
    step(1);
    // The key was never released by the player, so leaving the run has to end its touch. Otherwise
    // a finger would stay down on a button that is gone.
    EXPECT_EQ(view_->getActiveTouchCount(), 0u);
    view_->handleKey(K::KEY_RIGHT_ARROW, true);
    EXPECT_EQ(view_->getActiveTouchCount(), 0u) << "outside the play screen the keys are only keys";
    view_->handleKey(K::KEY_RIGHT_ARROW, false);
}

TEST_F(ControlsTest, ButtonsAndPanelsStayOnTheScreenWhileTheWorldScrolls)
{
    startRun(2);
    toPlay();
    // The buttons hang from the app's scene and not from the game layer, so moving that layer
    // leaves them in place. The backdrop is checked below to be the other way round: it is a child
    // of the game layer.
    engine::Node* scene = app_;
    const int pictures[] = {63, 65, 62, 66}; // left, right, jump, shoot
    ASSERT_EQ(play_->getListBtn().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        engine::Sprite* button = play_->getListBtn()[i];
        EXPECT_EQ(button->getParent(), scene);
        // Compares texture pointers, so the button must use the cached picture itself and not a
        // second copy of it.
        EXPECT_EQ(button->getTexture(), MySprite::getTexttureCacle(pictures[i])) << "button " << i;
        EXPECT_EQ(button->getPosition(), PlayScreen::buttonPosition(static_cast<int>(i)));
    }
    EXPECT_EQ(play_->getLbCoin()->getString(), "0");
    EXPECT_EQ(play_->getLbHealth()->getString(), "3");
    EXPECT_EQ(play_->getParallax()->getParent(), play_->getLayerGame());
    EXPECT_EQ(play_->getParallax()->getChildren().size(), 3u);
}

// The strips wrap from the left end to the right only.
TEST_F(ControlsTest, AStripFarLeftWrapsToTheRightAndNeverBack)
{
    // A parent of its own lets the test set the world's x by hand, with no run in play to move it.
    engine::Node* world = engine::Node::create();
    app_->addChild(world);
    InfiniteParallaxNode* parallax = InfiniteParallaxNode::create();
    world->addChild(parallax);
    engine::Sprite* strips[3];
    for (int i = 0; i < 3; ++i) {
        strips[i] = engine::Sprite::create();
        // The sprites have no picture, so their size is given by hand. With the anchor at the
        // lower left corner, a strip's x is its left edge, and offsets 0, 1300 and 2600 lay the
        // three end to end.
        strips[i]->setContentSize(engine::Size(1300.f, 200.f));
        strips[i]->setAnchorPoint(Vec2(0.f, 0.f));
        parallax->addChild(strips[i], -1, Vec2(0.05f, 0.f), Vec2(1300.f * static_cast<float>(i), 0.f));
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Stops here on another width, since the figures below are worked out for 1200.
    ASSERT_FLOAT_EQ(width, 1200.f);

    // A strip sits at world x 0.05 x (world x + parallax x) + offset. After this step strip 0's right end is at
    // -2550.05 + 1300, just past -1250; strip 1's is far to the right of that.
    parallax->setPositionX(0.f);
    // Before the step the right end of strip 0 is at exactly -2550 + 1300 = -1250. The single unit
    // walked adds -0.05 and carries it over the limit.
    world->setPositionX(-51000.f);
    parallax->update(true); // one walk step: the node moves to x -1, then wraps
    EXPECT_FLOAT_EQ(parallax->getPositionX(), -1.f);
    auto offsetOf = [&](int i) { return parallax->getEntryForChild(strips[i])->getOffset().x; };
    // This comes to 1200 + 1300 + 1400 = 3900, which is where strip 2 ends (2600 + 1300), so the
    // wrapped strip joins the row without a gap.
    EXPECT_FLOAT_EQ(offsetOf(0), 0.f + width + 1300.f + 1400.f);
    EXPECT_FLOAT_EQ(offsetOf(1), 1300.f);
    EXPECT_FLOAT_EQ(offsetOf(2), 2600.f);

    // Far right of the screen: walking left never pulls a strip back.
    world->setPositionX(5000.f);
    // Each step to the left adds 1, so five take the node from -1 to 4. Strip 0 then starts at
    // 0.05 x 5004 + 3900 = 4150.2, well beyond the 1200 wide screen, and still keeps its offset.
    for (int i = 0; i < 5; ++i) parallax->update(false);
    EXPECT_FLOAT_EQ(parallax->getPositionX(), 4.f);
    EXPECT_FLOAT_EQ(offsetOf(0), width + 2700.f);
    EXPECT_FLOAT_EQ(offsetOf(1), 1300.f);
}
