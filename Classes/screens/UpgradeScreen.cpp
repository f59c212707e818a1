/*
 * Sells weapon levels and extra lives for coins, one strip cell per item. The strip asks
 * tableCellAtIndex for cells: a new cell is built by the get methods, a recycled one goes through
 * the update methods, and both find their parts by tag. A tap on a buy button enters upgrade,
 * which reads the level through levelOf, prices the next one with getUpgradePrice, stores coins
 * and level together, then refreshes button, description and counters. Levels and coins live in
 * AppManager; the screen itself keeps widget pointers and a page number.
 */
#include "screens/UpgradeScreen.h"

#include <algorithm>
#include <new>

#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "screens/ScreenActions.h"
#include "screens/ScreenParts.h"
#include "screens/ShopScreen.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr const char* kTag = "UpgradeScreen";
constexpr int kImgHeart = 56;
constexpr int kImgBack = 60;
constexpr int kImgCoins = 149;
constexpr int kImgItemBase = 169;
constexpr int kImgBackdrop = 170;
constexpr int kImgTitleBar = 171;
constexpr int kImgBuy = 172;
constexpr int kSoundClick = 11;
// Added to the bonus wherever lives are shown: two bought lives read as 5.
constexpr int kBaseLives = 3;
constexpr int kLastPage = 3;
constexpr float kPageWidth = 1200.f;

const char* const kFont = "fonts/UTM Helve.ttf";
const char* const kInfoFont = "fonts/Dimbo_Regular.ttf";
const char* const kWarningFont = "fonts/arial.ttf";
// Also a marker: placePrice compares the label's text with it to decide whether the button is
// enabled.
const char* const kMax = "MAX";
const Color3B kOwnedColour(253, 239, 108);
const Color3B kPriceColour(37, 62, 32);
const Color3B kWhite(255, 255, 255);
const Color3B kRed(255, 0, 0);

bool isItem(int t) { return t >= 0 && t < UPGRADE_ITEM_COUNT; }

} // namespace

// Each table is indexed by next - 1. Weapons start at level 1, hence the 0 in their first slot,
// while lives start at 0 bought: WEAPON_F going to level 3 costs first[2] = 1500, the first extra
// life life[0] = 1500. Callers test for a price below 1, which covers both 0 and -1.
int getUpgradePrice(int t, int next)
{
    if (!isItem(t)) return 0;
    if (t == UPGRADE_ITEM_LIFE) {
        static constexpr int life[] = {1500, 4000, 10000};
        if (next > 3) return -1;
        return next >= 1 ? life[next - 1] : 0;
    }
    if (next > 4) return -1;
    static constexpr int first[] = {0, 500, 1500, 4000};
    static constexpr int other[] = {0, 1000, 3000, 8000};
    if (next < 1) return 0;
    return t == WEAPON_F ? first[next - 1] : other[next - 1];
}

std::string getUpgradeInfoText(int t, int level)
{
    if (t == UPGRADE_ITEM_LIFE) {
        switch (level) {
        case 1:
            return "Bonus 1 Life";
        case 2:
            return "Bonus 2 Life";
        case 3:
            return "Bonus 3 Life";
        default:
            return std::string();
        }
    }
    // Weapon texts start at level 2, so level 3 picks lines[1]. This test keeps level - 2 within 0
    // to 2 for the returns below.
    if (!isItem(t) || level < 2 || level > 4) return std::string();
    if (t == WEAPON_F) {
        const char* lines[] = {"Improve damage", "Improve shoot range", "Super Improve"};
        return lines[level - 2];
    }
    if (t == WEAPON_L) {
        const char* lines[] = {"Improve fire rate", "Improve shoot range", "Improve damage"};
        return lines[level - 2];
    }
    const char* lines[] = {"Improve fire rate 1", "Improve fire rate 2", "Improve damage"};
    return lines[level - 2];
}

UpgradeScreen* UpgradeScreen::create()
{
    auto* screen = new (std::nothrow) UpgradeScreen();
    if (screen) screen->autorelease();
    return screen;
}

// Callers add 1 to get the level on sale, for lives and weapons alike.
int UpgradeScreen::levelOf(int t)
{
    AppManager* app = AppManager::getInstance();
    return t == UPGRADE_ITEM_LIFE ? app->getBonusHealth() : app->getLVBullet(t);
}

void UpgradeScreen::onCreateLayer(BaseLayer* layer)
{
    mUpgradeLayer = layer;
    AppManager* app = AppManager::getInstance();

    ScreenParts::addBackdrop(layer, kImgBackdrop);
    ScreenParts::addTitleBar(layer, kImgTitleBar);
    engine::Menu* menu = ScreenParts::addMenu(layer);
    ScreenParts::addButton(menu, kImgBack, Vec2(50.f, 670.f), [this](engine::Sprite*) { back(); });

    mPage = 0;

    MenuItemLabelEx* coins =
        ScreenParts::addButton(menu, kImgCoins, Vec2(950.f, 670.f), [this](engine::Sprite*) { buyCoin(); });
    mCoinsLabel = ScreenParts::makeCounter(app->getCoin(), Vec2(70.f, 38.f));
    if (mCoinsLabel) coins->addChild(mCoinsLabel, 0, kTagCoins);

    engine::Sprite* heart = makeSprite(kImgHeart, Vec2(250.f, 670.f), true);
    layer->addChild(heart);
    mLivesLabel = ScreenParts::makeCounter(app->getBonusHealth() + kBaseLives, Vec2(80.f, 38.f));
    if (mLivesLabel) heart->addChild(mLivesLabel, 0, kTagLives);

    mTable = ScreenParts::makeStrip(this, this, engine::Size(1200.f, 500.f), Vec2(0.f, 80.f));
    layer->addChild(mTable);
}

void UpgradeScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    ScreenParts::refreshBanner();
}

// The labels and the layer belong to the scene, so the pointers are cleared here; updateDisplay
// and upgrade test them before use and then do nothing with widgets that are gone.
void UpgradeScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    ScreenParts::forgetStrip(mTable);
    mCoinsLabel = nullptr;
    mLivesLabel = nullptr;
    mUpgradeLayer = nullptr;
}

void UpgradeScreen::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) finish();
}

long UpgradeScreen::numberOfCellsInTableView(engine::TableView*) { return kCellCount; }

engine::Size UpgradeScreen::tableCellSizeForIndex(engine::TableView*, long) { return engine::Size(600.f, 500.f); }

// A recycled cell still holds the picture, text and callback of the item it showed before, so each
// part is refreshed for the new index, while positions and tags stay from the first build. A part
// added for new cells needs a refresh in the recycled branch too.
engine::TableViewCell* UpgradeScreen::tableCellAtIndex(engine::TableView* table, long idx)
{
    const int t = static_cast<int>(idx);
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kTagCellPicture)))
            updateImage(picture, t);
        if (engine::Node* info = cell->getChildByTag(kTagCellInfo)) updateLabelInfo(info, t);
        if (MenuItemLabelEx* button = ScreenParts::cellButton(cell)) updateBtnBuy(button, t);
        return cell;
    }
    cell = engine::TableViewCell::create();
    engine::Sprite* picture = getImage(t);
    picture->setPosition(Vec2(160.f, 350.f));
    cell->addChild(picture, 0, kTagCellPicture);
    engine::Node* info = getLabelInfo(t);
    info->setPosition(Vec2(180.f, 350.f));
    cell->addChild(info, 0, kTagCellInfo);
    ScreenParts::addCellButton(cell, getBtnBuy(t), Vec2(160.f, 150.f));
    return cell;
}

void UpgradeScreen::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void UpgradeScreen::scrollViewDidScroll(engine::ScrollView*) {}

void UpgradeScreen::scrollViewDidFinishScroll(engine::ScrollView*) {}

engine::Sprite* UpgradeScreen::getImage(int t)
{
    engine::Sprite* base = MySprite::create(kImgItemBase);
    Util::reScaleSprite(base);
    const engine::Size size = base->getContentSize();
    engine::Sprite* image = isItem(t) ? MySprite::create(upgradeItemImageIds[t]) : engine::Sprite::create();
    image->setPosition(Vec2(0.5f * size.width, 0.4f * size.height));
    base->addChild(image, 0, kTagItemImage);
    if (engine::Label* name = makeLabel(isItem(t) ? upgradeItemNames[t] : std::string(), kFont, 35,
                                        Vec2(0.5f * size.width, 0.85f * size.height), kWhite))
        base->addChild(name, 0, kTagItemName);
    return base;
}

void UpgradeScreen::updateImage(engine::Sprite* sprite, int t)
{
    if (!isItem(t)) return;
    if (auto* image = dynamic_cast<engine::Sprite*>(sprite->getChildByTag(kTagItemImage)))
        MySprite::setTexture(image, upgradeItemImageIds[t]);
    if (auto* name = dynamic_cast<engine::Label*>(sprite->getChildByTag(kTagItemName)))
        name->setString(upgradeItemNames[t]);
}

// The offset turns row k into a level: rows 1 to 3 are lives 1 to 3 but weapon levels 2 to 4,
// since weapon level 1 has no text. The rows sit at heights 150, 100 and 50.
engine::Node* UpgradeScreen::getLabelInfo(int t)
{
    engine::Node* block = engine::Node::create();
    block->setContentSize(engine::Size(300.f, 200.f));
    block->setAnchorPoint(Vec2(0.f, 0.5f));
    const bool life = t == UPGRADE_ITEM_LIFE;
    const int offset = life ? 0 : 1;
    const int level = isItem(t) ? levelOf(t) : 0;
    for (int k = 1; k <= 3; ++k) {
        engine::Label* line = makeLabel(getUpgradeInfoText(t, k + offset), kInfoFont, 35,
                                        Vec2(150.f, 200.f - 50.f * static_cast<float>(k)), kWhite);
        if (!line) continue;
        line->setAnchorPoint(Vec2(0.f, 0.5f));
        line->setHorizontalAlignment(engine::TextHAlignment::LEFT);
        // Owned already: extra lives up to the count bought, weapon levels 2 up to the current one.
        const bool owned = life ? level > k - 1 : level > k;
        // A weapon at level 3 lights rows 1 and 2 (3 > 1, 3 > 2) but not row 3. With two lives
        // bought, 2 > 0 and 2 > 1 pass and 2 > 2 fails.
        if (owned) line->setColor(kOwnedColour);
        block->addChild(line);
    }
    return block;
}

// Rebuilds the block, since the colours depend on the level. Position and tag are read before
// removeChild, which may free the old node; the new block takes over the tag so that the next
// lookup finds it.
void UpgradeScreen::updateLabelInfo(engine::Node* node, int t)
{
    engine::Node* parent = node->getParent();
    if (!parent) return;
    engine::Node* block = getLabelInfo(t);
    block->setPosition(node->getPosition());
    const int tag = node->getTag();
    parent->removeChild(node, true);
    parent->addChild(block, 0, tag);
}

engine::Label* UpgradeScreen::getLabelPrice(int t)
{
    const int price = getUpgradePrice(t, levelOf(t) + 1);
    // A weapon at level 4 asks for level 5, and three lives ask for a fourth; both get -1 and show
    // the marker text.
    const std::string text = price < 1 ? std::string(kMax) : engine::StringUtils::format("%d", price);
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 35.f);
    if (label) label->setColor(kPriceColour);
    return label;
}

void UpgradeScreen::placePrice(MenuItemLabelEx* button, int t)
{
    engine::Label* price = getLabelPrice(t);
    if (!price) return;
    const engine::Size size = button->getContentSize();
    price->setPosition(Vec2(0.5f * size.width, 0.5f * size.height + 7.f));
    button->addChild(price, 0, kTagPrice);
    // Set both ways, not just off: a recycled button may have been disabled for a maxed item and
    // has to work again for the next one.
    button->setEnabled(price->getString() != kMax);
}

MenuItemLabelEx* UpgradeScreen::getBtnBuy(int t)
{
    MenuItemLabelEx* button = MenuItemLabelEx::create(MySprite::create(kImgBuy), nullptr);
    button->setCallback([this, button, t](engine::Ref*) { upgrade(button, t); });
    Util::reScaleSprite(button);
    placePrice(button, t);
    return button;
}

// The old callback carries the previous item's index and would buy that item, so it is bound anew.
// Old price labels go first because placePrice adds a new one each time.
void UpgradeScreen::updateBtnBuy(MenuItemLabelEx* button, int t)
{
    button->setCallback([this, button, t](engine::Ref*) { upgrade(button, t); });
    while (engine::Node* price = button->getChildByTag(kTagPrice)) button->removeChild(price, true);
    placePrice(button, t);
}

// For use after a purchase, when the level has just risen: the label is rewritten in place, and
// the button can be switched off here but not on again.
void UpgradeScreen::updatePrice(MenuItemLabelEx* button, int t)
{
    auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(kTagPrice));
    const int price = getUpgradePrice(t, levelOf(t) + 1);
    if (price < 1) {
        if (label) label->setString(kMax);
        button->setEnabled(false);
    } else if (label) {
        label->setString(engine::StringUtils::format("%d", price));
    }
}

void UpgradeScreen::updateDisplay()
{
    AppManager* app = AppManager::getInstance();
    if (mLivesLabel) mLivesLabel->setString(engine::StringUtils::format("%d", app->getBonusHealth() + kBaseLives));
    if (mCoinsLabel) mCoinsLabel->setString(engine::StringUtils::format("%d", app->getCoin()));
}

// The checks come before the transaction, so an early return leaves coins and level untouched.
// Example: WEAPON_F at level 1 with 700 coins costs 500; 200 coins and level 2 are stored, and the
// button then shows 1500.
void UpgradeScreen::upgrade(MenuItemLabelEx* button, int t)
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    if (!isItem(t)) return;
    const int level = levelOf(t);
    const int price = getUpgradePrice(t, level + 1);
    // Only a disabled button shows a top-level item; a direct call must not add coins for a negative price.
    if (price < 1) return;
    // Strictly less: a balance equal to the price buys the item and leaves 0.
    if (app->getCoin() < price) {
        if (!mUpgradeLayer) return;
        engine::Label* warning = makeLabel("YOU HAVE NOT ENOUGH COINS!", kWarningFont, 40, Vec2(600.f, 330.f), kRed);
        if (!warning) return;
        mUpgradeLayer->addChild(warning, 2);
        warning->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create(true)));
        return;
    }
    {
        // The coins and the level are saved together or not at all.
        engine::UserDefault::Transaction transaction;
        app->addCoin(-price);
        if (t == UPGRADE_ITEM_LIFE)
            app->setBonusHealth(level + 1);
        else
            app->setLVBullet(level + 1, t);
        if (!transaction.commit()) {
            app->addCoin(price); // back to the saved balance; the level stayed as saved
            ENGINE_LOGE(kTag, "the store could not save the upgrade of item %d", t);
            return;
        }
    }
    updatePrice(button, t);
    // The description block is a sibling of the menu, so the search climbs from the button through
    // the menu to the cell.
    if (engine::Node* menu = button->getParent())
        if (engine::Node* cell = menu->getParent())
            if (engine::Node* info = cell->getChildByTag(kTagCellInfo)) updateLabelInfo(info, t);
    updateDisplay();
}

void UpgradeScreen::back()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    finish();
}

void UpgradeScreen::buyCoin() { ScreenActions::open(ShopScreen::create()); }

// The page becomes a negative offset: page 2 gives -2400. Page 3 would give -3600, but the strip
// ends at 1200 - 4200 = -3000, so that is used, and going back from there moves 600 instead of
// 1200.
void UpgradeScreen::changePage(bool forward)
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    if (forward && mPage <= kLastPage - 1)
        ++mPage;
    else if (!forward && mPage > 0)
        --mPage;
    if (!mTable) return;
    // The last page would start past the strip's end (7 cells of 600 in a view of 1200): stop at the end.
    const float x = std::max(-kPageWidth * static_cast<float>(mPage), mTable->minContainerOffset().x);
    mTable->setContentOffset(Vec2(x, 0.f), false);
}
