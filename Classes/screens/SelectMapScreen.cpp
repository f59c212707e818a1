#include "screens/SelectMapScreen.h"

#include <algorithm>
#include <functional>
#include <new>

#include "engine/base/StringUtils.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/PlayScreen.h"
#include "screens/ShopScreen.h"
#include "screens/UpgradeScreen.h"
#include "services/AdvHelper.h"
#include "services/GameHelper.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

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
constexpr float kCellSide = 400.f;

const char* const kFont = "fonts/UTM Helve.ttf";
const char* const kGameTitle = "Quillantor";

engine::Label* addCounter(engine::Node* button, const Vec2& position, int value)
{
    engine::Label* label =
        makeLabel(engine::StringUtils::format("%d", value), kFont, 40, position, engine::Color3B(253, 239, 108));
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setAlignment(engine::TextHAlignment::LEFT);
    button->addChild(label);
    return label;
}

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

    // The backdrop fills the design space, so it is not aspect-corrected.
    engine::Sprite* backdrop = MySprite::create(kImgBackdrop);
    backdrop->setPosition(Vec2(600.f, 360.f));
    layer->addChild(backdrop);
    backdrop->setLocalZOrder(-2);

    if (engine::Sprite* title = makeSprite(kImgTitle, Vec2(600.f, 720.f), true)) {
        title->setAnchorPoint(Vec2(0.5f, 1.f));
        layer->addChild(title);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    layer->addChild(menu, 1);
    auto addButton = [menu](int imageId, const Vec2& position, const std::function<void(engine::Sprite*)>& handler) {
        engine::Sprite* sprite = MySprite::create(imageId);
        MenuItemLabelEx* item = MenuItemLabelEx::create(sprite, [handler, sprite](engine::Ref*) { handler(sprite); });
        Util::reScaleSprite(item);
        item->setPosition(position);
        menu->addChild(item);
        return item;
    };
    addButton(kImgBack, Vec2(50.f, 670.f), [this](engine::Sprite*) { finish(); });
    MenuItemLabelEx* lives = addButton(kImgLives, Vec2(230.f, 670.f), [this](engine::Sprite*) { upgrade(); });
    MenuItemLabelEx* coins = addButton(kImgCoins, Vec2(1000.f, 670.f), [this](engine::Sprite*) { buyCoin(); });
    addButton(kImgShare, Vec2(300.f, 150.f), [this](engine::Sprite*) { share(); });
    addButton(kImgRate, Vec2(450.f, 150.f), [this](engine::Sprite*) { rate(); });
    addButton(app->soundIsPlay() ? kImgSoundOn : kImgSoundOff, Vec2(750.f, 150.f),
              [this](engine::Sprite* sprite) { sound(sprite); });
    addButton(kImgUpgrade, Vec2(600.f, 150.f), [this](engine::Sprite*) { upgrade(); });
    addButton(kImgShop, Vec2(900.f, 150.f), [this](engine::Sprite*) { shop(); });

    // Children of their buttons, so they zoom with them.
    addCounter(lives, Vec2(80.f, 38.f), app->getBonusHealth() + kBaseLives);
    addCounter(coins, Vec2(70.f, 38.f), app->getCoin());

    table = engine::TableView::create(this, engine::Size(1200.f, 500.f));
    table->setPosition(Vec2(0.f, 80.f));
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    layer->addChild(table, 0);

    // Shows the highest unlocked map: 3 scrolls one cell, 4 two, 5 and above to the far end (-1200).
    const int shown = std::min(app->getMaxLevel(), 5);
    if (shown > 2) table->setContentOffset(Vec2(-400.f * static_cast<float>(shown - 2), 0.f), false);
}

void SelectMapScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    AdvHelper::hideBanner();
    AdvHelper::showBanner(1, nullptr);
}

void SelectMapScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    // The strip may outlive this screen in the autorelease pool; it must not call back into it.
    if (table) {
        table->setDelegate(nullptr);
        table->setDataSource(nullptr);
        table = nullptr;
    }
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
        engine::Node* menu = cell->getChildByTag(kTagCellMenu);
        auto* button = menu ? dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(kTagMapButton)) : nullptr;
        if (button) updateBtnPlay(button, idx);
        return cell;
    }
    cell = engine::TableViewCell::create();
    MenuItemLabelEx* button = getBtnPlay(idx);
    button->setPosition(Vec2(kCellSide / 2.f, kCellSide / 2.f));
    button->setTag(kTagMapButton);
    engine::Menu* menu = engine::Menu::create();
    menu->addChild(button);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    cell->addChild(menu, 0, kTagCellMenu);
    return cell;
}

void SelectMapScreen::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}
void SelectMapScreen::scrollViewDidScroll(engine::ScrollView*) {}
void SelectMapScreen::scrollViewDidFinishScroll(engine::ScrollView*) {}

MenuItemLabelEx* SelectMapScreen::getBtnPlay(long index)
{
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
    button->setCallback([this, cell](engine::Ref*) { play(cell + 1); });
    applyLock(button, cell);
}

void SelectMapScreen::applyLock(MenuItemLabelEx* button, long index)
{
    if (AppManager::getInstance()->getMaxLevel() <= index) {
        setLock(button);
    } else {
        setUnlock(button);
    }
}

void SelectMapScreen::setLock(MenuItemLabelEx* button)
{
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
    app->setLevel(level);
    app->resetCoinReborn();
    app->resetTimesWatchVideo();
    app->switchScreen(PlayScreen::create());
}

void SelectMapScreen::share()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    GameHelper::shareApp("", kGameTitle);
}

void SelectMapScreen::rate()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    GameHelper::rate();
}

void SelectMapScreen::sound(engine::Sprite* sprite)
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

void SelectMapScreen::upgrade()
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    app->switchScreen(UpgradeScreen::create());
}

void SelectMapScreen::buyCoin()
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    app->switchScreen(ShopScreen::create());
}

void SelectMapScreen::shop() { buyCoin(); }
