/*
 * Builds the map selection's display and starts a run from it. onCreateLayer lays out backdrop,
 * buttons, counters and strip from the values AppManager holds at that moment. The strip then asks
 * back through the data source methods, which make a cell's button with getBtnPlay or re-target a
 * recycled one with updateBtnPlay; both finish in applyLock, so picture, callback and lock follow
 * the same cell index. A press reaches play(), which stores the chosen map in AppManager and
 * switches to the play screen.
 */
#include "screens/SelectMapScreen.h"

#include <algorithm>
#include <new>

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/PlayScreen.h"
#include "screens/ScreenActions.h"
#include "screens/ScreenParts.h"
#include "screens/ShopScreen.h"
#include "screens/UpgradeScreen.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;

namespace {

constexpr int kImgBack = 60;
constexpr int kImgBackdrop = 130;
constexpr int kImgShop = 133;
constexpr int kImgRate = 134;
constexpr int kImgShare = 135;
constexpr int kImgSoundOn = 136;
constexpr int kImgSoundOff = 137;
constexpr int kImgUpgrade = 138;
constexpr int kImgCoins = 149;
constexpr int kImgLives = 150;
constexpr int kImgLock = 151;
constexpr int kImgTitle = 152;
constexpr int kSoundClick = 11;
// A run starts with three lives plus the bought ones.
constexpr int kBaseLives = 3;
// Six cells of this width make a strip 2400 wide. The scroll step in onCreateLayer is the same 400
// written out, so the two must change together.
constexpr float kCellSide = 400.f;

} // namespace

SelectMapScreen* SelectMapScreen::create()
{
    auto* screen = new (std::nothrow) SelectMapScreen();
    if (screen) screen->autorelease();
    return screen;
}

void SelectMapScreen::onCreateLayer(BaseLayer* newLayer)
{
    layer = newLayer;
    AppManager* app = AppManager::getInstance();

    // Below the strip, which goes in at z-order 0; the buttons' menu lies above both at 1.
    ScreenParts::addBackdrop(layer, kImgBackdrop)->setLocalZOrder(-2);
    ScreenParts::addTitleBar(layer, kImgTitle);

    engine::Menu* menu = ScreenParts::addMenu(layer);
    ScreenParts::addButton(menu, kImgBack, Vec2(50.f, 670.f), [this](engine::Sprite*) { finish(); });
    MenuItemLabelEx* lives =
        ScreenParts::addButton(menu, kImgLives, Vec2(230.f, 670.f), [this](engine::Sprite*) { upgrade(); });
    MenuItemLabelEx* coins =
        ScreenParts::addButton(menu, kImgCoins, Vec2(1000.f, 670.f), [this](engine::Sprite*) { buyCoin(); });
    ScreenParts::addButton(menu, kImgShare, Vec2(300.f, 150.f), [this](engine::Sprite*) { share(); });
    ScreenParts::addButton(menu, kImgRate, Vec2(450.f, 150.f), [this](engine::Sprite*) { rate(); });
    // The picture follows the sound state at build time; later presses hand the button's own
    // sprite to the handler.
    ScreenParts::addButton(menu, app->soundIsPlay() ? kImgSoundOn : kImgSoundOff, Vec2(750.f, 150.f),
                           [this](engine::Sprite* sprite) { sound(sprite); });
    ScreenParts::addButton(menu, kImgUpgrade, Vec2(600.f, 150.f), [this](engine::Sprite*) { upgrade(); });
    ScreenParts::addButton(menu, kImgShop, Vec2(900.f, 150.f), [this](engine::Sprite*) { shop(); });

    // Children of their buttons, so they zoom with them.
    if (engine::Label* counter = ScreenParts::makeCounter(app->getBonusHealth() + kBaseLives, Vec2(80.f, 38.f)))
        lives->addChild(counter);
    if (engine::Label* counter = ScreenParts::makeCounter(app->getCoin(), Vec2(70.f, 38.f))) coins->addChild(counter);

    // A view 1200 wide shows three 400-wide cells at once, so the far end of the scroll range is
    // 1200 - 2400 = -1200.
    table = ScreenParts::makeStrip(this, this, engine::Size(1200.f, 500.f), Vec2(0.f, 80.f));
    layer->addChild(table, 0);

    // Shows the highest unlocked map: 3 scrolls one cell, 4 two, 5 and above to the far end (-1200).
    const int shown = std::min(app->getMaxLevel(), 5);
    // With 1 or 2 the strip stays where makeStrip left it. With 4 the offset is -400 * 2 = -800,
    // which brings maps 3 to 5 into view.
    if (shown > 2) table->setContentOffset(Vec2(-400.f * static_cast<float>(shown - 2), 0.f), false);
}

void SelectMapScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    ScreenParts::refreshBanner();
}

void SelectMapScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    // Takes the pointer by reference and clears it, so getTable() gives null until the next
    // onCreateLayer.
    ScreenParts::forgetStrip(table);
    layer = nullptr;
}

void SelectMapScreen::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) engine::Director::getInstance()->end();
}

long SelectMapScreen::numberOfCellsInTableView(engine::TableView*) { return kCellCount; }

engine::Size SelectMapScreen::tableCellSizeForIndex(engine::TableView*, long)
{
    return engine::Size(kCellSide, kCellSide);
}

engine::TableViewCell* SelectMapScreen::tableCellAtIndex(engine::TableView* view, long idx)
{
    engine::TableViewCell* cell = view->dequeueCell();
    if (cell) {
        // A recycled cell still carries the button of the index it showed before, so its picture,
        // callback and lock are all brought up to date.
        if (MenuItemLabelEx* button = ScreenParts::cellButton(cell)) updateBtnPlay(button, idx);
        return cell;
    }
    cell = engine::TableViewCell::create();
    ScreenParts::addCellButton(cell, getBtnPlay(idx), Vec2(kCellSide / 2.f, kCellSide / 2.f));
    return cell;
}

void SelectMapScreen::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}
void SelectMapScreen::scrollViewDidScroll(engine::ScrollView*) {}
void SelectMapScreen::scrollViewDidFinishScroll(engine::ScrollView*) {}

MenuItemLabelEx* SelectMapScreen::getBtnPlay(long index)
{
    // An index outside the strip is pulled to the nearest end, which keeps the picture lookup
    // below kCellCount: 9 becomes cell 5, whose button plays map 6.
    const int cell = static_cast<int>(std::clamp<long>(index, 0, kCellCount - 1));
    engine::Sprite* picture = MySprite::create(mapButtonImageIds[cell]);
    MenuItemLabelEx* button = MenuItemLabelEx::create(picture, [this, cell](engine::Ref*) { play(cell + 1); });
    Util::reScaleSprite(button);
    applyLock(button, cell);
    return button;
}

void SelectMapScreen::updateBtnPlay(MenuItemLabelEx* button, long index)
{
    const int cell = static_cast<int>(std::clamp<long>(index, 0, kCellCount - 1));
    if (auto* picture = dynamic_cast<engine::Sprite*>(button->getLabel()))
        MySprite::setTexture(picture, mapButtonImageIds[cell]);
    // The old callback holds the former cell number by value; left in place, it would start the
    // wrong map.
    button->setCallback([this, cell](engine::Ref*) { play(cell + 1); });
    applyLock(button, cell);
}

void SelectMapScreen::applyLock(MenuItemLabelEx* button, long index)
{
    // Cells count from 0 and maps from 1: with a highest map of 3, cells 0 to 2 are open and cell
    // 3, which is map 4, is locked.
    if (AppManager::getInstance()->getMaxLevel() <= index) {
        setLock(button);
    } else {
        setUnlock(button);
    }
}

void SelectMapScreen::setLock(MenuItemLabelEx* button)
{
    // The tagged child marks a button as locked, so one recycled from a locked cell to another
    // locked cell keeps its single lock.
    if (button->getChildByTag(kTagLock)) return;
    button->setEnabled(false);
    engine::Sprite* lock = MySprite::create(kImgLock);
    const engine::Size size = button->getContentSize();
    lock->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    button->addChild(lock, 0, kTagLock);
}

void SelectMapScreen::setUnlock(MenuItemLabelEx* button)
{
    button->setEnabled(true);
    if (button->getChildByTag(kTagLock)) button->removeChildByTag(kTagLock, true);
}

void SelectMapScreen::play(int level)
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    // Level and continue counters are set before PlayScreen::create() runs. The level is not
    // checked here; the cell buttons pass 1 to 6.
    app->setLevel(level);
    app->resetCoinReborn();
    app->resetTimesWatchVideo();
    app->switchScreen(PlayScreen::create());
}

void SelectMapScreen::share() { ScreenActions::share(); }

void SelectMapScreen::rate() { ScreenActions::rate(); }

void SelectMapScreen::sound(engine::Sprite* sprite) { ScreenActions::flipSound(sprite); }

void SelectMapScreen::upgrade() { ScreenActions::open(UpgradeScreen::create()); }

void SelectMapScreen::buyCoin() { ScreenActions::open(ShopScreen::create()); }

void SelectMapScreen::shop() { buyCoin(); }
