#include "screens/ShopScreen.h"

#include <new>

#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "screens/ShopPurchase.h"
#include "services/AdvHelper.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgCoinPicture = 54;
constexpr int kImgBack = 60;
constexpr int kImgPackBase = 161;
constexpr int kImgBuy = 162;
constexpr int kImgWatch = 168;
constexpr int kImgBackdrop = 170;
constexpr int kImgTitleBar = 171;
constexpr int kSoundClick = 11;
constexpr int kSoundReward = 12;
constexpr int kStatusWatched = 5;

const char* const kFont = "fonts/UTM Helve.ttf";
const Color3B kCounterColour(253, 239, 108);
const Color3B kPackColour(255, 226, 3);
const Color3B kGiftColour(247, 156, 15);
const Color3B kWhite(255, 255, 255);

const char* priceText(int i)
{
    switch (i) {
    case 1:
        return "0.99$";
    case 2:
        return "1.99$";
    case 3:
        return "4.99$";
    default:
        return "";
    }
}

} // namespace

ShopScreen* ShopScreen::create()
{
    auto* screen = new (std::nothrow) ShopScreen();
    if (screen) screen->autorelease();
    return screen;
}

ShopScreen::~ShopScreen()
{
    AdvHelper::clearGiftDelegate(this);
    ShopPurchase::getInstance()->clearShop(this);
}

void ShopScreen::onCreateLayer(BaseLayer* layer)
{
    mShopLayer = layer;

    // The backdrop fills the design space, so it is not aspect-corrected.
    engine::Sprite* backdrop = MySprite::create(kImgBackdrop);
    backdrop->setPosition(Vec2(600.f, 360.f));
    layer->addChild(backdrop);

    if (engine::Sprite* bar = makeSprite(kImgTitleBar, Vec2(600.f, 720.f), true)) {
        bar->setAnchorPoint(Vec2(0.5f, 1.f));
        layer->addChild(bar);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    layer->addChild(menu, 1);
    MenuItemLabelEx* backButton = MenuItemLabelEx::create(MySprite::create(kImgBack), [this](engine::Ref*) { back(); });
    Util::reScaleSprite(backButton);
    backButton->setPosition(Vec2(50.f, 670.f));
    menu->addChild(backButton);

    engine::Sprite* coins = MySprite::create(kImgCoinPicture);
    Util::reScaleSprite(coins);
    coins->setPosition(Vec2(950.f, 670.f));
    layer->addChild(coins);
    mCoinsLabel = makeLabel(engine::StringUtils::format("%d", AppManager::getInstance()->getCoin()), kFont, 40,
                            Vec2(70.f, 38.f), kCounterColour);
    if (mCoinsLabel) {
        mCoinsLabel->setAnchorPoint(Vec2(0.f, 0.5f));
        mCoinsLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
        coins->addChild(mCoinsLabel, 0, kTagCoins);
    }

    mTable = engine::TableView::create(this, engine::Size(1200.f, 500.f));
    mTable->setPosition(Vec2(0.f, 80.f));
    mTable->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    mTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mTable->setDelegate(this);
    layer->addChild(mTable);

    ShopPurchase::getInstance()->setShop(this);
}

void ShopScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    AdvHelper::hideBanner();
    AdvHelper::showBanner(1, nullptr);
}

void ShopScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    ShopPurchase::getInstance()->clearShop(this);
    // The strip may outlive this screen in the autorelease pool; it must not call back into it.
    if (mTable) {
        mTable->setDelegate(nullptr);
        mTable->setDataSource(nullptr);
        mTable = nullptr;
    }
    mCoinsLabel = nullptr;
    mShopLayer = nullptr;
}

void ShopScreen::onDestroy()
{
    BaseScreen::onDestroy();
    AdvHelper::clearGiftDelegate(this);
}

void ShopScreen::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) finish();
}

long ShopScreen::numberOfCellsInTableView(engine::TableView*) { return kCellCount; }

engine::Size ShopScreen::tableCellSizeForIndex(engine::TableView*, long) { return engine::Size(600.f, 500.f); }

engine::TableViewCell* ShopScreen::tableCellAtIndex(engine::TableView* table, long idx)
{
    const int i = static_cast<int>(idx);
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kTagCellPicture)))
            updateImage(picture, i);
        if (engine::Node* menu = cell->getChildByTag(kTagCellMenu))
            if (auto* button = dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(kTagButton)))
                updateBtnBuy(button, i);
        return cell;
    }
    cell = engine::TableViewCell::create();
    engine::Sprite* picture = getImage(i);
    picture->setPosition(Vec2(300.f, 300.f));
    cell->addChild(picture, 0, kTagCellPicture);
    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    MenuItemLabelEx* button = getBtnBuy(i);
    button->setPosition(Vec2(300.f, 120.f));
    menu->addChild(button, 0, kTagButton);
    cell->addChild(menu, 0, kTagCellMenu);
    return cell;
}

void ShopScreen::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void ShopScreen::scrollViewDidScroll(engine::ScrollView*) {}

void ShopScreen::scrollViewDidFinishScroll(engine::ScrollView*) {}

engine::Sprite* ShopScreen::getImage(int i)
{
    engine::Sprite* base = MySprite::create(kImgPackBase);
    Util::reScaleSprite(base);
    const engine::Size size = base->getContentSize();
    const bool known = i >= 0 && i < COIN_PACK_COUNT;
    engine::Sprite* image = known ? MySprite::create(coinPackImageIds[i]) : engine::Sprite::create();
    image->setPosition(Vec2(0.5f * size.width, 0.45f * size.height));
    base->addChild(image, 0, kTagPackImage);
    if (engine::Label* name = makeLabel(known ? coinPackNames[i] : std::string(), kFont, 45,
                                        Vec2(0.5f * size.width, 0.85f * size.height), kPackColour))
        base->addChild(name, 0, kTagPackName);
    if (i == 0) addFreeAmount(base);
    return base;
}

void ShopScreen::updateImage(engine::Sprite* sprite, int i)
{
    const bool known = i >= 0 && i < COIN_PACK_COUNT;
    if (auto* image = dynamic_cast<engine::Sprite*>(sprite->getChildByTag(kTagPackImage))) {
        if (known) MySprite::setTexture(image, coinPackImageIds[i]);
    }
    if (auto* name = dynamic_cast<engine::Label*>(sprite->getChildByTag(kTagPackName)))
        name->setString(known ? coinPackNames[i] : std::string());
    // A recycled cell looks exactly like a new cell of its index: one free amount label, where a new one has it.
    while (engine::Node* amount = sprite->getChildByTag(kTagFreeAmount)) sprite->removeChild(amount, true);
    if (i == 0) addFreeAmount(sprite);
}

void ShopScreen::addFreeAmount(engine::Sprite* base)
{
    const engine::Size size = base->getContentSize();
    if (engine::Label* amount = makeLabel(engine::StringUtils::format("+%d", kFreeCoins), kFont, 45,
                                          Vec2(0.5f * size.width, 0.25f * size.height), kPackColour))
        base->addChild(amount, 0, kTagFreeAmount);
}

engine::Label* ShopScreen::getLabelPrice(int i)
{
    engine::Label* label = engine::Label::createWithTTF(priceText(i), kFont, 40.f);
    if (label) label->setColor(kWhite);
    return label;
}

void ShopScreen::placePrice(MenuItemLabelEx* button, int i)
{
    engine::Label* price = getLabelPrice(i);
    if (!price) return;
    const engine::Size size = button->getContentSize();
    price->setPosition(Vec2(0.5f * size.width, 0.7f * size.height));
    button->addChild(price, 0, kTagPrice);
}

MenuItemLabelEx* ShopScreen::getBtnBuy(int i)
{
    MenuItemLabelEx* button = nullptr;
    if (i > 0) {
        button = MenuItemLabelEx::create(MySprite::create(kImgBuy), [this, i](engine::Ref*) { buyMoney(i); });
        Util::reScaleSprite(button);
        placePrice(button, i);
    } else {
        button = MenuItemLabelEx::create(MySprite::create(kImgWatch), [this](engine::Ref*) { watchVideo(); });
        Util::reScaleSprite(button);
        button->setEnabled(AppManager::getInstance()->getTimesFreeCoin() >= 1);
    }
    return button;
}

void ShopScreen::updateBtnBuy(MenuItemLabelEx* button, int i)
{
    while (engine::Node* price = button->getChildByTag(kTagPrice)) button->removeChild(price, true);
    auto* picture = dynamic_cast<engine::Sprite*>(button->getLabel());
    if (i > 0) {
        if (picture) MySprite::setTexture(picture, kImgBuy);
        button->refreshContentSize();
        button->setCallback([this, i](engine::Ref*) { buyMoney(i); });
        placePrice(button, i);
        button->setEnabled(true);
    } else {
        if (picture) MySprite::setTexture(picture, kImgWatch);
        button->refreshContentSize();
        button->setCallback([this](engine::Ref*) { watchVideo(); });
        button->setEnabled(AppManager::getInstance()->getTimesFreeCoin() >= 1);
    }
}

void ShopScreen::updateDisplay()
{
    if (mCoinsLabel) mCoinsLabel->setString(engine::StringUtils::format("%d", AppManager::getInstance()->getCoin()));
}

void ShopScreen::buyMoney(int i) { ShopPurchase::getInstance()->start(i); }

void ShopScreen::watchVideo() { AdvHelper::showGift(this); }

void ShopScreen::onShowGift(int status, int)
{
    if (status != kStatusWatched) return;
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundReward);
    app->updateTimesFreeCoin();
    app->addCoin(kFreeCoins);
    displayGift(kFreeCoins);
}

void ShopScreen::onResultWithConsume(int result, std::string first, std::string second)
{
    ShopPurchase::getInstance()->onResultWithConsume(result, std::move(first), std::move(second));
}

void ShopScreen::displayGift(int n)
{
    if (!mShopLayer) return;
    engine::Label* label =
        makeLabel(engine::StringUtils::format("+ %d", n), kFont, 60, Vec2(950.f, 670.f), kGiftColour);
    if (!label) return;
    mShopLayer->addChild(label, 2);
    // The label belongs to this screen's layer: leaving the screen removes it with its action, so the callback
    // never runs on a screen that is gone.
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(0.f, 300.f)),
                                              engine::CallFunc::create([this] { updateDisplay(); }),
                                              engine::RemoveSelf::create(true)));
}

void ShopScreen::back()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    finish();
}
