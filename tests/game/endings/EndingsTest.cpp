#include <gtest/gtest.h>

#include <string>

#include "TestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "gameplay/LoseDialog.h"
#include "gameplay/MainModel.h"
#include "gameplay/PauseDialog.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/WinDialog.h"
#include "res/Res.h"
#include "screens/SelectMapScreen.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::EventKeyboard;

namespace {

/// A run of a shipped map on the game's own scene, started as the map selection starts it, stepped at 1/60 s.
class EndingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (view_) return;
        view_ = engine::GLViewEGL::create("endings", 1200, 720);
        if (view_) view_->retain(); // one GL context for the process
    }
    void SetUp() override
    {
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({testenv::binaryDir() + "assets/"});
        files->setWritablePath(testenv::makeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        engine::UserDefault::purgeForTests();
        engine::Device::setLanguageCodeOverride("en");
        view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view_);
        app_ = AppManager::getInstance();
        director->runWithScene(app_);
        Res::initRes(0);
        engine::Random::seed(20261230); // coins from boxes and enemies fly at random
    }
    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::UserDefault::purgeForTests();
        engine::AudioRecorder::setEnabled(false);
        engine::Device::setLanguageCodeOverride("");
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    /// The map selection below, then a run of `map` as its play button starts one, up to the first update of play.
    PlayScreen* startRun(int map)
    {
        app_->switchScreen(SelectMapScreen::create());
        step(2);
        app_->setLevel(map);
        app_->resetCoinReborn();
        app_->resetTimesWatchVideo();
        PlayScreen* play = PlayScreen::create();
        app_->switchScreen(play);
        for (int i = 0; i < 200 && play->getStateGame() != STATE_PLAY; ++i) step();
        EXPECT_EQ(play->getStateGame(), STATE_PLAY);
        return play;
    }
    /// Every life gone at once (a death zone), then the frames to the lose dialog or the way back.
    void loseAllLives(PlayScreen* play)
    {
        MainModel* main = play->getMain();
        ASSERT_NE(main, nullptr);
        main->beShoot(main->getHealth(), main->getPosition(), 1);
        step(40);
    }
    static float worldSpeed()
    {
        engine::PhysicsWorld* world = engine::Director::getInstance()->getRunningScene()->getPhysicsWorld();
        return world ? world->getSpeed() : -1.f;
    }
    static bool paused() { return engine::Director::getInstance()->isPaused(); }
    bool onTop(BaseDialog* dialog) const
    {
        return dialog && !app_->getDialogs().empty() && app_->getDialogs().back() == dialog;
    }
    void pressKey(EventKeyboard::KeyCode code)
    {
        view_->handleKey(code, true);
        view_->handleKey(code, false);
    }
    static void press(MenuItemLabelEx* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->activate();
    }

    static engine::GLViewEGL* view_;
    AppManager* app_ = nullptr;
    std::vector<std::string> savedPaths_;
};

engine::GLViewEGL* EndingsTest::view_ = nullptr;

TEST_F(EndingsTest, FourContinuesAtRisingPricesThenStraightBack)
{
    app_->addCoin(300 + 600 + 900 + 1200);
    PlayScreen* play = startRun(1);
    play->retain();
    const int prices[] = {300, 600, 900, 1200};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        loseAllLives(play);
        LoseDialog* dialog = LoseDialog::mInstance;
        ASSERT_TRUE(onTop(dialog));
        EXPECT_EQ(worldSpeed(), 0.f);
        EXPECT_TRUE(paused());
        EXPECT_EQ(app_->getCoinReborn(), prices[round]);
        const int before = app_->getCoin();
        press(dialog->getBuyButton());
        step(2);
        EXPECT_EQ(app_->getCoin(), before - prices[round]);
        EXPECT_EQ(worldSpeed(), 1.f);
        EXPECT_FALSE(paused());
        EXPECT_EQ(play->getStateGame(), STATE_PLAY);
        EXPECT_EQ(play->getMain()->getHealth(), 2) << "a continue gives two lives";
        EXPECT_EQ(play->getCountContinue(), round + 1);
        EXPECT_FALSE(app_->isShowpop());
        step(200); // past the revive shield
    }
    loseAllLives(play);
    EXPECT_FALSE(app_->isShowpop()) << "the fifth loss has no dialog";
    EXPECT_NE(app_->getCurrentScreen(), play) << "back to the map selection";
    play->release();
}

TEST_F(EndingsTest, BuyIsEnabledFromThePriceOnAndVideoOnlyWithVideosLeft)
{
    struct Case {
        int coins;
        int videosUsed;
        bool buy;
        bool video;
    };
    const Case cases[] = {{299, 0, false, true}, {300, 0, true, true}, {300, 2, true, false}, {0, 1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.videosUsed << " videos used");
        PlayScreen* play = startRun(1);
        app_->addCoin(c.coins - app_->getCoin()); // the balance when the run is lost
        for (int i = 0; i < c.videosUsed; ++i) app_->updateTimesWatchVideo();
        loseAllLives(play);
        LoseDialog* dialog = LoseDialog::mInstance;
        ASSERT_TRUE(onTop(dialog));
        EXPECT_EQ(dialog->getBuyButton()->isEnabled(), c.buy);
        EXPECT_EQ(dialog->getVideoButton()->isEnabled(), c.video);
        const int before = app_->getCoin();
        press(dialog->getBackButton());
        step(2);
        EXPECT_EQ(app_->getCoin(), before) << "going back costs nothing";
        EXPECT_FALSE(paused());
        EXPECT_EQ(worldSpeed(), 1.f);
    }
    PlayScreen* play = startRun(1);
    loseAllLives(play);
    // Coins picked up on the way are taken away again: the balance is exactly the price when the dialog opens.
    app_->addCoin(300 - app_->getCoin());
    LoseDialog::mInstance->getBuyButton()->setEnabled(true);
    press(LoseDialog::mInstance->getBuyButton());
    step(2);
    EXPECT_EQ(app_->getCoin(), 0);
    EXPECT_EQ(app_->getCoinReborn(), 600);
}

TEST_F(EndingsTest, WinningUnlocksTheNextMapOnlyFromTheHighest)
{
    struct Case {
        int maxLevel;
        int map;
        int maxAfter;
    };
    const Case cases[] = {{3, 3, 4}, {3, 2, 3}, {1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " with highest " << c.maxLevel);
        engine::UserDefault::getInstance()->setIntegerForKey("key_save_maxlevel", c.maxLevel);
        AppManager::destroyInstanceForTests();
        engine::Director::getInstance()->resetForTests();
        engine::Director::getInstance()->setOpenGLView(view_);
        app_ = AppManager::getInstance();
        engine::Director::getInstance()->runWithScene(app_);
        app_->startApp();
        step(70);
        PlayScreen* play = startRun(c.map);
        play->handleWin();
        step(1);
        EXPECT_EQ(app_->getMaxLevel(), c.maxAfter);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("key_save_maxlevel"), c.maxAfter) << "saved";
        ASSERT_TRUE(onTop(WinDialog::mInstance));
        EXPECT_EQ(worldSpeed(), 0.f);
        EXPECT_FALSE(paused()) << "the director keeps running behind the win";
        auto* hud = dynamic_cast<engine::Menu*>(app_->getChildByTag(PlayScreen::kTagHudMenu));
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->isEnabled());
        play->pause();
        step(1);
        EXPECT_EQ(PauseDialog::mInstance, nullptr) << "no pause over the win";
        pressKey(EventKeyboard::KeyCode::KEY_BACK); // the back key is the win's Back button
        step(2);
        EXPECT_NE(app_->getCurrentScreen(), play);
        EXPECT_FALSE(app_->isShowpop());
        EXPECT_EQ(worldSpeed(), 1.f);
    }
}

TEST_F(EndingsTest, PauseContinuesOnTheBackKeyAndSwitchesTheSound)
{
    engine::AudioRecorder::setEnabled(true);
    PlayScreen* play = startRun(1);
    play->pause();
    step(1);
    PauseDialog* dialog = PauseDialog::mInstance;
    ASSERT_TRUE(onTop(dialog));
    EXPECT_EQ(worldSpeed(), 0.f);
    EXPECT_TRUE(paused());
    ASSERT_TRUE(app_->soundIsPlay());
    dialog->getSoundButton()->activate();
    EXPECT_FALSE(app_->soundIsPlay());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("key_save_bg_music", true)) << "saved at once";
    EXPECT_EQ(dialog->getSoundPicture()->getTexture(), MySprite::getTexttureCacle(137));
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(2);
    EXPECT_FALSE(app_->isShowpop());
    EXPECT_EQ(worldSpeed(), 1.f);
    EXPECT_FALSE(paused());
    EXPECT_EQ(app_->getCurrentScreen(), play) << "the run goes on where it stopped";
    EXPECT_EQ(play->getStateGame(), STATE_PLAY);
}

TEST_F(EndingsTest, NoPauseOutsidePlayAndTheBackKeyOfTheLoseDialogGoesBack)
{
    PlayScreen* play = startRun(1);
    play->retain();
    MainModel* main = play->getMain();
    main->beShoot(main->getHealth(), main->getPosition(), 1);
    // Into the game-over state and the white flash: a pause now would free the screen under the flash.
    for (int i = 0; i < 4 && play->getStateGame() != STATE_GAMEOVER; ++i) step();
    step(3);
    ASSERT_EQ(play->getStateGame(), STATE_GAMEOVER);
    play->pause();
    step(1);
    EXPECT_EQ(PauseDialog::mInstance, nullptr);
    EXPECT_FALSE(paused());
    step(30);
    ASSERT_TRUE(onTop(LoseDialog::mInstance));
    play->pause();
    EXPECT_EQ(PauseDialog::mInstance, nullptr) << "no pause over the lose dialog";
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(2);
    EXPECT_FALSE(app_->isShowpop());
    EXPECT_NE(app_->getCurrentScreen(), play) << "back to the map selection, not a frozen run";
    EXPECT_FALSE(paused());
    EXPECT_EQ(worldSpeed(), 1.f);
    play->release();
}

TEST_F(EndingsTest, ARunLeftDuringTheFlashOpensNoDialog)
{
    PlayScreen* play = startRun(1);
    MainModel* main = play->getMain();
    main->beShoot(main->getHealth(), main->getPosition(), 1);
    for (int i = 0; i < 4 && play->getStateGame() != STATE_GAMEOVER; ++i) step();
    step(3); // the flash is running
    play->backMenu();
    step(30);
    EXPECT_FALSE(app_->isShowpop()) << "the flash's step left with the screen";
    EXPECT_EQ(LoseDialog::mInstance, nullptr);
}

} // namespace
