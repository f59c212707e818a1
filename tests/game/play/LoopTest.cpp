// The play loop's states, the camera and the ways out of a run.
#include "PlayTestEnv.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/BaseLayer.h"
#include "gameplay/MainModel.h"
#include "screens/SelectMapScreen.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;

namespace {

// A dialog with one button that ends the run, as the in-game dialogs do with their back callback.
class BackDialog : public BaseDialog {
public:
    // Builds the dialog in two steps: a failed init deletes it directly, since the autorelease
    // pool does not hold it yet, and gives null. The button keeps raw pointers to the dialog and
    // the play screen, so both must be alive when it is tapped.
    static BackDialog* create(PlayScreen* play)
    {
        auto* dialog = new BackDialog();
        if (!dialog->init()) {
            delete dialog;
            return nullptr;
        }
        dialog->autorelease();
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(Vec2(0.f, 0.f));
        // The dialog is used again after backMenu, so leaving the run must not destroy it at once.
        MenuItemLabelEx* back = MenuItemLabelEx::create(MySprite::create(142), [dialog, play](engine::Ref*) {
            play->backMenu();
            dialog->dismiss();
        });
        back->setPosition(Vec2(600.f, 360.f));
        menu->addChild(back);
        dialog->addChild(menu);
        return dialog;
    }
};

} // namespace

using LoopTest = PlayTest;

TEST_F(LoopTest, TheReadyPauseLastsSixtyUpdatesBehindTheCoverWithTheBodyOff)
{
    startRun(1);
    MainModel* main = play_->getMain();
    ASSERT_NE(main, nullptr);
    BaseLayer* layer = play_->getLayerGame();
    EXPECT_EQ(play_->getStateGame(), STATE_READY);
    ASSERT_NE(layer->getChildByTag(PlayScreen::kTagCover), nullptr);
    EXPECT_FALSE(main->getPhysicsBody()->isEnabled());
    const Vec2 start = main->getPosition();

    // The build update that startRun ran is not in the count: 59 more updates read 59, and the
    // sixtieth starts play and sets the counter back to 0.
    step(59);
    EXPECT_EQ(play_->getStateGame(), STATE_READY);
    EXPECT_EQ(play_->getCountFrame(), 59);
    EXPECT_NE(layer->getChildByTag(PlayScreen::kTagCover), nullptr);
    EXPECT_EQ(main->getPosition(), start) << "nothing moves the player behind the cover";

    step(1);
    EXPECT_EQ(play_->getStateGame(), STATE_PLAY);
    EXPECT_EQ(play_->getCountFrame(), 0);
    EXPECT_TRUE(main->getPhysicsBody()->isEnabled());
    EXPECT_EQ(layer->getChildByTag(PlayScreen::kTagCover), nullptr);
}

TEST_F(LoopTest, TouchesDuringTheBuildAndTheReadyPauseSelectNothing)
{
    startRun(1);
    touchBegin(1, PlayScreen::buttonPosition(PlayScreen::kButtonRight));
    touchBegin(2, PlayScreen::buttonPosition(PlayScreen::kButtonJump));
    step(10);
    EXPECT_FALSE(play_->isRight());
    EXPECT_FALSE(play_->isJump());
    // During the pause even a point on a button gives -1. The same call after toPlay gives the
    // button, so the state decides here and not the place.
    EXPECT_EQ(play_->checkTouchBtn(PlayScreen::buttonPosition(PlayScreen::kButtonRight)), -1);
    // Both fingers are lifted before play begins, so the last check asks about the point alone.
    touchEnd(1, PlayScreen::buttonPosition(PlayScreen::kButtonRight));
    touchEnd(2, PlayScreen::buttonPosition(PlayScreen::kButtonJump));
    toPlay();
    EXPECT_EQ(play_->checkTouchBtn(PlayScreen::buttonPosition(PlayScreen::kButtonRight)), PlayScreen::kButtonRight);
}

TEST_F(LoopTest, TheCameraFollowsPastTheMiddleAndStandsStillWhileTheDeadPlayerHasLives)
{
    startRun(2); // starts at x 4900, right of the screen's middle
    toPlay();
    MainModel* main = play_->getMain();
    touchBegin(1, PlayScreen::buttonPosition(PlayScreen::kButtonRight));
    step(10);
    const float x = play_->getMainPlace().x;
    EXPECT_GT(x, 4900.f * main->getScaleX());
    // The bounds let the camera trail the player by up to 14.1 and lead by no more than 0.1.
    EXPECT_NEAR(play_->getCamera()->getPositionX(), x - 7.f, 7.1f) << "the camera took the last step's place";
    // The layer moves against the camera around the middle of the 1200 wide design space: a camera
    // at x 4900 puts it at -4300.
    EXPECT_FLOAT_EQ(play_->getLayerGame()->getPositionX(), 600.f - play_->getCamera()->getPositionX());

    main->beShoot(1, Vec2(main->getPositionX() + 50.f, main->getPositionY()), 0);
    ASSERT_TRUE(main->isDead());
    ASSERT_GT(main->getHealth(), 0);
    const Vec2 camera = play_->getCamera()->getPosition();
    const Vec2 layer = play_->getLayerGame()->getPosition();
    // The right button is still held through these updates, so the camera does not stand still for
    // want of input.
    step(30);
    EXPECT_EQ(play_->getCamera()->getPosition(), camera);
    EXPECT_EQ(play_->getLayerGame()->getPosition(), layer);
    EXPECT_EQ(play_->getStateGame(), STATE_PLAY);
    touchEnd(1, PlayScreen::buttonPosition(PlayScreen::kButtonRight));
}

TEST_F(LoopTest, TheLastLifeLostEndsThePlay)
{
    app_->switchScreen(SelectMapScreen::create());
    startRun(1);
    toPlay();
    MainModel* main = play_->getMain();
    // Stops at one life, so that the shot after the loop takes the last one.
    while (main->getHealth() > 1) {
        main->beShoot(1, main->getPosition(), 2);
        step(200); // past the revive's shield
    }
    // Taken before the last hit, because the update that ends the run must leave the camera where
    // it was.
    const Vec2 camera = play_->getCamera()->getPosition();
    main->beShoot(1, main->getPosition(), 2);
    step(1);
    EXPECT_EQ(play_->getStateGame(), STATE_GAMEOVER);
    EXPECT_EQ(play_->getResult(), -1);
    EXPECT_EQ(play_->getCamera()->getPosition(), camera);
    step(30);
    EXPECT_EQ(app_->getCurrentScreen(), play_);
    EXPECT_EQ(app_->getDialogs().size(), 1u) << "the lose ending";
}

TEST_F(LoopTest, TheBackKeyDoesNothingDuringPlay)
{
    app_->switchScreen(SelectMapScreen::create());
    startRun(1);
    toPlay();
    view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    step(2);
    EXPECT_EQ(app_->getCurrentScreen(), play_);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(LoopTest, BackMenuFromADialogButtonLeavesTheSceneClean)
{
    app_->switchScreen(SelectMapScreen::create());
    startRun(1);
    toPlay();
    const size_t sceneChildren = play_->getListNodeParent().size();
    // 1 + 4 + 1 + 2 + 1 makes 9. The check is a lower bound and shows that there is something to
    // clear away before the run is left.
    EXPECT_GE(sceneChildren, 9u) << "HUD menu, four buttons, wall, two panels, backdrop";
    setPhysicsSpeed(0.f);
    engine::Director::getInstance()->pause();
    BackDialog* dialog = BackDialog::create(play_);
    dialog->show();
    step(1);
    // The dialog's buttons resume the game before they act, as the in-game dialogs do.
    setPhysicsSpeed(1.f);
    engine::Director::getInstance()->resume();
    // The menu sits at the origin, so the button's position is also the design position to tap.
    tap(Vec2(600.f, 360.f));
    step(2);
    auto* select = dynamic_cast<SelectMapScreen*>(app_->getCurrentScreen());
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(app_->getDialogs().empty());
    EXPECT_EQ(app_->getChildByName("die"), nullptr);
    EXPECT_EQ(app_->getChildByTag(PlayScreen::kTagHudMenu), nullptr);
}

TEST_F(LoopTest, ARunLeftPausedDoesNotFreezeTheNextOne)
{
    app_->switchScreen(SelectMapScreen::create());
    startRun(1);
    toPlay();
    setPhysicsSpeed(0.f);
    engine::Director::getInstance()->pause();
    // Physics and director are still stopped here, unlike on the dialog's way out, so the stop
    // would carry over to the next run unless something on the way lifts it.
    play_->backMenu();
    step(1);
    auto* select = dynamic_cast<SelectMapScreen*>(app_->getCurrentScreen());
    ASSERT_NE(select, nullptr);
    // play_ still points to the run just left, so the new one has to be fetched from the app.
    select->play(1);
    auto* next = dynamic_cast<PlayScreen*>(app_->getCurrentScreen());
    ASSERT_NE(next, nullptr);
    // Read before another frame runs: the new run must start unfrozen and not thaw in its first
    // update.
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FLOAT_EQ(app_->getPhysicsWorld()->getSpeed(), 1.f);
    step(1);
    EXPECT_EQ(next->getStateGame(), STATE_READY) << "the build update ran";
}
