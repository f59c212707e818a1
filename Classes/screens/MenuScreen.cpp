/*
 * Shows the main menu and a strip of promoted games. onCreateLayer() builds the display from the
 * current sound switch and game list, with buttons that lead to ScreenActions. The strip then asks
 * this object for its cell count, sizes and contents, which come from OtherGame by index.
 * onDesTroyLayer() breaks the strip's links to the screen, so the pointers to the layer and strip
 * hold only between those two calls.
 */
#include "screens/MenuScreen.h"

#include <new>

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "screens/ScreenActions.h"
#include "screens/ScreenParts.h"
#include "screens/SelectMapScreen.h"
#include "screens/ShopScreen.h"
#include "screens/UpgradeScreen.h"
#include "services/GameHelper.h"
#include "services/ImageLoader.h"
#include "services/OtherGame.h"
#include "widgets/UiMakers.h"

using engine::Vec2;

namespace {

constexpr int kImgBackdrop = 130;
constexpr int kImgPlay = 132;
constexpr int kImgShop = 133;
constexpr int kImgRate = 134;
constexpr int kImgShare = 135;
constexpr int kImgSoundOn = 136;
constexpr int kImgSoundOff = 137;
constexpr int kImgUpgrade = 138;
constexpr int kImgLogo = 139;

const char* const kCellFont = "fonts/UTM Helve.ttf";

} // namespace

MenuScreen* MenuScreen::create()
{
    auto* screen = new (std::nothrow) MenuScreen();
    if (screen) screen->autorelease();
    return screen;
}

void MenuScreen::onCreate() { BaseScreen::onCreate(); }

void MenuScreen::onCreateLayer(BaseLayer* layer)
{
    mLayerMenu = layer;

    // The negative order keeps the backdrop behind the layer's other children, whatever the order
    // in which they are added.
    ScreenParts::addBackdrop(layer, kImgBackdrop)->setLocalZOrder(-2);
    if (engine::Sprite* logo = makeSprite(kImgLogo, Vec2(600.f, 600.f), true)) layer->addChild(logo);

    engine::Menu* menu = ScreenParts::addMenu(layer);
    // The handlers capture this screen, so it must outlive the buttons in the layer.
    ScreenParts::addButton(menu, kImgPlay, Vec2(600.f, 450.f), [this](engine::Sprite*) { play(); });
    ScreenParts::addButton(menu, kImgShare, Vec2(300.f, 150.f), [this](engine::Sprite*) { share(); });
    ScreenParts::addButton(menu, kImgRate, Vec2(450.f, 150.f), [this](engine::Sprite*) { rate(); });
    // The switch is read at each build, so a rebuilt layer shows the right picture; within one
    // layer, sound() changes it on the sprite.
    ScreenParts::addButton(menu, AppManager::getInstance()->soundIsPlay() ? kImgSoundOn : kImgSoundOff,
                           Vec2(750.f, 150.f), [this](engine::Sprite* sprite) { sound(sprite); });
    ScreenParts::addButton(menu, kImgUpgrade, Vec2(600.f, 150.f), [this](engine::Sprite*) { upgrade(); });
    ScreenParts::addButton(menu, kImgShop, Vec2(900.f, 150.f), [this](engine::Sprite*) { shop(); });

    // Requested before the strip exists, because the strip takes its cell count from OtherGame.
    OtherGame::getInstance()->getListOtherGame();
    // The width of 690 shows three cells of 230. From x 255 the strip reaches 945, which centres
    // it on 600, under the play button.
    mTable = ScreenParts::makeStrip(this, this, engine::Size(690.f, 200.f), Vec2(255.f, 200.f));
    mTable->setAnchorPoint(Vec2(0.f, 0.f));
    // The high order puts the strip above the button menu and the other children.
    layer->addChild(mTable, 10000);
}

void MenuScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    ScreenParts::refreshBanner();
}

void MenuScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    // The strip holds plain pointers to this screen, which must go before the screen can. The call
    // also sets mTable to null.
    ScreenParts::forgetStrip(mTable);
    mLayerMenu = nullptr;
}

void MenuScreen::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) engine::Director::getInstance()->end();
}

// Read afresh on each request, so the count follows the current list.
long MenuScreen::numberOfCellsInTableView(engine::TableView*) { return OtherGame::getInstance()->getSize(); }

engine::Size MenuScreen::tableCellSizeForIndex(engine::TableView*, long) { return engine::Size(230.f, 200.f); }

engine::TableViewCell* MenuScreen::tableCellAtIndex(engine::TableView* table, long idx)
{
    // A cell that scrolled out of view is refilled when one is waiting; otherwise a new one is
    // built. Either way the cell leaves here with the contents for idx.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        reUseCell(cell, idx);
    } else {
        cell = engine::TableViewCell::create();
        createTableViewCell(cell, idx);
    }
    return cell;
}

// Lays out a cell of 230 by 200: the picture's box of 110 centred at y 95 spans 40 to 150, leaving
// room for the name at y 30. A null game gives an empty link and name, but the cell is still made.
void MenuScreen::createTableViewCell(engine::TableViewCell* cell, long index)
{
    OtherGameModel* game = OtherGame::getInstance()->getGame(static_cast<int>(index));
    // No placeholder: a picture that cannot be downloaded leaves the sprite empty.
    engine::Sprite* picture = engine::Sprite::create();
    ImageLoader::loadImage(game ? game->linkImage : std::string(), picture, engine::Size(110.f, 110.f), SCALE_FIT);
    picture->setPosition(Vec2(100.f, 95.f));
    // The tag is how reUseCell() finds the picture again, so both must use the same one.
    cell->addChild(picture, 1, kTagCellPicture);

    engine::Label* name = engine::Label::createWithTTF(game ? game->name : std::string(), kCellFont, 20.f,
                                                       engine::Size(230.f, 0.f), engine::TextHAlignment::CENTER,
                                                       engine::TextVAlignment::CENTER);
    // The cell then holds only its picture, and reUseCell() skips the missing name.
    if (!name) return;
    name->setColor(engine::Color3B(255, 255, 255));
    name->setPosition(Vec2(100.f, 30.f));
    cell->addChild(name, 2, kTagCellName);
}

// Must renew everything createTableViewCell() filled in, as the cell still shows another game.
// Position, colour and font do not depend on the game and stay.
void MenuScreen::reUseCell(engine::TableViewCell* cell, long index)
{
    OtherGameModel* game = OtherGame::getInstance()->getGame(static_cast<int>(index));
    // The cell keeps the previous game's picture until the new one is applied.
    if (engine::Node* picture = cell->getChildByTag(kTagCellPicture))
        ImageLoader::loadImage(game ? game->linkImage : std::string(), picture, engine::Size(110.f, 110.f), SCALE_FIT);
    // The cast gives null for a missing child, so a cell without a name passes through.
    if (auto* name = dynamic_cast<engine::Label*>(cell->getChildByTag(kTagCellName)))
        name->setString(game ? game->name : std::string());
}

void MenuScreen::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // The link is looked up by the cell's index at the moment of the touch; the cell itself stores
    // none.
    GameHelper::openWeb(OtherGame::getInstance()->getLinkApp(static_cast<int>(cell->getIdx())));
}

// Scrolling needs no work here, because cells are filled on request in tableCellAtIndex().
void MenuScreen::scrollViewDidScroll(engine::ScrollView*) {}

void MenuScreen::scrollViewDidFinishScroll(engine::ScrollView*) {}

// Each press makes a new screen, which open() passes on to the screen stack.
void MenuScreen::play() { ScreenActions::open(SelectMapScreen::create()); }

void MenuScreen::share() { ScreenActions::share(); }

void MenuScreen::rate() { ScreenActions::rate(); }

// The sprite is the button's own picture, supplied by ScreenParts::addButton().
void MenuScreen::sound(engine::Sprite* sprite) { ScreenActions::flipSound(sprite); }

void MenuScreen::upgrade() { ScreenActions::open(UpgradeScreen::create()); }

void MenuScreen::shop() { ScreenActions::open(ShopScreen::create()); }
