/*
 * Runs the same endings with a real JVM behind the ads bridge, to check how the answer to a video
 * request reaches the lose dialog, or fails to. The tests script the Java side through scriptSet
 * before pressing a button, then count the calls it received and step frames so that answers from
 * Java threads are handled on the main thread. A run lost through lostRun is held in _play until
 * the test or TearDown releases it. The last test plays a whole recorded script from two losses to
 * a win and on to the next map's button.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "InputScript.h"
#include "ScriptedRun.h"
#include "ShopRunTest.h"
#include "TestEnv.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "gameplay/LoseDialog.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/WinDialog.h"
#include "screens/MenuScreen.h"
#include "screens/SelectMapScreen.h"
#include "services/AdvHelper.h"
#include "widgets/MenuItemLabelEx.h"

using shoptest::ShopRunTest;

namespace {

/// The game launched to its menu with the real JVM behind the ads bridge, then runs of shipped maps started as
/// the map selection starts them.
class EndingsJvmTest : public ShopRunTest {
protected:
    // Goes through the map selection's own play(), so the level and the run's counters are set by
    // the game and not by the test. The cast gives null when the screen did not change, and
    // callers have to check for that.
    PlayScreen* startRun(int map)
    {
        AppManager* app = AppManager::getInstance();
        SelectMapScreen* select = SelectMapScreen::create();
        app->switchScreen(select);
        step(2);
        select->play(map);
        auto* play = dynamic_cast<PlayScreen*>(app->getCurrentScreen());
        EXPECT_NE(play, nullptr);
        if (!play) return nullptr;
        for (int i = 0; i < 200 && play->getStateGame() != STATE_PLAY; ++i) step(1);
        EXPECT_EQ(play->getStateGame(), STATE_PLAY);
        return play;
    }
    /// Every life gone at once, then the frames through the white flash to the lose dialog or the way back.
    static void loseAllLives(PlayScreen* play)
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
    // Looks only at the top of the dialog stack: null if it is empty or if another kind of dialog
    // lies on top.
    static LoseDialog* shownLoseDialog()
    {
        const auto& dialogs = AppManager::getInstance()->getDialogs();
        return dialogs.empty() ? nullptr : dynamic_cast<LoseDialog*>(dialogs.back());
    }
    static void press(MenuItemLabelEx* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->activate();
    }
    /// A run of map 1 lost into its lose dialog; the play screen is held by the test until `done`.
    LoseDialog* lostRun()
    {
        // This overwrites _play, so a test that loses a second run must release the first one
        // before calling again.
        _play = startRun(1);
        if (!_play) return nullptr;
        _play->retain();
        loseAllLives(_play);
        LoseDialog* dialog = shownLoseDialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(paused());
        EXPECT_EQ(worldSpeed(), 0.f);
        return dialog;
    }
    // The hold is given back before the base fixture takes the game down. _play is null if no run
    // was started.
    void TearDown() override
    {
        if (_play) _play->release();
        _play = nullptr;
        ShopRunTest::TearDown();
    }

    PlayScreen* _play = nullptr;
    // The test's own copy of the clock; changing it does nothing until it is passed to setNow().
    int64_t _now = bridgetest::kMarch5th2025Noon;
};

// With "held" the request is kept without an answer until the test releases it, which makes the
// time in between observable: the dialog has to stay open and the game paused.
TEST_F(EndingsJvmTest, AVideoAnsweredFromAJavaThreadWhileTheDirectorIsPausedGivesTheContinue)
{
    scriptSet("AdsHelper.showGift.thread", "held");
    launchToMenu();
    LoseDialog* dialog = lostRun();
    ASSERT_NE(dialog, nullptr);
    press(dialog->getVideoButton());
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 1u);
    step(10);
    ASSERT_EQ(shownLoseDialog(), dialog) << "no answer yet: the dialog waits";
    EXPECT_TRUE(paused());

    // Set after the request but before the release, which is when the answer is given. Status 5
    // earns the continue here, while status 2 in the next test does not.
    scriptSet("AdsHelper.showGift.status", "5");
    ASSERT_EQ(releaseHeldOnJavaThread(), 1);
    EXPECT_TRUE(paused()) << "the answer waits for the main thread";
    // The director is still paused as these frames begin, so the answer must be delivered in spite
    // of the pause. If it waited for the game to resume, the dialog would never close.
    step(2);
    EXPECT_EQ(shownLoseDialog(), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_EQ(worldSpeed(), 1.f);
    EXPECT_EQ(_play->getStateGame(), STATE_PLAY);
    EXPECT_EQ(_play->getMain()->getHealth(), 2);
    EXPECT_EQ(_play->getCountContinue(), 1);
    // The counter holds what is left: it starts a run at 2 and drops to 1.
    EXPECT_EQ(AppManager::getInstance()->getTimesWatchVideo(), 1) << "one of the run's two video continues used";
    EXPECT_EQ(coins(), 0) << "a video continue costs no coins";
    EXPECT_EQ(AdvHelper::mGiftDelegate, nullptr) << "the closed dialog is no delegate any more";
}

// Here the Java thread answers by itself, without a release. A video that earns nothing counts as
// giving up: the run ends, but neither of its two videos is used up.
TEST_F(EndingsJvmTest, AVideoNotWatchedToTheEndEndsTheRun)
{
    scriptSet("AdsHelper.showGift.thread", "java");
    scriptSet("AdsHelper.showGift.status", "2");
    launchToMenu();
    LoseDialog* dialog = lostRun();
    ASSERT_NE(dialog, nullptr);
    press(dialog->getVideoButton());
    // Waits for the answering thread, so the answer is certain to be given before the frames that
    // handle it; the 1 is the number of threads joined.
    EXPECT_EQ(joinAnswerThreads(), 1);
    step(3);
    EXPECT_EQ(shownLoseDialog(), nullptr);
    EXPECT_NE(AppManager::getInstance()->getCurrentScreen(), _play) << "back to the map selection";
    EXPECT_FALSE(paused());
    EXPECT_EQ(AppManager::getInstance()->getTimesWatchVideo(), 2);
}

// The danger is an answer that arrives late and finds another dialog open. The second dialog never
// asks for a video, so a status of 5 must change nothing in its run.
TEST_F(EndingsJvmTest, AnAnswerAfterTheDialogWasDismissedReachesNobodyNotEvenTheNextRunsDialog)
{
    scriptSet("AdsHelper.showGift.thread", "held");
    launchToMenu();
    LoseDialog* dialog = lostRun();
    ASSERT_NE(dialog, nullptr);
    press(dialog->getVideoButton());
    press(dialog->getBackButton());
    step(3);
    EXPECT_EQ(shownLoseDialog(), nullptr);
    EXPECT_NE(AppManager::getInstance()->getCurrentScreen(), _play);
    // Gives back the first run's hold. lostRun() puts the second run into _play right away, and
    // TearDown then releases that one.
    _play->release();

    // A new run lost into a new lose dialog, shown when the old answer comes.
    LoseDialog* next = lostRun();
    ASSERT_NE(next, nullptr);
    scriptSet("AdsHelper.showGift.status", "5");
    ASSERT_EQ(releaseHeldOnJavaThread(), 1);
    // Gives the stale answer every chance to arrive before the checks; otherwise they would pass
    // merely because nothing had come yet.
    settle();
    step(3);
    EXPECT_EQ(shownLoseDialog(), next) << "the old video gave the new run nothing";
    EXPECT_EQ(_play->getStateGame(), STATE_GAMEOVER);
    EXPECT_EQ(_play->getCountContinue(), 0);
    EXPECT_EQ(AppManager::getInstance()->getTimesWatchVideo(), 2);
    EXPECT_TRUE(paused());
    press(next->getBackButton());
    step(2);
    EXPECT_FALSE(paused());
}

// A request that is never answered must not trap the player. The first loss leaves the wait by
// buying, the second by going back.
TEST_F(EndingsJvmTest, APendingVideoLeavesBuyAndBackWorking)
{
    scriptSet("AdsHelper.showGift.thread", "none"); // the network never answers
    launchToMenu();
    AppManager::getInstance()->addCoin(300);
    LoseDialog* dialog = lostRun();
    ASSERT_NE(dialog, nullptr);
    press(dialog->getVideoButton());
    ASSERT_TRUE(dialog->isVideoPending());
    // Activated directly instead of through press(), which would stop at a disabled button; what
    // counts is that no second request goes out.
    dialog->getVideoButton()->activate();
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 1u) << "a second press while waiting asks for nothing";
    press(dialog->getBuyButton());
    step(2);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(_play->getStateGame(), STATE_PLAY);
    EXPECT_EQ(_play->getCountContinue(), 1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(AdvHelper::mGiftDelegate, nullptr);

    step(200); // past the revive shield
    loseAllLives(_play);
    LoseDialog* again = shownLoseDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->getBuyButton()->isEnabled()) << "0 coins, next price 600";
    _now += 15000; // the ads bridge's spacing between two video attempts
    setNow(_now);
    // The count covers the whole test: one request from the first dialog and one from this one.
    // Buying must therefore have ended the first wait, or this press would have been ignored.
    press(again->getVideoButton());
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 2u);
    press(again->getBackButton());
    step(2);
    EXPECT_EQ(shownLoseDialog(), nullptr);
    EXPECT_NE(AppManager::getInstance()->getCurrentScreen(), _play);
    EXPECT_FALSE(paused());
    EXPECT_EQ(worldSpeed(), 1.f);
}

// Four bought continues raise the price from 300 to 1500, although the fifth can no longer be
// bought. The interstitial belongs to the end of the run, so its call count must be 0 after the
// continues and 1 after the last loss.
TEST_F(EndingsJvmTest, TheFifthLossGoesBackWithNoDialogButStillAsksForTheInterstitial)
{
    launchToMenu();
    AppManager::getInstance()->addCoin(300 + 600 + 900 + 1200);
    _play = startRun(1);
    ASSERT_NE(_play, nullptr);
    _play->retain();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        loseAllLives(_play);
        LoseDialog* dialog = shownLoseDialog();
        ASSERT_NE(dialog, nullptr);
        press(dialog->getBuyButton());
        step(200);
        ASSERT_EQ(_play->getStateGame(), STATE_PLAY);
    }
    EXPECT_EQ(AppManager::getInstance()->getCoinReborn(), 1500);
    EXPECT_TRUE(calls("AdsHelper.showAdFull").empty()) << "a continue shows no interstitial";
    loseAllLives(_play);
    EXPECT_EQ(shownLoseDialog(), nullptr);
    EXPECT_FALSE(AppManager::getInstance()->isShowpop());
    EXPECT_NE(AppManager::getInstance()->getCurrentScreen(), _play);
    EXPECT_FALSE(paused());
    EXPECT_EQ(calls("AdsHelper.showAdFull").size(), 1u);
}

} // namespace
namespace {

// Passes null along: a missing cell, menu or button gives null, so the caller needs only one
// check.
MenuItemLabelEx* mapButtonOf(engine::TableViewCell* cell)
{
    engine::Node* menu = cell ? cell->getChildByTag(SelectMapScreen::kTagCellMenu) : nullptr;
    return menu ? dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(SelectMapScreen::kTagMapButton)) : nullptr;
}

// The scripted run replaces the wall clock for its length; it runs last so the fixture's clock holds for the others.
class ScriptedEndingsJvmTest : public EndingsJvmTest {
protected:
    /// The launch of the map runs: the GL context made, drawing off (the director's view only takes input).
    void launchWithoutDrawing()
    {
        _gl = engine::GLViewEGL::create("endings-run", 1200, 720);
        ASSERT_NE(_gl, nullptr) << "no headless GL context";
        _gl->retain(); // kept for the process, as the map runs keep theirs
        _gl->makeCurrent();
        _input = engine::GLView::create("endings-input");
        _input->setFrameSize(1200.f, 720.f);
        engine::Director::getInstance()->setOpenGLView(_input);
        AppDelegate::createInstance();
        ASSERT_TRUE(AppDelegate::getInstance()->applicationDidFinishLaunching());
        step(65);
        ASSERT_NE(dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen()), nullptr);
    }

    engine::GLViewEGL* _gl = nullptr;
    engine::GLView* _input = nullptr;
};

// One run takes both ways to continue: the first loss is paid with coins, the second with a video
// because the coins no longer suffice. Winning map 1 then has to open map 2 and nothing beyond it.
TEST_F(ScriptedEndingsJvmTest, Map1LostOnPurposeContinuedWithCoinsThenWithAVideoThenWonUnlocksMap2)
{
    launchWithoutDrawing();
    AppManager* app = AppManager::getInstance();
    app->addCoin(300);
    std::string error;
    const auto script = harness::InputScript::load(testenv::sourceDir() + "tests/game/endings_jvm/map1-continues.script", &error);
    ASSERT_TRUE(script) << error;
    harness::RunConfig config;
    config.map = 1;
    config.seed = 11;
    // 10800 frames, three minutes of play at 60 frames a second; a run that gets stuck ends here
    // and fails the "won" check.
    config.maxFrames = 60 * 60 * 3;
    // The run has to go on through the lose dialogs instead of ending at the first one.
    config.stopAtLoseDialog = false;
    // After the two continues the boss fight is played with the soldier kept alive (the harness test switch).
    config.invulnerable = true;
    config.invulnerableAfterContinues = 2;
    // Setting the variable to anything, even an empty value, turns the printed progress on.
    const bool trace = std::getenv("RUNGUN_ENDINGS_TRACE") != nullptr;

    struct Continue {
        // A record taken after a continue has gone through: coins already paid, price already that
        // of the next one.
        long frame;
        int coins;
        int videosLeft;
        int price;
    };
    std::vector<long> dialogFrames;
    std::vector<int> coinsAtDialog; // the soldier picks coins up on the way
    std::vector<Continue> continues;
    harness::ScriptedRun run(config, *script);
    bool dialogShown = false;
    int counted = 0;
    // Only frames without a play screen count as waiting, at most 600 of them; once the run has
    // its screen, the harness decides when it is finished. The continue in the body still reaches
    // this count.
    for (int waited = 0; !run.finished() && waited < 600; waited += run.playScreen() ? 0 : 1) {
        run.beforeFrame();
        frame();
        run.afterFrame();
        PlayScreen* play = run.playScreen();
        if (!play) continue;
        const bool shown = shownLoseDialog() != nullptr;
        // Notes a dialog once, on the frame it appears, and not again on the frames it stays open.
        // The balance is therefore the one before any payment.
        if (shown && !dialogShown) {
            dialogFrames.push_back(run.frame());
            coinsAtDialog.push_back(app->getCoin());
        }
        dialogShown = shown;
        if (play->getCountContinue() != counted) {
            counted = play->getCountContinue();
            continues.push_back({run.frame(), app->getCoin(), app->getTimesWatchVideo(), app->getCoinReborn()});
        }
        if (trace && run.frame() % 10 == 0 && play->getMain())
            std::printf("frame %ld x %.0f lives %d state %d dialog %d continues %d\n", run.frame(),
                        play->getMainPlace().x, play->getMain()->getHealth(), play->getStateGame(), shown ? 1 : 0,
                        counted);
    }
    const harness::RunReport& report = run.report();
    ASSERT_EQ(report.endState, "won") << report.toText();
    // Fatal, as the sizes must be right before the elements are read.
    ASSERT_EQ(dialogFrames.size(), 2u) << "two losses, each into the lose dialog";
    ASSERT_EQ(continues.size(), 2u);
    // The coins continue: 300 of 300, the next at 600; the video continue: one of the two used, no coins.
    EXPECT_GE(coinsAtDialog[0], 300);
    // With 310 coins at the first dialog, 10 are left after paying and the next price is 600.
    EXPECT_EQ(continues[0].coins, coinsAtDialog[0] - 300);
    EXPECT_EQ(continues[0].price, 600);
    EXPECT_EQ(continues[0].videosLeft, 2);
    EXPECT_LT(coinsAtDialog[1], 600) << "the second dialog could not sell a continue";
    EXPECT_EQ(continues[1].coins, coinsAtDialog[1]);
    // A video continue leaves the price where it was; only a bought one raises it.
    EXPECT_EQ(continues[1].price, 600);
    EXPECT_EQ(continues[1].videosLeft, 1);
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 1u);
    EXPECT_EQ(app->getMaxLevel(), 2);

    // The win dialog's Back, then map 2 can be pressed in the map selection (map 3 still cannot).
    ASSERT_NE(WinDialog::mInstance, nullptr);
    MenuItemLabelEx* back = WinDialog::mInstance->getBackButton();
    back->activate();
    step(3);
    auto* select = dynamic_cast<SelectMapScreen*>(app->getCurrentScreen());
    ASSERT_NE(select, nullptr);
    // Cells count from 0, so index 1 is map 2 and index 2 is map 3.
    MenuItemLabelEx* map2 = mapButtonOf(select->getTable()->cellAtIndex(1));
    ASSERT_NE(map2, nullptr);
    EXPECT_TRUE(map2->isEnabled());
    EXPECT_EQ(map2->getChildByTag(SelectMapScreen::kTagLock), nullptr);
    MenuItemLabelEx* map3 = mapButtonOf(select->getTable()->cellAtIndex(2));
    ASSERT_NE(map3, nullptr);
    EXPECT_FALSE(map3->isEnabled());
}

} // namespace
