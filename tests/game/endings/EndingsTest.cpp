/*
 * Plays shipped maps without a window up to their endings and checks what follows a loss, a win or
 * a pause: the dialog, coins, continues, unlocked maps, and whether the physics world and the
 * director stand still. The fixture rebuilds the director, the app manager and the saved data
 * around each test, while one GL view is shared by them all. A test starts a run, sets off the
 * ending by a direct call, steps frames until the dialog is up, then activates a button or sends
 * the back key and steps again. The layout test at the end copies what each dialog shows into
 * plain values and compares them with a table.
 */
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
#include "engine/scene/Label.h"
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
    // If no view can be made, view_ stays null and SetUp fails with a message instead of a crash
    // further on. The extra retain keeps the pointer valid when the director is reset between
    // tests.
    static void SetUpTestSuite()
    {
        if (view_) return;
        view_ = engine::GLViewEGL::create("endings", 1200, 720);
        if (view_) view_->retain(); // one GL context for the process
    }
    // The order matters: the old singletons go first, then the search paths, a writable folder
    // named after the test and an empty UserDefault are put in place, and only then is the
    // AppManager created, so it starts from this test's data and not from an earlier test's.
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
    // Game time is fixed at 1/60 s a frame whatever the real time, so the frame counts in the
    // tests are durations: 40 frames are about 0.67 s, 200 frames about 3.3 s.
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
        // Price and video count belong to a run. With both reset here, a test can start several
        // runs in a row and meet the first price of 300 each time.
        app_->resetCoinReborn();
        app_->resetTimesWatchVideo();
        PlayScreen* play = PlayScreen::create();
        app_->switchScreen(play);
        // A bounded wait: it stops at the first frame in STATE_PLAY or after 200 frames. The check
        // that follows is not fatal, so the screen is returned in both cases.
        for (int i = 0; i < 200 && play->getStateGame() != STATE_PLAY; ++i) step();
        EXPECT_EQ(play->getStateGame(), STATE_PLAY);
        return play;
    }
    /// Every life gone at once (a death zone), then the frames to the lose dialog or the way back.
    void loseAllLives(PlayScreen* play)
    {
        MainModel* main = play->getMain();
        ASSERT_NE(main, nullptr);
        // The damage is the current health, so one hit is enough however many lives are left.
        main->beShoot(main->getHealth(), main->getPosition(), 1);
        step(40);
    }
    // The -1 for a scene without a physics world differs from both 0 (stopped) and 1 (running), so
    // neither check can pass by accident.
    static float worldSpeed()
    {
        engine::PhysicsWorld* world = engine::Director::getInstance()->getRunningScene()->getPhysicsWorld();
        return world ? world->getSpeed() : -1.f;
    }
    static bool paused() { return engine::Director::getInstance()->isPaused(); }
    // It is false for a null dialog and for an empty stack as well, so a passed
    // ASSERT_TRUE(onTop(x)) also tells the test that x can be dereferenced.
    bool onTop(BaseDialog* dialog) const
    {
        return dialog && !app_->getDialogs().empty() && app_->getDialogs().back() == dialog;
    }
    void pressKey(EventKeyboard::KeyCode code)
    {
        view_->handleKey(code, true);
        view_->handleKey(code, false);
    }
    // Calling activate() skips the touch a player would make, so the enabled state is checked
    // first. A failed ASSERT leaves only this helper; the test that called it goes on.
    static void press(MenuItemLabelEx* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->activate();
    }

    static engine::GLViewEGL* view_;
    AppManager* app_ = nullptr;
    // The paths found in SetUp, put back in TearDown so that the test's asset folder does not stay
    // set for whatever runs next in the process.
    std::vector<std::string> savedPaths_;
};

engine::GLViewEGL* EndingsTest::view_ = nullptr;

// The 3000 coins cover exactly four continues: leaving aside coins picked up on the way, the
// balance goes 2700, 2100, 1200, 0. The price rises by 300 with each one, and the fifth loss must
// leave the run even if coins were left.
TEST_F(EndingsTest, FourContinuesAtRisingPricesThenStraightBack)
{
    app_->addCoin(300 + 600 + 900 + 1200);
    PlayScreen* play = startRun(1);
    // The fifth loss replaces the screen. Without this hold the pointer compared at the end could
    // refer to a freed screen, whose address a new one may have taken.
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
        // Read with the dialog open, because coins collected during the run make the balance
        // differ from the plain sum.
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

// The cases sit on the limits: 299 coins are one short of the first price and 300 are just enough;
// one used video leaves the video button on and two turn it off. The two conditions are
// independent, so 300 coins with no videos left still allow buying, and 0 coins with one video
// left still allow the video.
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
        // Adding the difference sets the balance whatever was there: with 300 coins in hand and 0
        // wanted, -300 is added.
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
    // The balance was changed with the dialog already open, so the button is switched on by hand;
    // press() would refuse a disabled one. Paying 300 out of 300 must leave 0 and raise the next
    // price to 600.
    LoseDialog::mInstance->getBuyButton()->setEnabled(true);
    press(LoseDialog::mInstance->getBuyButton());
    step(2);
    EXPECT_EQ(app_->getCoin(), 0);
    EXPECT_EQ(app_->getCoinReborn(), 600);
}

// Winning the highest open map moves the limit by one (3 to 4, 1 to 2), while winning an earlier
// one, map 2 with 3 open, leaves it at 3.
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
        // The value is stored before the AppManager is rebuilt, so that the new one starts from
        // it. The director is reset as well and needs its view and its scene again.
        engine::UserDefault::getInstance()->setIntegerForKey("key_save_maxlevel", c.maxLevel);
        AppManager::destroyInstanceForTests();
        engine::Director::getInstance()->resetForTests();
        engine::Director::getInstance()->setOpenGLView(view_);
        app_ = AppManager::getInstance();
        engine::Director::getInstance()->runWithScene(app_);
        app_->startApp();
        step(70);
        PlayScreen* play = startRun(c.map);
        // The win is called directly, so no boss fight has to be played for each case.
        play->handleWin();
        step(1);
        EXPECT_EQ(app_->getMaxLevel(), c.maxAfter);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("key_save_maxlevel"), c.maxAfter) << "saved";
        ASSERT_TRUE(onTop(WinDialog::mInstance));
        EXPECT_EQ(worldSpeed(), 0.f);
        EXPECT_FALSE(paused()) << "the director keeps running behind the win";
        // The director still runs during the win, so the pause and other HUD buttons have to be
        // blocked by switching their menu off. It hangs on the AppManager, not on the play screen.
        auto* hud = dynamic_cast<engine::Menu*>(app_->getChildByTag(PlayScreen::kTagHudMenu));
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->isEnabled());
        // Calls pause() past the disabled HUD, to check that the play screen itself refuses while
        // the win is shown.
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

// A pause stops both the world and the director, and the back key has to get through all the same.
// It must resume this very run, unlike in the lose and win dialogs, where the same key leaves it.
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
    // The default passed is true, so false can only come from a value that was really stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("key_save_bg_music", true)) << "saved at once";
    // The button shows picture 137 with the sound off; the layout test below finds 136 while it is
    // on.
    EXPECT_EQ(dialog->getSoundPicture()->getTexture(), MySprite::getTexttureCacle(137));
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(2);
    EXPECT_FALSE(app_->isShowpop());
    EXPECT_EQ(worldSpeed(), 1.f);
    EXPECT_FALSE(paused());
    EXPECT_EQ(app_->getCurrentScreen(), play) << "the run goes on where it stopped";
    EXPECT_EQ(play->getStateGame(), STATE_PLAY);
}

// Asks for a pause at two moments when it must be refused: during the flash after the last life,
// and with the lose dialog open. In the second case the director is already paused, so only the
// missing PauseDialog tells the refusal.
TEST_F(EndingsTest, NoPauseOutsidePlayAndTheBackKeyOfTheLoseDialogGoesBack)
{
    PlayScreen* play = startRun(1);
    play->retain();
    MainModel* main = play->getMain();
    main->beShoot(main->getHealth(), main->getPosition(), 1);
    // Into the game-over state and the white flash: a pause now would free the screen under the flash.
    for (int i = 0; i < 4 && play->getStateGame() != STATE_GAMEOVER; ++i) step();
    // With at most 4 frames before and 3 here, the pause comes well ahead of the dialog, which is
    // expected only after the 30 further frames below.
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

// The step that opens the lose dialog has to go away with the play screen. If it outlived the
// screen, the dialog would open over the map selection.
TEST_F(EndingsTest, ARunLeftDuringTheFlashOpensNoDialog)
{
    PlayScreen* play = startRun(1);
    MainModel* main = play->getMain();
    main->beShoot(main->getHealth(), main->getPosition(), 1);
    for (int i = 0; i < 4 && play->getStateGame() != STATE_GAMEOVER; ++i) step();
    step(3); // the flash is running
    play->backMenu();
    // Long enough for the dialog to have opened, had the run not been left.
    step(30);
    EXPECT_FALSE(app_->isShowpop()) << "the flash's step left with the screen";
    EXPECT_EQ(LoseDialog::mInstance, nullptr);
}

} // namespace

namespace {

/// A button as the player sees it: its picture, its caption, and its place as fractions of the board's size.
struct ButtonSeen {
    // The id under which imageOf found the picture, or -1 if it matched none of the known ones.
    int image;
    std::string caption;
    float fx;
    float fy;
};

/// What a dialog shows on its board: where the board and its plate stand, the title on the plate, the buttons.
struct BoardSeen {
    // Both flags start false, so a dialog without a board or a plate fails the checks instead of
    // slipping through.
    bool boardCentred = false;
    bool plateOnTopEdge = false;
    std::string title;
    std::vector<ButtonSeen> buttons;
};

// Looks at direct children only and returns the first label's text, or an empty string for a
// button that has just a picture.
std::string labelText(engine::Node* node)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
}

// A picture is known by its texture being the same object that MySprite gives for the id. The ids
// are tried in the listed order, so with several matching children the earlier id wins.
int imageOf(engine::Node* node)
{
    for (int id : {136, 137, 142, 143, 145, 148}) {
        for (engine::Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() == MySprite::getTexttureCacle(id)) return id;
        }
    }
    return -1;
}

// Finds the board by its texture, then reads the plate and the buttons among the board's own
// children. Without a board the result stays at its defaults. The design is 1200 by 720, so its
// centre is (600, 360).
BoardSeen lookAtBoard(BaseDialog* dialog)
{
    BoardSeen seen;
    engine::Sprite* board = nullptr;
    for (engine::Node* child : dialog->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture() == MySprite::getTexttureCacle(141)) board = sprite;
    }
    if (!board) return seen;
    seen.boardCentred = board->getPosition() == engine::Vec2(600.f, 360.f);
    // Whole numbers on purpose for the exact comparison below: w / 2 drops the half, so a board
    // 501 wide expects its plate at x 250, not 250.5.
    const auto w = static_cast<int>(board->getContentSize().width);
    const auto h = static_cast<int>(board->getContentSize().height);
    for (engine::Node* child : board->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture() == MySprite::getTexttureCacle(147)) {
            seen.plateOnTopEdge = sprite->getPosition() == engine::Vec2(static_cast<float>(w / 2), static_cast<float>(h));
            seen.title = labelText(sprite);
        }
        auto* menu = dynamic_cast<engine::Menu*>(child);
        // Only a menu at the board's origin counts, since the item positions are then board
        // coordinates and can be divided by the board's size: x 300 on a board 600 wide gives 0.5.
        if (!menu || menu->getPosition() != engine::Vec2(0.f, 0.f)) continue;
        for (engine::Node* item : menu->getChildren()) {
            if (!dynamic_cast<MenuItemLabelEx*>(item)) continue;
            const engine::Vec2 p = item->getPosition();
            seen.buttons.push_back({imageOf(item), labelText(item), p.x / static_cast<float>(w), p.y / static_cast<float>(h)});
        }
    }
    return seen;
}

struct DialogLayout {
    const char* name;
    std::string title;
    std::vector<ButtonSeen> buttons;
};

} // namespace

// Opens the three dialogs one after another, takes a snapshot of each, and compares only at the
// end.
TEST_F(EndingsTest, EachDialogStandsOnTheBoardWithItsTitlePlateAndButtons)
{
    app_->addCoin(500); // the continue is affordable: its button shows the price
    PlayScreen* play = startRun(1);
    play->pause();
    step(1);
    ASSERT_NE(PauseDialog::mInstance, nullptr);
    // A copy of plain values: the dialog is closed before the comparison, so no pointer into it
    // may be kept.
    const BoardSeen pause = lookAtBoard(PauseDialog::mInstance);
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(2);
    loseAllLives(play);
    ASSERT_NE(LoseDialog::mInstance, nullptr);
    const BoardSeen lose = lookAtBoard(LoseDialog::mInstance);
    PlayScreen* again = startRun(1);
    again->handleWin();
    step(1);
    ASSERT_NE(WinDialog::mInstance, nullptr);
    const BoardSeen win = lookAtBoard(WinDialog::mInstance);

    // Read after the second run has reset the price. It still equals the caption of the lost run,
    // because nothing was bought there and both runs stand at the first price.
    const std::string price = std::to_string(app_->getCoinReborn());
    const std::pair<DialogLayout, const BoardSeen*> cases[] = {
        {{"pause", "PAUSE", {{136, "", 0.5f, 0.7f}, {143, "Continue", 0.5f, 0.45f}, {142, "Back", 0.5f, 0.2f}}}, &pause},
        {{"lose", "Continue ?", {{148, "", 0.5f, 0.25f}, {145, price, 0.8f, 0.25f}, {142, "Back", 0.2f, 0.25f}}}, &lose},
        {{"win", "", {{142, "Back", 0.5f, 0.25f}}}, &win},
    };
    for (const auto& [want, seen] : cases) {
        SCOPED_TRACE(want.name);
        EXPECT_TRUE(seen->boardCentred) << "the board stands at the design centre";
        EXPECT_TRUE(seen->plateOnTopEdge) << "the plate is centred on the board's top edge";
        EXPECT_EQ(seen->title, want.title);
        // Fatal, because the loop below indexes both lists by the same i. Buttons are compared in
        // the order they hang in the menu, so a changed order fails as well.
        ASSERT_EQ(seen->buttons.size(), want.buttons.size());
        for (size_t i = 0; i < want.buttons.size(); ++i) {
            EXPECT_EQ(seen->buttons[i].image, want.buttons[i].image) << i;
            EXPECT_EQ(seen->buttons[i].caption, want.buttons[i].caption) << i;
            EXPECT_NEAR(seen->buttons[i].fx, want.buttons[i].fx, 0.01f) << i;
            EXPECT_NEAR(seen->buttons[i].fy, want.buttons[i].fy, 0.01f) << i;
        }
    }
}
