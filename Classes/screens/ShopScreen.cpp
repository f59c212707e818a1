/*
 * Builds the shop's strip of coin packs and shows coins as they arrive. Cell 0 is the free pack:
 * watchVideo() asks AdvHelper for a video, and onShowGift credits the coins itself. Cells from 1
 * up sell the pack of the same number: buyMoney hands it to ShopPurchase, which credits the coins
 * and then calls displayGift. Both paths meet there, where the amount is animated and the counter
 * refreshed from AppManager. ShopPurchase outlives the screen and holds it by plain pointer, so
 * the screen has to take itself out before it goes.
 */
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
#include "frame/Toast.h"
#include "screens/ScreenParts.h"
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

const char* const kPurchaseNotStarted = "The purchase could not be started. Please try again later.";

const char* const kFont = "fonts/UTM Helve.ttf";
const Color3B kPackColour(255, 226, 3);
const Color3B kGiftColour(247, 156, 15);
const Color3B kWhite(255, 255, 255);

// Display text alone: the purchase goes by product id. The index is the pack number, so the free
// pack, 0, has no price.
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

// Covers a screen deleted without its teardown calls having run. clearShop leaves the slot alone
// when another shop has taken it since.
ShopScreen::~ShopScreen()
{
    AdvHelper::clearGiftDelegate(this);
    ShopPurchase::getInstance()->clearShop(this);
}

void ShopScreen::onCreateLayer(BaseLayer* layer)
{
    mShopLayer = layer;

    ScreenParts::addBackdrop(layer, kImgBackdrop);
    ScreenParts::addTitleBar(layer, kImgTitleBar);
    engine::Menu* menu = ScreenParts::addMenu(layer);
    ScreenParts::addButton(menu, kImgBack, Vec2(50.f, 670.f), [this](engine::Sprite*) { back(); });

    engine::Sprite* coins = makeSprite(kImgCoinPicture, Vec2(950.f, 670.f), true);
    layer->addChild(coins);
    mCoinsLabel = ScreenParts::makeCounter(AppManager::getInstance()->getCoin(), Vec2(70.f, 38.f));
    if (mCoinsLabel) coins->addChild(mCoinsLabel, 0, kTagCoins);

    // Two 600-wide cells fit into the view at once.
    mTable = ScreenParts::makeStrip(this, this, engine::Size(1200.f, 500.f), Vec2(0.f, 80.f));
    layer->addChild(mTable);

    // Comes last, when the layer and the counter that displayGift relies on are in place.
    ShopPurchase::getInstance()->setShop(this);
}

void ShopScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    ScreenParts::refreshBanner();
}

void ShopScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    // From here on a purchase still credits its coins, but nothing is animated; the counter reads
    // the new total when the display is next built.
    ShopPurchase::getInstance()->clearShop(this);
    ScreenParts::forgetStrip(mTable);
    mCoinsLabel = nullptr;
    mShopLayer = nullptr;
}

void ShopScreen::onDestroy()
{
    BaseScreen::onDestroy();
    // The video delegate stays through onDesTroyLayer and goes only here, so an answer that comes
    // while the display is down can still pay. displayGift and disableFreePack check for the
    // missing layer and strip.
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
        // Picture and button are updated separately, each found by its tag; the positions set at
        // creation still hold, as they do not depend on the index.
        if (auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kTagCellPicture)))
            updateImage(picture, i);
        if (MenuItemLabelEx* button = ScreenParts::cellButton(cell)) updateBtnBuy(button, i);
        return cell;
    }
    cell = engine::TableViewCell::create();
    engine::Sprite* picture = getImage(i);
    picture->setPosition(Vec2(300.f, 300.f));
    cell->addChild(picture, 0, kTagCellPicture);
    ScreenParts::addCellButton(cell, getBtnBuy(i), Vec2(300.f, 120.f));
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
    // An unknown index gets an empty sprite rather than none, so updateImage finds a tagged child
    // to give a texture to when the cell is recycled.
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
    // The old amount label is gone by now, so a cell moving from pack 0 to pack 2 loses it and one
    // moving back gains exactly one.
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

// Places the price by the button's current content size, so that size must be settled first. When
// no label can be made the button stays usable without a price.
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
    // The cell index doubles as the pack number given to buyMoney; 0 gets the video button,
    // enabled while at least one free video is left.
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
        // The two pictures may differ in size, so the content size is renewed before placePrice
        // measures it.
        button->refreshContentSize();
        button->setCallback([this, i](engine::Ref*) { buyMoney(i); });
        placePrice(button, i);
        // Needed because the recycled button may come from the free pack, where it was disabled
        // once the videos ran out.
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
    // Reads the total afresh instead of adding the gift to the text, so overlapping gifts cannot
    // make the counter drift.
    if (mCoinsLabel) mCoinsLabel->setString(engine::StringUtils::format("%d", AppManager::getInstance()->getCoin()));
}

void ShopScreen::buyMoney(int i)
{
    // A number with no product, such as 4, is dropped silently; the toast is kept for a real pack
    // that start() refuses. On success nothing shows yet: the coins are announced through
    // displayGift once the store answers.
    if (ShopPurchase::productIdOfPack(i).empty()) return;
    if (!ShopPurchase::getInstance()->start(i)) Toast::show(AppManager::getInstance(), kPurchaseNotStarted, 2.f);
}

void ShopScreen::watchVideo() { AdvHelper::showGift(this); }

void ShopScreen::onShowGift(int status, int)
{
    if (status != kStatusWatched) return;
    AppManager* app = AppManager::getInstance();
    // Two videos asked for before the last one's answer: only the launch's allowance pays.
    if (!app->takeFreeCoinVideo()) return;
    app->playSoundEff(kSoundReward);
    app->addCoin(kFreeCoins);
    displayGift(kFreeCoins);
    // Checked after the allowance was taken, so the button goes dead with the last paid video.
    if (app->getTimesFreeCoin() < 1) disableFreePack();
}

void ShopScreen::disableFreePack()
{
    // A free pack's cell out of view reads the allowance when it is built or recycled.
    engine::TableViewCell* cell = mTable ? mTable->cellAtIndex(0) : nullptr;
    if (MenuItemLabelEx* button = cell ? ScreenParts::cellButton(cell) : nullptr) button->setEnabled(false);
}

void ShopScreen::onResultWithConsume(int result, std::string first, std::string second)
{
    // Passed on whole, so crediting and the check for repeated tokens stay in one place.
    ShopPurchase::getInstance()->onResultWithConsume(result, std::move(first), std::move(second));
}

// Shows coins that the caller has already credited; it adds none itself. For 800 coins, "+ 800"
// starts over the coin picture, rises 300 in half a second, then the counter is refreshed and the
// label removed.
void ShopScreen::displayGift(int n)
{
    if (!mShopLayer) return;
    engine::Label* label =
        makeLabel(engine::StringUtils::format("+ %d", n), kFont, 60, Vec2(950.f, 670.f), kGiftColour);
    if (!label) return;
    // Z-order 2 keeps the label above the buttons' menu, which is at 1.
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
