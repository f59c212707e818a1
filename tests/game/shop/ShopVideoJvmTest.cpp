/*
 * Checks the shop's rewarded videos and the cells of its pack strip against the running game. A
 * request goes out through the ads bridge, its answer is paid in a later frame, and the counter of
 * free videos decides whether it pays and whether the free pack's button stays enabled. Tests hold
 * answers back or choose their status through script keys set before the request. The cell tests
 * scroll the strip so that cells are reused, then compare each one with what its pack must show.
 */
#include <string>
#include <vector>

#include "ShopRunTest.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "frame/AppManager.h"
#include "res/Res.h"
#include "screens/ShopScreen.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;
using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

// watchOnce() moves the clock on by this much before each request, so that the spacing between
// videos does not turn it away.
constexpr int64_t kVideoSpacingMs = 15000;

// Tests that hold several requests open script the thread first; the clock and the cell checks are
// shared here.
class ShopVideoTest : public ShopRunTest {
protected:
    void launchToShop()
    {
        launchToMenu();
        openShop();
    }
    /// One rewarded video asked for from the shop, let through by the ads bridge's spacing.
    void watchOnce()
    {
        // The time adds up over calls: the first request of a test is made at noon plus 15 s, the
        // second at noon plus 30 s.
        _now += kVideoSpacingMs;
        setNow(_now);
        shop()->watchVideo();
        settle();
    }
    static engine::Sprite* pictureOf(engine::TableViewCell* cell)
    {
        return dynamic_cast<engine::Sprite*>(cell->getChildByTag(ShopScreen::kTagCellPicture));
    }
    // Counting shows a label left over from a cell's earlier pack, which a lookup by tag could
    // miss by finding just one of the two.
    static int childrenWithTag(engine::Node* node, int tag)
    {
        int n = 0;
        for (engine::Node* child : node->getChildren()) n += child->getTag() == tag ? 1 : 0;
        return n;
    }
    /// A cell shows pack i exactly as a new cell of pack i would.
    static void expectCellOfPack(engine::TableViewCell* cell, int i, bool enabled)
    {
        SCOPED_TRACE("pack " + std::to_string(i));
        ASSERT_NE(cell, nullptr);
        engine::Sprite* picture = pictureOf(cell);
        ASSERT_NE(picture, nullptr);
        auto* image = dynamic_cast<engine::Sprite*>(picture->getChildByTag(ShopScreen::kTagPackImage));
        ASSERT_NE(image, nullptr);
        const int packImages[] = {163, 164, 165, 166};
        EXPECT_EQ(image->getTexture(), MySprite::getTexttureCacle(packImages[i]));
        auto* name = dynamic_cast<engine::Label*>(picture->getChildByTag(ShopScreen::kTagPackName));
        ASSERT_NE(name, nullptr);
        const char* names[] = {"FREE COIN", "800 COINS", "1800 COINS", "5000 COINS"};
        EXPECT_EQ(name->getString(), names[i]);
        // The amount belongs to the free pack alone, so a cell reused for a store pack must have
        // lost it.
        EXPECT_EQ(childrenWithTag(picture, ShopScreen::kTagFreeAmount), i == 0 ? 1 : 0);
        if (i == 0) {
            auto* amount = dynamic_cast<engine::Label*>(picture->getChildByTag(ShopScreen::kTagFreeAmount));
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), "+150");
            EXPECT_EQ(amount->getPosition(), Vec2(0.5f * picture->getContentSize().width,
                                                  0.25f * picture->getContentSize().height));
        }
        MenuItemLabelEx* button = buttonOfCell(cell);
        ASSERT_NE(button, nullptr);
        auto* face = dynamic_cast<engine::Sprite*>(button->getLabel());
        ASSERT_NE(face, nullptr);
        // The free pack's button has a face of its own, and the three store packs share the other
        // one.
        EXPECT_EQ(face->getTexture(), MySprite::getTexttureCacle(i == 0 ? 168 : 162));
        EXPECT_EQ(button->isEnabled(), enabled);
        const char* prices[] = {"", "0.99$", "1.99$", "4.99$"};
        // The reverse of the amount label: store packs have exactly one price and the free pack
        // has none.
        EXPECT_EQ(childrenWithTag(button, ShopScreen::kTagPrice), i == 0 ? 0 : 1);
        if (i > 0) {
            auto* price = dynamic_cast<engine::Label*>(button->getChildByTag(ShopScreen::kTagPrice));
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(price->getString(), prices[i]);
            EXPECT_EQ(price->getPosition(), Vec2(0.5f * button->getContentSize().width,
                                                 0.7f * button->getContentSize().height));
        }
    }

    int64_t _now = bridgetest::kMarch5th2025Noon;
};

TEST_F(ShopVideoTest, ACompletedVideoAddsOneHundredFiftyWithTheRewardSoundAndTheCounterAfterHalfASecond)
{
    launchToShop();
    shop()->watchVideo();
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 1u);
    // The answer has already come on this thread, but it is paid only when a frame runs.
    EXPECT_EQ(coins(), 0);
    step(1);
    EXPECT_EQ(coins(), 150);
    // A launch starts with five free videos, and a paid one uses one up.
    EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 4);
    const std::vector<std::string> effects = audioCalls("playEffect");
    ASSERT_FALSE(effects.empty());
    EXPECT_NE(effects.back().find(Res::getSound(12)), std::string::npos) << effects.back();
    ASSERT_EQ(labelsOnLayer("+ 150").size(), 1u);
    const Vec2 at = labelsOnLayer("+ 150")[0]->getPosition();
    // A rise of 300 in 0.5 s is 10 a frame, so one frame after 670 the label is at 680.
    EXPECT_EQ(at.x, 950.f);
    EXPECT_NEAR(at.y, 680.f, 0.01f) << "from 670, one frame into its 0.5 s rise of 300";
    // That makes 29 frames, one short of the 30 in half a second, so the counter still shows the
    // old balance. Two more frames pass the end, where the counter changes and the label is gone.
    step(28);
    EXPECT_EQ(shop()->getCoinsLabel()->getString(), "0");
    step(2);
    EXPECT_EQ(shop()->getCoinsLabel()->getString(), "150");
    EXPECT_TRUE(labelsOnLayer("+ 150").empty());
    EXPECT_EQ(readBack(), (Saved{150, 0}));
}

TEST_F(ShopVideoTest, OnlyAVideoWatchedToTheEndPays)
{
    launchToShop();
    // Every round goes through watchOnce(), so an unpaid video is due to its status and not to the
    // spacing. None of them uses up a free video either.
    for (int status : {0, 1, 2, 4, 6, 8}) {
        SCOPED_TRACE(status);
        scriptSet("AdsHelper.showGift.status", std::to_string(status));
        watchOnce();
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 5);
    }
    EXPECT_TRUE(labelsOnLayer("+ 150").empty());
}

TEST_F(ShopVideoTest, TheFifthVideoDisablesTheFreePackAtOnceAndAWatchedAnswerBeyondItPaysNothing)
{
    launchToShop();
    // Four videos pay 600 and leave one, so the button must still be enabled.
    for (int i = 0; i < 4; ++i) watchOnce();
    EXPECT_TRUE(buttonOfCell(cellAt(0))->isEnabled());
    // Two videos asked for before either answer: the launch's last free-coin video pays, the other does not.
    scriptSet("AdsHelper.showGift.thread", "held");
    watchOnce();
    watchOnce();
    // Four answered requests and two held ones: the second went out because the counter still
    // stood at 1.
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 6u);
    engine::LogCapture log;
    EXPECT_EQ(releaseHeldOnJavaThread(), 2);
    settle();
    // 600 plus 150 for the fifth video; the sixth answer finds the counter at 0.
    EXPECT_EQ(coins(), 750);
    EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 0) << "never below 0";
    EXPECT_TRUE(log.contains("pays nothing"));
    EXPECT_FALSE(buttonOfCell(cellAt(0))->isEnabled()) << "the cell in view, at once";

    // A newly opened shop must build the button from the same counter, not only change the cell
    // that was in view.
    shop()->back();
    step(2);
    openShop();
    EXPECT_FALSE(buttonOfCell(cellAt(0))->isEnabled());
    EXPECT_EQ(readBack(), (Saved{750, 0}));
}

TEST_F(ShopVideoTest, RecycledCellsLookExactlyLikeNewCellsOfTheirPackBothWays)
{
    launchToShop();
    engine::TableView* strip = shop()->getTable();
    // The view is two cells wide, so packs 0 and 1 are in view now and packs 2 and 3 after a move
    // of -1200.
    ASSERT_EQ(strip->getUsedCells().size(), 2u);
    expectCellOfPack(cellAt(0), 0, true);
    expectCellOfPack(cellAt(1), 1, true);
    // Kept to compare addresses later: the same object has to come back under another index.
    engine::TableViewCell* freeCell = cellAt(0);

    strip->setContentOffset(Vec2(-1200.f, 0.f));
    step(1);
    ASSERT_EQ(cellAt(0), nullptr);
    expectCellOfPack(cellAt(2), 2, true);
    expectCellOfPack(cellAt(3), 3, true);
    EXPECT_TRUE(cellAt(2) == freeCell || cellAt(3) == freeCell) << "the free pack's cell was recycled";

    // Back with no free-coin video left: the recycled cell shows the video button disabled, one amount label.
    for (int i = 0; i < 5; ++i) AppManager::getInstance()->updateTimesFreeCoin();
    // The counter changed while pack 0 was out of view, so its state must be set when the cell is
    // filled again.
    strip->setContentOffset(Vec2(0.f, 0.f));
    step(1);
    expectCellOfPack(cellAt(0), 0, false);
    expectCellOfPack(cellAt(1), 1, true);
    // The disabled free pack's cell recycled for a store pack is enabled again.
    strip->setContentOffset(Vec2(-1200.f, 0.f));
    step(1);
    expectCellOfPack(cellAt(2), 2, true);
    expectCellOfPack(cellAt(3), 3, true);
    strip->setContentOffset(Vec2(0.f, 0.f));
    step(1);

    // A recycled store pack's button buys its new pack.
    scriptSet("BillingHelper.purchaseWithConsume.thread", "none");
    // This cell showed another pack before the last scroll, so a button that kept its old index
    // would ask for the wrong product. The store gives no answer here, as the call alone is
    // checked.
    buttonOfCell(cellAt(1))->activate();
    EXPECT_EQ(calls("BillingHelper.purchaseWithConsume"),
              (std::vector<std::string>{"BillingHelper.purchaseWithConsume(\"com.vornix.drovak.package1\")"}));
}

TEST_F(ShopVideoTest, AVideoAnswerAfterLeavingTheShopReachesNobody)
{
    scriptSet("AdsHelper.showGift.thread", "held");
    launchToShop();
    shop()->watchVideo();
    shop()->back();
    step(3);
    // One answer was released, so the unchanged balance and counter come from the shop being gone
    // and not from a missing answer.
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 5);
}

} // namespace
