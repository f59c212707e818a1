/*
 * Checks the upgrade screen from its price table up to buying, scrolling and paging in the running
 * game. Levels and coins are set on the manager, the screen is opened, and the helpers read
 * prices, description lines and highlights from the cells by tag. Those helpers see only cells in
 * view, so show() or a new content offset comes before them. The weapons start at level 1 and go
 * up to 4, while the extra lives of item 6 go from 0 to 3, which shifts their prices and
 * highlights by one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ShopRunTest.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "screens/MenuScreen.h"
#include "screens/ShopScreen.h"
#include "screens/UpgradeScreen.h"
#include "utils/GameConstants.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;
using shoptest::ShopRunTest;

namespace {

// The colour of a description line whose level is owned; lines() tells owned lines by it.
const engine::Color3B kOwned(253, 239, 108);
const char* const kWarning = "YOU HAVE NOT ENOUGH COINS!";

// Opening the screen is separate from reaching the menu, so that a test can set coins and levels
// in between and have the screen built with them.
class UpgradeScreenTest : public ShopRunTest {
protected:
    void launchToUpgrade()
    {
        launchToMenu();
        openUpgrade();
    }
    void openUpgrade()
    {
        auto* menu = dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen());
        ASSERT_NE(menu, nullptr);
        menu->upgrade();
        step(1);
        ASSERT_NE(screen(), nullptr);
    }
    // Null while another screen is on top. cell() and show() use it unchecked, so the upgrade
    // screen must be the current one.
    static UpgradeScreen* screen()
    {
        return dynamic_cast<UpgradeScreen*>(AppManager::getInstance()->getCurrentScreen());
    }
    static engine::TableViewCell* cell(long t) { return screen()->getTable()->cellAtIndex(t); }
    /// Brings item t's cell into view.
    static void show(int t)
    {
        engine::TableView* table = screen()->getTable();
        // Cells are 600 wide and the offset stops at the end of the strip: item 6 asks for -3600
        // and gets -3000, where items 5 and 6 are both in view.
        table->setContentOffset(Vec2(std::max(-600.f * static_cast<float>(t), table->minContainerOffset().x), 0.f));
        // A frame runs before the cells are looked up at the new offset.
        step(1);
    }
    static MenuItemLabelEx* buyButton(long t)
    {
        engine::Node* menu = cell(t) ? cell(t)->getChildByTag(UpgradeScreen::kTagCellMenu) : nullptr;
        return menu ? dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(UpgradeScreen::kTagButton)) : nullptr;
    }
    static std::string priceOf(long t)
    {
        MenuItemLabelEx* button = buyButton(t);
        auto* label = button ? dynamic_cast<engine::Label*>(button->getChildByTag(UpgradeScreen::kTagPrice)) : nullptr;
        // A missing label gives a text of its own, so it cannot pass for an empty price.
        return label ? label->getString() : "<none>";
    }
    /// The three description lines of item t's cell, and which of them are highlighted.
    static std::vector<std::string> lines(long t, std::vector<bool>* owned = nullptr)
    {
        std::vector<std::string> texts;
        engine::Node* info = cell(t) ? cell(t)->getChildByTag(UpgradeScreen::kTagCellInfo) : nullptr;
        if (!info) return texts;
        // Texts and flags are added together in child order, so entry k of both belongs to line k.
        for (engine::Node* child : info->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                texts.push_back(label->getString());
                if (owned) owned->push_back(label->getColor() == kOwned);
            }
        return texts;
    }
    static int ownedLines(long t)
    {
        std::vector<bool> owned;
        lines(t, &owned);
        int n = 0;
        for (bool o : owned) n += o ? 1 : 0;
        return n;
    }
    // Activates the button directly, without a touch. It must be in view and enabled, so a test of
    // a maxed item checks isEnabled() instead.
    static void press(long t)
    {
        MenuItemLabelEx* button = buyButton(t);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->activate();
    }
};

TEST(UpgradePrices, TableOfPricesAndLinesWithItsEnds)
{
    const struct {
        // The second number is the level to be bought, not the one owned. Level 1 of a weapon
        // costs 0 because it is there from the start, and a level past the top gives -1, which is
        // 5 for a weapon but 4 for the lives. An item outside 0 to 6 costs 0.
        int t, next, price;
    } prices[] = {{0, 1, 0},  {0, 2, 500},  {0, 3, 1500},  {0, 4, 4000}, {0, 5, -1},  {0, 0, 0},  {1, 1, 0},  {3, 2, 1000},
                  {5, 3, 3000}, {1, 4, 8000}, {2, 5, -1},  {6, 1, 1500}, {6, 2, 4000}, {6, 3, 10000}, {6, 4, -1},
                  {6, 0, 0},  {7, 2, 0},    {-1, 2, 0}};
    for (const auto& p : prices) EXPECT_EQ(getUpgradePrice(p.t, p.next), p.price) << p.t << " " << p.next;
    EXPECT_EQ(getUpgradeInfoText(0, 4), "Super Improve");
    EXPECT_EQ(getUpgradeInfoText(1, 2), "Improve fire rate");
    EXPECT_EQ(getUpgradeInfoText(4, 3), "Improve fire rate 2");
    EXPECT_EQ(getUpgradeInfoText(6, 3), "Bonus 3 Life");
    // Levels past the top, a weapon's starting level and unknown items all have an empty text.
    EXPECT_EQ(getUpgradeInfoText(6, 4), "");
    EXPECT_EQ(getUpgradeInfoText(0, 1), "");
    EXPECT_EQ(getUpgradeInfoText(9, 2), "");
}

TEST_F(UpgradeScreenTest, AFreshInstallShowsTheFirstPricesAndNoLineOwned)
{
    launchToUpgrade();
    EXPECT_EQ(screen()->getCoinsLabel()->getString(), "0");
    EXPECT_EQ(screen()->getLivesLabel()->getString(), "3");
    // One price per item in order. The weapons show the price of level 2 and the last entry that
    // of the first extra life.
    const char* expected[] = {"500", "1000", "1000", "1000", "1000", "1000", "1500"};
    for (int t = 0; t < UPGRADE_ITEM_COUNT; ++t) {
        SCOPED_TRACE(t);
        // At most two of the seven cells are in view, so each is scrolled to before it is read.
        show(t);
        EXPECT_EQ(priceOf(t), expected[t]);
        EXPECT_TRUE(buyButton(t)->isEnabled());
        EXPECT_EQ(lines(t).size(), 3u);
        EXPECT_EQ(ownedLines(t), 0);
    }
    show(0);
    EXPECT_EQ(lines(0), (std::vector<std::string>{"Improve damage", "Improve shoot range", "Super Improve"}));
    show(6);
    EXPECT_EQ(lines(6), (std::vector<std::string>{"Bonus 1 Life", "Bonus 2 Life", "Bonus 3 Life"}));
}

struct LevelCase {
    int t;
    // A weapon's level, or the number of extra lives for the life item.
    int level;
    const char* price;
    // Highlighted lines: one less than the level for a weapon, as level 1 has no line, but equal
    // to it for lives. Weapon level 3 gives 2, and so do 2 extra lives.
    int owned;
};

class UpgradeLevelTest : public UpgradeScreenTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevelTest, PriceEnabledStateAndHighlightsFollowTheSavedLevel)
{
    const LevelCase c = GetParam();
    launchToMenu();
    // Lives are saved apart from weapon levels, so they have a setter of their own. Both run
    // before the screen is opened, which must then show the saved level.
    if (c.t == UPGRADE_ITEM_LIFE)
        AppManager::getInstance()->setBonusHealth(c.level);
    else
        AppManager::getInstance()->setLVBullet(c.level, c.t);
    openUpgrade();
    show(c.t);
    EXPECT_EQ(priceOf(c.t), c.price);
    EXPECT_EQ(buyButton(c.t)->isEnabled(), std::string(c.price) != "MAX");
    EXPECT_EQ(ownedLines(c.t), c.owned);
    std::vector<bool> owned;
    lines(c.t, &owned);
    // The count alone would accept any two lines. Owned lines must be the first ones: with 2 owned
    // the flags are true, true, false.
    for (size_t k = 0; k < owned.size(); ++k) EXPECT_EQ(owned[k], static_cast<int>(k) < c.owned) << "line " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Levels, UpgradeLevelTest,
                         ::testing::Values(LevelCase{0, 2, "1500", 1}, LevelCase{0, 3, "4000", 2},
                                           LevelCase{0, 4, "MAX", 3}, LevelCase{2, 2, "3000", 1},
                                           LevelCase{5, 4, "MAX", 3}, LevelCase{6, 1, "4000", 1},
                                           LevelCase{6, 2, "10000", 2}, LevelCase{6, 3, "MAX", 3}));

TEST_F(UpgradeScreenTest, ExactCoinsBuyTheNextLevelAndTheCellShowsItAtOnce)
{
    launchToMenu();
    AppManager::getInstance()->addCoin(500);
    openUpgrade();
    // No frame runs between the press and the checks, so the cell and the counter have to change
    // within the press itself.
    press(0);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(AppManager::getInstance()->getLVBullet(WEAPON_F), 2);
    EXPECT_EQ(priceOf(0), "1500");
    EXPECT_EQ(ownedLines(0), 1);
    std::vector<bool> owned;
    lines(0, &owned);
    EXPECT_TRUE(owned[0]);
    EXPECT_EQ(screen()->getCoinsLabel()->getString(), "0");
    EXPECT_TRUE(labelsOnLayer(kWarning).empty());
    // Saved together: the store holds the spent balance and the new level.
    engine::UserDefault::purgeForTests();
    // The default of -1 differs from the expected 0, so a balance that was not saved cannot pass
    // for one that was spent.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("key_save_coin", -1), 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("key_save_bullet0", -1), 2);
}

TEST_F(UpgradeScreenTest, TooFewCoinsShowTheWarningForOneSecondAndChangeNothing)
{
    launchToMenu();
    // One coin short of the 500 that level 2 of the first item costs.
    AppManager::getInstance()->addCoin(499);
    openUpgrade();
    press(0);
    EXPECT_EQ(coins(), 499);
    EXPECT_EQ(AppManager::getInstance()->getLVBullet(WEAPON_F), 1);
    EXPECT_EQ(priceOf(0), "500");
    ASSERT_EQ(labelsOnLayer(kWarning).size(), 1u);
    EXPECT_EQ(labelsOnLayer(kWarning)[0]->getPosition(), Vec2(600.f, 330.f));
    EXPECT_EQ(labelsOnLayer(kWarning)[0]->getColor(), engine::Color3B(255, 0, 0));
    press(0);
    EXPECT_EQ(labelsOnLayer(kWarning).size(), 2u) << "each press adds another warning";
    // Both warnings were added with no frame between them, so they end together. After 58 frames
    // their second is not over; after 61 it is.
    step(58);
    EXPECT_EQ(labelsOnLayer(kWarning).size(), 2u);
    step(3);
    EXPECT_TRUE(labelsOnLayer(kWarning).empty());
    EXPECT_EQ(coins(), 499);
}

TEST_F(UpgradeScreenTest, ThreeExtraLivesReadMaxWithTheCounterAtSix)
{
    launchToMenu();
    // Exactly the sum of the three prices, 15500, so the balance ends at 0 only if each life was
    // charged once at its own price.
    AppManager::getInstance()->addCoin(1500 + 4000 + 10000);
    openUpgrade();
    show(6);
    press(6);
    // Three lives from the start plus the one just bought.
    EXPECT_EQ(screen()->getLivesLabel()->getString(), "4");
    EXPECT_EQ(priceOf(6), "4000");
    press(6);
    // The second press costs 4000 and the third 10000, since the button takes its new price with
    // each purchase.
    press(6);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(AppManager::getInstance()->getBonusHealth(), 3);
    EXPECT_EQ(priceOf(6), "MAX");
    // No fourth life is on offer, so the button is off as well as reading MAX.
    EXPECT_FALSE(buyButton(6)->isEnabled());
    EXPECT_EQ(ownedLines(6), 3);
    EXPECT_EQ(screen()->getLivesLabel()->getString(), "6");
    EXPECT_EQ(screen()->getCoinsLabel()->getString(), "0");
}

TEST_F(UpgradeScreenTest, ARecycledCellShowsItsNewItemWhole)
{
    launchToMenu();
    AppManager::getInstance()->setLVBullet(4, WEAPON_F); // F at the top: its cell shows MAX, disabled
    AppManager::getInstance()->setLVBullet(3, WEAPON_A);
    openUpgrade();
    EXPECT_FALSE(buyButton(0)->isEnabled());
    // Kept to prove by address that this very cell is used again, and not a new one.
    engine::TableViewCell* first = cell(0);
    screen()->getTable()->setContentOffset(Vec2(-1200.f, 0.f));
    step(1);
    ASSERT_EQ(cell(0), nullptr);
    EXPECT_TRUE(cell(2) == first || cell(3) == first) << "F's cell was recycled";
    // Either of the two may be the cell that showed the first item, so both get the full check.
    for (int t : {2, 3}) {
        SCOPED_TRACE(t);
        auto* picture = dynamic_cast<engine::Sprite*>(cell(t)->getChildByTag(UpgradeScreen::kTagCellPicture));
        ASSERT_NE(picture, nullptr);
        auto* image = dynamic_cast<engine::Sprite*>(picture->getChildByTag(UpgradeScreen::kTagItemImage));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getTexture(), MySprite::getTexttureCacle(upgradeItemImageIds[t]));
        auto* name = dynamic_cast<engine::Label*>(picture->getChildByTag(UpgradeScreen::kTagItemName));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), upgradeItemNames[t]);
        EXPECT_EQ(lines(t), (std::vector<std::string>{"Improve fire rate 1", "Improve fire rate 2", "Improve damage"}));
        EXPECT_TRUE(buyButton(t)->isEnabled());
        // A price label left over from the earlier item would make this 3.
        EXPECT_EQ(buyButton(t)->getChildren().size(), 2u) << "the picture and one price label";
        EXPECT_EQ(picture->getPosition(), Vec2(160.f, 350.f));
        EXPECT_EQ(cell(t)->getChildByTag(UpgradeScreen::kTagCellInfo)->getPosition(), Vec2(180.f, 350.f));
        EXPECT_EQ(buyButton(t)->getPosition(), Vec2(160.f, 150.f));
    }
    EXPECT_EQ(priceOf(2), "1000");
    EXPECT_EQ(ownedLines(2), 0);
    // Set to level 3 above, so the cell offers level 4 and highlights two lines, while its
    // neighbour at level 1 highlights none.
    EXPECT_EQ(priceOf(3), "8000");
    EXPECT_EQ(ownedLines(3), 2);

    // Back: the recycled cell of F reads MAX again, disabled, and its button buys F (not the item it showed).
    screen()->getTable()->setContentOffset(Vec2(0.f, 0.f));
    step(1);
    EXPECT_EQ(priceOf(0), "MAX");
    EXPECT_FALSE(buyButton(0)->isEnabled());
    EXPECT_EQ(ownedLines(0), 3);
    // Just enough for level 2 of item 1. Its cell was scrolled out and back, so a button holding
    // an old index would buy something else.
    AppManager::getInstance()->addCoin(1000);
    press(1);
    EXPECT_EQ(AppManager::getInstance()->getLVBullet(WEAPON_L), 2);
    EXPECT_EQ(priceOf(1), "3000");
}

TEST_F(UpgradeScreenTest, ChangePageStaysWithinTheStripAtBothEnds)
{
    launchToUpgrade();
    engine::TableView* table = screen()->getTable();
    // On the first page, going back changes neither the page nor the offset.
    screen()->changePage(false);
    EXPECT_EQ(screen()->getPage(), 0);
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 0.f));
    // A page is 1200 wide. Page 3 would start at -3600, but seven cells of 600 less the view of
    // 1200 leave 3000 to scroll, so it stops at -3000. The fourth call finds no further page.
    const float ends[] = {-1200.f, -2400.f, -3000.f, -3000.f};
    for (float x : ends) {
        screen()->changePage(true);
        EXPECT_EQ(table->getContentOffset(), Vec2(x, 0.f)) << "page " << screen()->getPage();
    }
    EXPECT_EQ(screen()->getPage(), 3);
    EXPECT_EQ(table->minContainerOffset().x, -3000.f);
    screen()->changePage(false);
    EXPECT_EQ(screen()->getPage(), 2);
    // The offset follows from the page number: page 2 is at -2400, not 1200 back from the -3000
    // where page 3 had stopped.
    EXPECT_EQ(table->getContentOffset(), Vec2(-2400.f, 0.f));
    step(1);
    // At -2400 the view covers 2400 to 3600 of the strip, which is cells 4 and 5.
    EXPECT_NE(cell(5), nullptr);
}

TEST_F(UpgradeScreenTest, TheCoinsButtonOpensTheShopAndComingBackShowsTheNewBalance)
{
    launchToUpgrade();
    screen()->buyCoin();
    step(1);
    auto* shop = dynamic_cast<ShopScreen*>(AppManager::getInstance()->getCurrentScreen());
    ASSERT_NE(shop, nullptr);
    // The menu and the upgrade screen stay below the shop, so going back returns to the same
    // upgrade screen.
    EXPECT_EQ(AppManager::getInstance()->getScreens().size(), 3u);
    shop->buyMoney(1);
    // The store answers on this thread, and the pack is paid once a frame has run.
    step(1);
    EXPECT_EQ(coins(), 800);
    shop->back();
    step(2);
    ASSERT_NE(screen(), nullptr);
    // The counter must be refreshed on return, as the coins were added while another screen was on
    // top.
    EXPECT_EQ(screen()->getCoinsLabel()->getString(), "800");
    EXPECT_EQ(screen()->getPage(), 0);
    // The back key returns to the menu.
    _view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    // The release completes the key press, and the frames after it let the screen close.
    _view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    step(2);
    EXPECT_NE(dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen()), nullptr);
}

} // namespace
