/*
 * Launches the game on a headless view with its audio and bridge calls recorded, then drives it
 * frame by frame: a test taps or presses a key, steps some frames, and reads the outcome from the
 * scene tree, the drawn pixels, the recorded calls or the screen stack. The director, AppManager,
 * file and audio objects are shared by the whole process, so the fixture resets them around each
 * test. launch() has to come before anything that uses the view or current(). A scripted
 * configuration has to be set earlier still, because it is fetched during start-up. Recorded
 * counts run on from the last clear.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "TestEnv.h"
#include "TestHttpServer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "res/Res.h"
#include "screens/MenuScreen.h"
#include "screens/SelectMapScreen.h"
#include "screens/ShopScreen.h"
#include "screens/UpgradeScreen.h"
#include "screens/SplashScreen.h"
#include "services/AdvHelper.h"
#include "services/FIRHelper.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;

namespace {

// The view is created with this same size, so one design point is one frame pixel; tap() and
// pixelAt() convert by flipping y alone and would need scaling if the two sizes differed.
constexpr int kWidth = 1200;
constexpr int kHeight = 720;

// The game launched as the desktop launcher does it, on a headless GL view of the design size, with the real JVM
// answering on the calling thread and the audio calls recorded over the real mixer.
class MenuRunTest : public bridgetest::BridgeJvmTest {
protected:
    // The base fixture comes up first and goes down last. The search paths are read before they
    // are replaced, since FileUtils is shared with tests that run later in the process and
    // TearDown() has to put the old list back.
    void SetUp() override
    {
        BridgeJvmTest::SetUp();
        AppManager::destroyInstanceForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedPaths = files->getSearchPaths();
        files->setSearchPaths({testenv::binaryDir() + "assets/"});
        engine::Device::setLanguageCodeOverride("en");
        engine::AudioRecorder::setEnabled(true);
        engine::AudioRecorder::clear();
    }
    // The director is reset while AppManager still exists, the same order relaunch() uses. The
    // recorder is switched off and emptied so that no call of this test is counted by another.
    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::UserDefault::purgeForTests();
        engine::AudioRecorder::setEnabled(false);
        engine::AudioRecorder::clear();
        engine::Device::setLanguageCodeOverride("");
        engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
        BridgeJvmTest::TearDown();
    }

    /// A launch of the process: a new view (the director's end closes a view) and the delegate's start.
    void launch()
    {
        // An ASSERT that fails in here leaves only launch(), not the test that called it, which is
        // one reason the tests check current() or menu() again afterwards.
        _view = engine::GLViewEGL::create("menu-run", kWidth, kHeight);
        ASSERT_NE(_view, nullptr) << "no headless GL context";
        engine::Director::getInstance()->setOpenGLView(_view);
        AppDelegate::createInstance();
        ASSERT_TRUE(AppDelegate::getInstance()->applicationDidFinishLaunching());
    }
    /// The process ends and starts again on the same device: only the saved store is kept.
    void relaunch()
    {
        // Search paths, language override and audio recording stay as SetUp() left them. Both
        // recordings are emptied before launch(), so counts taken afterwards cover the second run
        // alone, its start-up included.
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::UserDefault::purgeForTests();
        restart();
        engine::AudioRecorder::clear();
        clearCalls();
        launch();
    }
    // One frame stands for 1/60 s of game time, so waits are given as frame counts: 58 frames are
    // 0.97 s.
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) frame();
    }
    /// Past the splash, into the menu.
    void launchToMenu()
    {
        launch();
        // 65 frames are about 1.08 s, a little more than the one second the splash stays.
        step(65);
        ASSERT_NE(menu(), nullptr);
    }

    static BaseScreen* current() { return AppManager::getInstance()->getCurrentScreen(); }
    // Null whenever another screen is on top, so checking the result against null also checks
    // which screen is showing.
    static MenuScreen* menu() { return dynamic_cast<MenuScreen*>(current()); }
    // Takes the first Menu among the direct children of the current screen's layer; one nested
    // deeper is not found. The result belongs to that layer and must be fetched again once the
    // screen has been rebuilt.
    static engine::Menu* buttons()
    {
        for (engine::Node* child : current()->getLayer()->getChildren())
            if (auto* m = dynamic_cast<engine::Menu*>(child)) return m;
        return nullptr;
    }
    // Items are told apart by position alone, so moving a button on the menu means changing the
    // coordinates in these tests. Null means either that no child sits there or that the child is
    // of another type.
    static MenuItemLabelEx* buttonAt(const Vec2& position)
    {
        for (engine::Node* child : buttons()->getChildren())
            if (child->getPosition() == position) return dynamic_cast<MenuItemLabelEx*>(child);
        return nullptr;
    }
    // The cast is unchecked: it holds for items whose label is a Sprite, as the menu's picture
    // buttons are, and must not be used on an item with a text label.
    static engine::Sprite* pictureOf(MenuItemLabelEx* item) { return static_cast<engine::Sprite*>(item->getLabel()); }
    // Takes design coordinates with y running upwards: tap(600, 450) reaches the view as (600,
    // 270). Begin and end share id 1 so that they form one touch, and both are sent without a
    // frame between them; callers step afterwards to let the result take effect.
    void tap(float x, float y)
    {
        const intptr_t ids[] = {1};
        const float xs[] = {x};
        const float ys[] = {kHeight - y}; // frame pixels run downwards
        _view->handleTouchesBegin(1, ids, xs, ys);
        _view->handleTouchesEnd(1, ids, xs, ys);
    }
    // Matches the name exactly and keeps the recorded order. It sees what was recorded since the
    // last clear(), and gives an empty list when nothing matches.
    static std::vector<std::string> audioCalls(const std::string& name)
    {
        std::vector<std::string> out;
        for (const auto& call : engine::AudioRecorder::calls())
            if (call.name == name) out.push_back(call.toString());
        return out;
    }
    /// RGBA of the design-space point in the last drawn frame.
    std::vector<uint8_t> pixelAt(const std::vector<uint8_t>& rgba, const Vec2& p) const
    {
        const int x = static_cast<int>(p.x);
        // Rows are stored from the top, hence the flip: y 150 is row 720 - 1 - 150 = 569. The
        // point has to lie inside the frame, as nothing is clamped; y 720 would give row -1.
        const int row = kHeight - 1 - static_cast<int>(p.y);
        // Four bytes a pixel: (600, 150) starts at (569 * 1200 + 600) * 4 = 2733600.
        const size_t at = (static_cast<size_t>(row) * kWidth + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
    // Steps a frame before reading, so that a change made since the last one, such as a hidden
    // node, is in the picture. Each call therefore also moves game time on by a frame.
    std::vector<uint8_t> drawnFrame()
    {
        step(1);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(_view->readPixels(&rgba));
        return rgba;
    }

    // Null until launch(), and replaced by every further launch, so a copy of this pointer must
    // not be kept across relaunch().
    engine::GLViewEGL* _view = nullptr;
    std::vector<std::string> _savedPaths;
};

// Checks both sides of the one-second mark: 58 frames are 0.97 s and the four further ones make
// 62, or 1.03 s. The stack still holds one screen afterwards, so the menu has taken the splash's
// place instead of being laid over it.
TEST_F(MenuRunTest, SplashStaysOneSecondThenTheMenuIsAloneOnTheStackWithMusic)
{
    launch();
    ASSERT_NE(dynamic_cast<SplashScreen*>(current()), nullptr);
    EXPECT_EQ(AppManager::getInstance()->getScreens().size(), 1u);
    // The back key does not leave the splash.
    _view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    _view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    step(58); // 0.97 s
    EXPECT_NE(dynamic_cast<SplashScreen*>(current()), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    EXPECT_TRUE(audioCalls("playBackgroundMusic").empty());

    step(4); // past 1.0 s
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(AppManager::getInstance()->getScreens().size(), 1u);
    // Comparing the whole list checks three things at once: the music was started once, with sound
    // 1, and with true as its second argument.
    EXPECT_EQ(audioCalls("playBackgroundMusic"),
              (std::vector<std::string>{"playBackgroundMusic(" + Res::getSound(1) + ",true)"}));
    // Start-up reached the bridges: the device id, the ads init with its configuration, and the menu's banner.
    EXPECT_EQ(AppManager::mDeviceId, "desktop-device-0");
    EXPECT_EQ(calls("AdsHelper.init").size(), 1u);
    EXPECT_EQ(calls("FIRDatabaseHelper.getConfigAds").size(), 1u);
    const std::vector<std::string> all = allCalls();
    // Finds the first hideBanner and demands that showBanner is the very next bridge call, so
    // another call slipped in between the two would fail the test.
    const auto hide = std::find(all.begin(), all.end(), "AdsHelper.hideBanner()");
    ASSERT_NE(hide, all.end());
    EXPECT_EQ(*(hide + 1), "AdsHelper.showBanner(1)");
}

TEST_F(MenuRunTest, MenuShowsBackdropLogoSixButtonsAndTheGamesStrip)
{
    launchToMenu();
    engine::Menu* menuNode = buttons();
    ASSERT_NE(menuNode, nullptr);
    EXPECT_EQ(menuNode->getLocalZOrder(), 1);
    ASSERT_EQ(menuNode->getChildren().size(), 6u);
    // Pairs each button's position with its picture number. The table is used twice: here to
    // compare textures, and further down as the list of points to probe in the drawn frame.
    const struct {
        Vec2 at;
        int image;
    } expected[] = {{{600, 450}, 132}, {{300, 150}, 135}, {{450, 150}, 134},
                    {{750, 150}, 136}, {{600, 150}, 138}, {{900, 150}, 133}};
    for (const auto& e : expected) {
        MenuItemLabelEx* item = buttonAt(e.at);
        ASSERT_NE(item, nullptr) << e.image;
        // Compares texture pointers, not pixels, so it relies on the lookup giving back the same
        // texture object for the same number.
        EXPECT_EQ(pictureOf(item)->getTexture(), MySprite::getTexttureCacle(e.image)) << e.image;
    }
    // The default remote configuration of the desktop lists three games: one cell each, names shown.
    engine::TableView* strip = menu()->getTable();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getUsedCells().size(), 3u);
    engine::Node* firstCell = strip->getUsedCells().at(0);
    auto* firstName = dynamic_cast<engine::Label*>(firstCell->getChildByTag(MenuScreen::kTagCellName));
    ASSERT_NE(firstName, nullptr);
    EXPECT_EQ(firstName->getString(), "Sky Courier");

    // Each part is drawn: hiding it changes the pixel at its centre.
    const std::vector<uint8_t> full = drawnFrame();
    const std::string shot = testenv::makeTempDir("menu-screenshot") + "menu.png";
    EXPECT_TRUE(_view->saveScreenshot(shot)) << shot;
    // Pairs a node with a point where it should be visible. The backdrop is probed at (60, 660),
    // away from the points used for the logo and the buttons, because a part drawn over it there
    // would hide the change.
    std::vector<std::pair<engine::Node*, Vec2>> parts;
    BaseLayer* layer = current()->getLayer();
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture() == MySprite::getTexttureCacle(130)) parts.push_back({sprite, {60, 660}});
        if (sprite && sprite->getTexture() == MySprite::getTexttureCacle(139)) parts.push_back({sprite, {600, 600}});
    }
    // Guards the probing below: had either picture not been found, its check would otherwise drop
    // out unnoticed.
    ASSERT_EQ(parts.size(), 2u) << "backdrop and logo";
    for (const auto& e : expected) parts.push_back({buttonAt(e.at), e.at});
    for (const auto& part : parts) {
        // One part is hidden at a time and shown again straight after its frame is read, so each
        // comparison with the full frame differs by that part alone.
        part.first->setVisible(false);
        const std::vector<uint8_t> without = drawnFrame();
        part.first->setVisible(true);
        EXPECT_NE(pixelAt(full, part.second), pixelAt(without, part.second))
            << "nothing drawn at (" << part.second.x << ", " << part.second.y << ")";
    }
}

TEST_F(MenuRunTest, SplashPictureStripAndCellsSitWhereTheyBelong)
{
    launch();
    engine::Sprite* splash = nullptr;
    for (engine::Node* child : current()->getLayer()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture() == MySprite::getTexttureCacle(39)) splash = sprite;
    }
    ASSERT_NE(splash, nullptr) << "the splash shows picture 39";
    // The middle of the 1200 x 720 design area.
    EXPECT_EQ(splash->getPosition(), Vec2(600, 360));

    step(65);
    ASSERT_NE(menu(), nullptr);
    engine::TableView* strip = menu()->getTable();
    ASSERT_NE(strip, nullptr);
    // With the anchor at (0, 0) this is the lower left corner. The 690-wide strip is centred:
    // (1200 - 690) / 2 = 255.
    EXPECT_EQ(strip->getPosition(), Vec2(255, 200));
    EXPECT_EQ(strip->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(strip->getViewSize(), engine::Size(690, 200));
    ASSERT_FALSE(strip->getUsedCells().empty());
    engine::Node* cell = strip->getUsedCells().at(0);
    engine::Node* name = cell->getChildByTag(MenuScreen::kTagCellName);
    engine::Node* picture = cell->getChildByTag(MenuScreen::kTagCellPicture);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(name->getPosition(), Vec2(100, 30));
    // Relative to the cell, so the first picture's centre is at (255 + 100, 200 + 95) = (355, 295)
    // on the screen.
    EXPECT_EQ(picture->getPosition(), Vec2(100, 95));
}

TEST_F(MenuRunTest, SoundButtonSwapsItsPictureAndTheSwitchSurvivesARestart)
{
    launchToMenu();
    MenuItemLabelEx* soundButton = buttonAt({750, 150});
    ASSERT_NE(soundButton, nullptr);
    // Drops what the launch recorded, so that the counts below belong to the tap alone.
    engine::AudioRecorder::clear();
    tap(750, 150);
    step(1);
    EXPECT_EQ(pictureOf(soundButton)->getTexture(), MySprite::getTexttureCacle(137));
    EXPECT_FALSE(AppManager::getInstance()->soundIsPlay());
    EXPECT_EQ(audioCalls("pauseBackgroundMusic").size(), 1u);
    EXPECT_TRUE(audioCalls("playEffect").empty()) << "switching the sound off clicked";

    relaunch();
    step(65);
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(AppManager::getInstance()->soundIsPlay());
    // The button found before the restart went with its screen, so it has to be looked up again
    // before it is used.
    soundButton = buttonAt({750, 150});
    ASSERT_NE(soundButton, nullptr);
    EXPECT_EQ(pictureOf(soundButton)->getTexture(), MySprite::getTexttureCacle(137));
    EXPECT_TRUE(audioCalls("playBackgroundMusic").empty());

    // Back on: the picture swaps back and the music the launch asked for starts; no click either way.
    tap(750, 150);
    step(1);
    EXPECT_EQ(pictureOf(soundButton)->getTexture(), MySprite::getTexttureCacle(136));
    EXPECT_TRUE(AppManager::getInstance()->soundIsPlay());
    // The recorder has not been emptied since the relaunch, so a count of one covers the whole
    // second run: nothing while the switch was off, then a single start after the tap.
    EXPECT_EQ(audioCalls("playBackgroundMusic").size(), 1u);
    EXPECT_TRUE(audioCalls("playEffect").empty());
}

TEST_F(MenuRunTest, ButtonsClickAndCallTheirBridges)
{
    launchToMenu();
    engine::AudioRecorder::clear();
    clearCalls();
    const Vec2 taps[] = {{300, 150}, {450, 150}};
    // Neither of these two buttons opens a screen, so the menu stays on top and the second tap
    // still finds its button.
    for (const Vec2& at : taps) {
        tap(at.x, at.y);
        step(1);
    }
    EXPECT_EQ(audioCalls("playEffect").size(), 2u);
    for (const engine::AudioRecorder::Call& call : engine::AudioRecorder::calls()) {
        if (call.name != "playEffect") continue;
        ASSERT_FALSE(call.args.empty());
        EXPECT_EQ(call.args[0], Res::getSound(11)) << "the click is sound 11";
    }
    // The full list is compared, so besides the order this also shows that the two taps made no
    // other bridge call.
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"GameHelper.shareApp()", "GameHelper.rate()"}));
    ASSERT_NE(menu(), nullptr);

    // The upgrade and shop buttons click and open their screens above the menu; their back buttons return.
    tap(600, 150);
    step(1);
    EXPECT_EQ(audioCalls("playEffect").size(), 3u);
    auto* upgrade = dynamic_cast<UpgradeScreen*>(current());
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(AppManager::getInstance()->getScreens().size(), 2u);
    upgrade->back();
    step(2);
    ASSERT_NE(menu(), nullptr);
    tap(900, 150);
    step(1);
    // The click count is never reset in this test. It goes from 3 to 5 because back() on the
    // upgrade screen clicks once and the shop button once; the 7 below adds the shop's back() and
    // the play button in the same way.
    EXPECT_EQ(audioCalls("playEffect").size(), 5u);
    auto* shop = dynamic_cast<ShopScreen*>(current());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(AppManager::getInstance()->getScreens().size(), 2u);
    shop->back();
    step(2);
    ASSERT_NE(menu(), nullptr);

    // Drops what opening and closing the two screens sent to the bridges, leaving the banner calls
    // caused by the play button.
    clearCalls();
    tap(600, 450);
    step(1);
    EXPECT_EQ(audioCalls("playEffect").size(), 7u);
    EXPECT_NE(dynamic_cast<SelectMapScreen*>(current()), nullptr) << "play opens the map selection";
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"AdsHelper.hideBanner()", "AdsHelper.showBanner(1)"}));
}

TEST_F(MenuRunTest, TouchedGameOpensItsStoreLink)
{
    launchToMenu();
    // Start-up and the menu make bridge calls of their own; clearing them ties what follows to the
    // touch.
    clearCalls();
    engine::AudioRecorder::clear();
    // The strip spans x 255..945, y 200..400; the second cell sits at 485..715.
    tap(600, 300);
    step(1);
    EXPECT_TRUE(audioCalls("playEffect").empty()) << "a touched game plays no click";
    EXPECT_EQ(calls("GameHelper.openWeb"),
              (std::vector<std::string>{
                  "GameHelper.openWeb(\"https://play.google.com/store/apps/details?id=com.example.reefdiver\")"}));
}

// Six promoted games on a strip three cells wide: scrolling by a whole view recycles the three cells, and each then
// shows the name of its new game.
TEST_F(MenuRunTest, RecycledCellsShowTheNameOfTheirNewGame)
{
    // Each entry has the form name,link,picture and ends in a semicolon.
    std::string six;
    for (int i = 0; i < 6; ++i)
        six += "G" + std::to_string(i) + ",https://example.com/g" + std::to_string(i) + ",https://example.com/p;";
    // Must come before the launch, since the configuration is requested during start-up.
    scriptSet("FIRDatabaseHelper.config.linkMoreGame", six);
    launchToMenu();
    engine::TableView* strip = menu()->getTable();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getUsedCells().size(), 3u);
    // Copies the cell pointers, because the strip's own list changes when it scrolls; they are
    // needed later to tell a reused cell from a newly made one.
    std::vector<engine::TableViewCell*> first(strip->getUsedCells().begin(), strip->getUsedCells().end());

    // 690 is three cells of 230, so games 0 to 2 leave the view and 3 to 5 fill it.
    strip->setContentOffset(Vec2(-690.f, 0.f));
    step(1);
    ASSERT_EQ(strip->getUsedCells().size(), 3u);
    for (engine::TableViewCell* cell : strip->getUsedCells()) {
        EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "cell " << cell->getIdx() << " is new";
        EXPECT_GE(cell->getIdx(), 3);
        auto* name = dynamic_cast<engine::Label*>(cell->getChildByTag(MenuScreen::kTagCellName));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "G" + std::to_string(cell->getIdx()));
        EXPECT_NE(cell->getChildByTag(MenuScreen::kTagCellPicture), nullptr);
    }
    clearCalls();
    // The point lies 600 - 255 + 690 = 1035 into the content, and 1035 / 230 is 4.5, hence index
    // 4. This shows that touches follow the scrolled content and not the cell's first game.
    tap(600, 300); // the middle cell now shows game 4
    step(1);
    EXPECT_EQ(calls("GameHelper.openWeb"),
              (std::vector<std::string>{"GameHelper.openWeb(\"https://example.com/g4\")"}));
}

// The strip's pictures come from a real local server: each cell shows its game's downloaded picture, fitted
// into 110 x 110 around (100, 95) of the cell.
TEST_F(MenuRunTest, StripShowsDownloadedPictures)
{
    testenv::TestHttpServer server;
    const uint8_t reds[] = {250, 0, 0};
    const uint8_t greens[] = {0, 250, 0};
    std::map<std::string, std::string> pictures;
    for (int i = 0; i < 3; ++i) {
        // Twice as wide as high, so that fitting into a square has to scale by the width. The
        // three pictures are plain red, green and blue, which lets the drawn strip show which game
        // got which one.
        std::vector<uint8_t> rgba(220 * 110 * 4);
        for (size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = reds[i];
            rgba[p + 1] = greens[i];
            rgba[p + 2] = i == 2 ? 250 : 0;
            rgba[p + 3] = 255;
        }
        auto* image = new engine::Image();
        image->initWithRawData(rgba.data(), 220, 110, false);
        const std::string file = testenv::makeTempDir("strip-png") + "p.png";
        // Goes through a file so that the server can hand out real PNG bytes, which the game then
        // has to decode as it would any download.
        image->saveToPng(file);
        // The image is reference counted: new gave this code one reference, and this gives it
        // back.
        image->release();
        std::vector<uint8_t> bytes;
        engine::FileUtils::getInstance()->getContents(file, &bytes);
        pictures["/p" + std::to_string(i) + ".png"] = std::string(bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(server.start([&pictures](const testenv::TestHttpServer::Request& r) {
        testenv::TestHttpServer::Reply reply;
        auto it = pictures.find(r.path);
        if (it == pictures.end()) {
            reply.status = 404;
        } else {
            reply.body = it->second;
        }
        return reply;
    }));
    std::string games;
    for (int i = 0; i < 3; ++i)
        games += "G" + std::to_string(i) + ",https://example.com/g" + std::to_string(i) + "," + server.baseUrl() + "/p" +
                 std::to_string(i) + ".png;";
    scriptSet("FIRDatabaseHelper.config.linkMoreGame", games);
    launchToMenu();
    engine::TableView* strip = menu()->getTable();
    ASSERT_NE(strip, nullptr);
    // Looks the cell up by index on each call and not by its place in the list. The result is null
    // when that cell is not in use or has no picture yet.
    auto pictureOfCell = [strip](int i) -> engine::Sprite* {
        for (engine::TableViewCell* cell : strip->getUsedCells()) {
            if (cell->getIdx() == i)
                return dynamic_cast<engine::Sprite*>(cell->getChildByTag(MenuScreen::kTagCellPicture));
        }
        return nullptr;
    };
    // Downloads take real time, which stepped frames do not measure, so the wait is bounded by the
    // wall clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allShown = [&]() {
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* picture = pictureOfCell(i);
            if (!picture || !picture->getTexture()) return false;
        }
        return true;
    };
    while (!allShown() && std::chrono::steady_clock::now() < until) {
        // Frames must keep running while waiting, so that a finished download can reach its cell;
        // the short sleep leaves time for the transfer between them.
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop also ends on the deadline, so the condition is checked once more before the
    // pictures are used.
    ASSERT_TRUE(allShown());
    // One request for each picture, however many frames the wait took: waiting cells do not ask
    // again.
    EXPECT_EQ(server.requestCount(), 3u);
    const std::vector<uint8_t> rgba = drawnFrame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The smaller of 110 / 220 and 110 / 110 wins, so the picture is drawn 110 x 55.
        EXPECT_FLOAT_EQ(pictureOfCell(i)->getScaleX(), 0.5f) << "220 x 110 fitted into 110 x 110";
        // The cell's picture centre on the screen: strip at (255, 200), cells 230 wide, picture at (100, 95).
        const std::vector<uint8_t> p = pixelAt(rgba, Vec2(255.f + 230.f * i + 100.f, 295.f));
        // For game 1 the point is 255 + 230 + 100 = 585 across and 295 up, where the green picture
        // has red 0 and green 250.
        EXPECT_EQ(p[0], reds[i]);
        EXPECT_EQ(p[1], greens[i]);
    }
}

// A screen that covers the menu and is finished again, as the map, upgrade and shop screens will.
class CoverScreen : public BaseScreen {
public:
    // The new screen is handed to the autorelease pool, so the caller owns no reference; it has to
    // be passed on at once to something that keeps it, as the test does with switchScreen().
    static CoverScreen* create()
    {
        auto* screen = new CoverScreen();
        screen->autorelease();
        return screen;
    }
    // Adds nothing to its layer and makes no bridge call of its own.
    void onCreateLayer(BaseLayer*) override {}
};

// The menu's display is built anew when it comes back to the top: a configuration that arrived meanwhile fills the
// strip, the sound picture follows the switch, and the banner is asked for again.
TEST_F(MenuRunTest, MenuComingBackToTheTopIsBuiltAnew)
{
    launchToMenu();
    MenuScreen* const theMenu = menu();
    engine::TableView* const oldStrip = theMenu->getTable();
    ASSERT_NE(oldStrip, nullptr);
    oldStrip->retain(); // kept past its layer, to see that it no longer reaches the screen
    AppManager::getInstance()->switchScreen(CoverScreen::create());
    step(1);
    ASSERT_NE(dynamic_cast<CoverScreen*>(current()), nullptr);
    // The retained strip outlives its layer, so these links have to be cut: otherwise it could
    // still call into a menu that no longer shows it.
    EXPECT_EQ(oldStrip->getDataSource(), nullptr);
    EXPECT_EQ(oldStrip->getDelegate(), nullptr);
    oldStrip->release();

    // Arrives while the cover is on top, with four games instead of the three of the default, so
    // the later cell count tells a rebuilt strip from the old one.
    FIRHelper::onConfigAds("A,https://a,p;B,https://b,p;C,https://c,p;D,https://d,p", "0", "", 20, 15000, 3);
    // Set directly and not through the button, so the menu can learn of it only when it builds its
    // display again.
    AppManager::getInstance()->setSoundOn_Off(false);
    clearCalls();
    AppManager::getInstance()->finishCurrentScreen();
    step(1);

    // The screen object is the same one as before; what is new is the layer and the strip in it.
    ASSERT_EQ(menu(), theMenu);
    engine::TableView* strip = theMenu->getTable();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getParent(), theMenu->getLayer());
    // The data source counts four games, while the view of 690 has room for three cells of 230, so
    // three are in use.
    EXPECT_EQ(theMenu->numberOfCellsInTableView(strip), 4);
    ASSERT_EQ(strip->getUsedCells().size(), 3u);
    auto* name = dynamic_cast<engine::Label*>(strip->getUsedCells().at(0)->getChildByTag(MenuScreen::kTagCellName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "A");
    MenuItemLabelEx* soundButton = buttonAt({750, 150});
    ASSERT_NE(soundButton, nullptr);
    EXPECT_EQ(pictureOf(soundButton)->getTexture(), MySprite::getTexttureCacle(137));
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"AdsHelper.hideBanner()", "AdsHelper.showBanner(1)"}));
}

// The same key pair is sent to the splash in the first test, where it must not request the end; on
// the menu one press and release is enough.
TEST_F(MenuRunTest, BackKeyOnTheMenuEndsTheApplication)
{
    launchToMenu();
    _view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    _view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    // The end is carried out by the main loop, so a frame is run before asking for it.
    step(1);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

} // namespace
