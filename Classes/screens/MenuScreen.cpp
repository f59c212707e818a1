#include "screens/MenuScreen.h"

#include <new>

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "screens/SelectMapScreen.h"
#include "screens/ShopScreen.h"
#include "screens/UpgradeScreen.h"
#include "services/AdvHelper.h"
#include "services/GameHelper.h"
#include "services/ImageLoader.h"
#include "services/OtherGame.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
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
constexpr int kSoundClick = 11;

const char* const kCellFont = "fonts/UTM Helve.ttf";
const char* const kGameTitle = "Quillantor";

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

    // The backdrop fills the design space, so it is not aspect-corrected.
    engine::Sprite* backdrop = MySprite::create(kImgBackdrop);
    backdrop->setPosition(Vec2(600.f, 360.f));
    layer->addChild(backdrop);
    backdrop->setLocalZOrder(-2);

    if (engine::Sprite* logo = makeSprite(kImgLogo, Vec2(600.f, 600.f), true)) layer->addChild(logo);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    layer->addChild(menu, 1);
    auto addButton = [menu](int imageId, const Vec2& position, const std::function<void(engine::Sprite*)>& handler) {
        engine::Sprite* sprite = MySprite::create(imageId);
        MenuItemLabelEx* item = MenuItemLabelEx::create(sprite, [handler, sprite](engine::Ref*) { handler(sprite); });
        Util::reScaleSprite(item);
        item->setPosition(position);
        menu->addChild(item);
    };
    addButton(kImgPlay, Vec2(600.f, 450.f), [this](engine::Sprite*) { play(); });
    addButton(kImgShare, Vec2(300.f, 150.f), [this](engine::Sprite*) { share(); });
    addButton(kImgRate, Vec2(450.f, 150.f), [this](engine::Sprite*) { rate(); });
    addButton(AppManager::getInstance()->soundIsPlay() ? kImgSoundOn : kImgSoundOff, Vec2(750.f, 150.f),
              [this](engine::Sprite* sprite) { sound(sprite); });
    addButton(kImgUpgrade, Vec2(600.f, 150.f), [this](engine::Sprite*) { upgrade(); });
    addButton(kImgShop, Vec2(900.f, 150.f), [this](engine::Sprite*) { shop(); });

    OtherGame::getInstance()->getListOtherGame();
    mTable = engine::TableView::create(this, engine::Size(690.f, 200.f));
    mTable->setAnchorPoint(Vec2(0.f, 0.f));
    mTable->setPosition(Vec2(255.f, 200.f));
    mTable->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    mTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mTable->setDelegate(this);
    layer->addChild(mTable, 10000);
}

void MenuScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    AdvHelper::hideBanner();
    AdvHelper::showBanner(1, nullptr);
}

void MenuScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    // The strip may outlive this screen in the autorelease pool; it must not call back into it.
    if (mTable) {
        mTable->setDelegate(nullptr);
        mTable->setDataSource(nullptr);
        mTable = nullptr;
    }
    mLayerMenu = nullptr;
}

void MenuScreen::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) engine::Director::getInstance()->end();
}

long MenuScreen::numberOfCellsInTableView(engine::TableView*) { return OtherGame::getInstance()->getSize(); }

engine::Size MenuScreen::tableCellSizeForIndex(engine::TableView*, long) { return engine::Size(230.f, 200.f); }

engine::TableViewCell* MenuScreen::tableCellAtIndex(engine::TableView* table, long idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        reUseCell(cell, idx);
    } else {
        cell = engine::TableViewCell::create();
        createTableViewCell(cell, idx);
    }
    return cell;
}

void MenuScreen::createTableViewCell(engine::TableViewCell* cell, long index)
{
    OtherGameModel* game = OtherGame::getInstance()->getGame(static_cast<int>(index));
    // No placeholder: a picture that cannot be downloaded leaves the sprite empty.
    engine::Sprite* picture = engine::Sprite::create();
    ImageLoader::loadImage(game ? game->linkImage : std::string(), picture, engine::Size(110.f, 110.f), SCALE_FIT);
    picture->setPosition(Vec2(100.f, 95.f));
    cell->addChild(picture, 1, kTagCellPicture);

    engine::Label* name = engine::Label::createWithTTF(game ? game->name : std::string(), kCellFont, 20.f,
                                                       engine::Size(230.f, 0.f), engine::TextHAlignment::CENTER,
                                                       engine::TextVAlignment::CENTER);
    if (!name) return;
    name->setColor(engine::Color3B(255, 255, 255));
    name->setPosition(Vec2(100.f, 30.f));
    cell->addChild(name, 2, kTagCellName);
}

void MenuScreen::reUseCell(engine::TableViewCell* cell, long index)
{
    OtherGameModel* game = OtherGame::getInstance()->getGame(static_cast<int>(index));
    // The cell keeps the previous game's picture until the new one is applied.
    if (engine::Node* picture = cell->getChildByTag(kTagCellPicture))
        ImageLoader::loadImage(game ? game->linkImage : std::string(), picture, engine::Size(110.f, 110.f), SCALE_FIT);
    if (auto* name = dynamic_cast<engine::Label*>(cell->getChildByTag(kTagCellName)))
        name->setString(game ? game->name : std::string());
}

void MenuScreen::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    GameHelper::openWeb(OtherGame::getInstance()->getLinkApp(static_cast<int>(cell->getIdx())));
}

void MenuScreen::scrollViewDidScroll(engine::ScrollView*) {}

void MenuScreen::scrollViewDidFinishScroll(engine::ScrollView*) {}

void MenuScreen::play()
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    app->switchScreen(SelectMapScreen::create());
}

void MenuScreen::share()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    GameHelper::shareApp("", kGameTitle);
}

void MenuScreen::rate()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    GameHelper::rate();
}

void MenuScreen::sound(engine::Sprite* sprite)
{
    AppManager* app = AppManager::getInstance();
    if (app->soundIsPlay()) {
        MySprite::setTexture(sprite, kImgSoundOff);
    } else {
        // The switch is still off here, so this click is silent.
        app->playSoundEff(kSoundClick);
        MySprite::setTexture(sprite, kImgSoundOn);
    }
    app->setSoundOn_Off(false);
}

void MenuScreen::upgrade()
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    app->switchScreen(UpgradeScreen::create());
}

void MenuScreen::shop()
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    app->switchScreen(ShopScreen::create());
}
