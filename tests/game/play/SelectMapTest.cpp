// The map selection: locks, the first scroll, recycled cells, starting a run and coming back.
#include <string>
#include <vector>

#include "PlayTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/data/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "screens/SelectMapScreen.h"
#include "utils/GameConstants.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

using engine::Vec2;

namespace {

// Gives null for a null cell, a missing menu or a button of another type, so callers assert on the
// result before they use it.
MenuItemLabelEx* buttonOf(engine::TableViewCell* cell)
{
    engine::Node* menu = cell ? cell->getChildByTag(SelectMapScreen::kTagCellMenu) : nullptr;
    return menu ? dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(SelectMapScreen::kTagMapButton)) : nullptr;
}

// Counts the locks instead of looking for one, so that a reused button which got a second lock is
// caught too.
int lockCount(MenuItemLabelEx* button)
{
    int count = 0;
    for (engine::Node* child : button->getChildren()) count += child->getTag() == SelectMapScreen::kTagLock;
    return count;
}

// Looks at direct children only and keeps their order, which the counters test compares.
std::vector<std::string> labelTexts(engine::Node* node)
{
    std::vector<std::string> out;
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
    }
    return out;
}

} // namespace

class SelectMapTest : public PlayTest {
protected:
    SelectMapScreen* open(int maxLevel, int coins = 0, int bonusLives = 0)
    {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // The store has to be filled before startApp, which takes the values from it; the screen
        // is made after that, so it sees them.
        store->setIntegerForKey("key_save_maxlevel", maxLevel);
        store->setIntegerForKey("key_save_coin", coins);
        store->setIntegerForKey("key_save_health", bonusLives);
        app_->startApp(); // reads the store
        app_->finishSplash();
        select_ = SelectMapScreen::create();
        app_->switchScreen(select_);
        step(1);
        return select_;
    }
    /// Checks every cell in sight against the map it stands for.
    void expectCellsMatch(int maxLevel)
    {
        for (engine::TableViewCell* cell : select_->getTable()->getUsedCells()) {
            const long idx = cell->getIdx();
            SCOPED_TRACE(idx);
            MenuItemLabelEx* button = buttonOf(cell);
            // A failed assertion leaves this helper only; the test that called it goes on.
            ASSERT_NE(button, nullptr);
            // Cell indices start at 0 and maps at 1: with highest map 2, cells 0 and 1 are open
            // and cell 2 is the first locked one.
            const bool locked = idx >= maxLevel;
            EXPECT_EQ(lockCount(button), locked ? 1 : 0);
            EXPECT_EQ(button->isEnabled(), !locked);
            auto* picture = dynamic_cast<engine::Sprite*>(button->getLabel());
            ASSERT_NE(picture, nullptr);
            // Compares texture pointers, so the button must use the very texture the cache holds
            // for that map's picture.
            EXPECT_EQ(picture->getTexture(), MySprite::getTexttureCacle(mapButtonImageIds[idx]));
        }
    }
    SelectMapScreen* select_ = nullptr;
};

class SelectMapLocks : public SelectMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(SelectMapLocks, LocksAndTheFirstScrollFollowTheHighestMap)
{
    const int maxLevel = GetParam();
    // Indexed by the highest map, so entry 0 is never used. From map 3 on the strip moves one 400
    // wide cell per map, -400 then -800, until it stops at -1200.
    const float offsets[] = {0.f, 0.f, 0.f, -400.f, -800.f, -1200.f, -1200.f, -1200.f};
    open(maxLevel);
    EXPECT_FLOAT_EQ(select_->getTable()->getContentOffset().x, offsets[maxLevel]);
    EXPECT_FALSE(select_->getTable()->getUsedCells().empty());
    expectCellsMatch(maxLevel);
    // Every map, in sight or not, gets its lock from the same rule.
    for (long idx = 0; idx < SelectMapScreen::kCellCount; ++idx) {
        MenuItemLabelEx* button = select_->getBtnPlay(idx);
        EXPECT_EQ(lockCount(button), idx >= maxLevel ? 1 : 0) << "map " << idx + 1;
        EXPECT_EQ(button->isEnabled(), idx < maxLevel);
    }
}

// The range leaves out its end, so the values are 1 to 7. They index the eight offsets above, and
// a wider range needs more entries there.
INSTANTIATE_TEST_SUITE_P(HighestMap, SelectMapLocks, ::testing::Range(1, 8));

TEST_F(SelectMapTest, CountersShowTheRunsLivesAndTheCoins)
{
    open(1, 250, 2);
    std::vector<std::string> texts;
    for (engine::Node* child : select_->getLayer()->getChildren()) {
        // The counters' labels sit two levels down, on the items of the layer's menus, so other
        // children are passed over.
        if (!dynamic_cast<engine::Menu*>(child)) continue;
        for (engine::Node* item : child->getChildren()) {
            for (const std::string& text : labelTexts(item)) texts.push_back(text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "250"})) << "three lives plus two bought; the coins";
}

TEST_F(SelectMapTest, RecycledCellsTakeThePictureLockAndTargetOfTheirNewMap)
{
    open(2);
    engine::TableView* table = select_->getTable();
    // The offsets go forth and back so that cells are reused in both directions. At -600 the view
    // cuts through cells: it shows x 600 to 1800, which is cells 1 to 4 with the outer two in
    // part.
    for (float x : {-400.f, -800.f, -1200.f, -600.f, 0.f, -1200.f}) {
        SCOPED_TRACE(x);
        table->setContentOffset(Vec2(x, 0.f), false);
        step(1);
        expectCellsMatch(2);
    }
    // Fails only if no cell is free and fewer than six are in use at the same time.
    EXPECT_FALSE(table->getFreeCells().empty() && table->getUsedCells().size() < 6u)
        << "scrolling went through the free list";

    // A recycled unlocked button starts its own map.
    table->setContentOffset(Vec2(0.f, 0.f), false);
    step(1);
    // Index 1 is the second map, which is why the level is expected to be 2.
    MenuItemLabelEx* first = buttonOf(table->cellAtIndex(1));
    ASSERT_NE(first, nullptr);
    first->activate();
    auto* play = dynamic_cast<PlayScreen*>(app_->getCurrentScreen());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(app_->getLevel(), 2);
}

TEST_F(SelectMapTest, ALockedMapDoesNotStart)
{
    open(1);
    // Drops the sounds of opening the screen, so that what is recorded afterwards comes from the
    // tap.
    engine::AudioRecorder::clear();
    // Cells hang from the top of the strip (y 80..580): 400 x 400 at y 180..580, buttons in their middle.
    tap(Vec2(600.f, 380.f));
    step(1);
    EXPECT_EQ(app_->getCurrentScreen(), select_);
    EXPECT_TRUE(engine::AudioRecorder::calls().empty()) << "a locked map plays no click";
    // At offset 0 the first cell spans x 0 to 400 and the second 400 to 800, so x 200 hits map 1
    // and the earlier x 600 hit map 2.
    tap(Vec2(200.f, 380.f));
    step(1);
    EXPECT_NE(dynamic_cast<PlayScreen*>(app_->getCurrentScreen()), nullptr) << "map 1 is open";
    EXPECT_EQ(app_->getLevel(), 1);
}

TEST_F(SelectMapTest, EachRunStartsWithFreshContinueCountersAndLeavingComesBackHere)
{
    open(3, 1000);
    // Moves both counters off their starting values first; otherwise the checks after play could
    // pass without any reset.
    app_->updateCoinReborn();
    app_->updateTimesWatchVideo();
    select_->play(3);
    auto* play = dynamic_cast<PlayScreen*>(app_->getCurrentScreen());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(app_->getCoinReborn(), 300);
    EXPECT_EQ(app_->getTimesWatchVideo(), 2);
    step(5);
    play->backMenu();
    step(1);
    // The same screen object comes back, not a new one, so select_ stays valid for the checks
    // below.
    EXPECT_EQ(app_->getCurrentScreen(), select_);
    ASSERT_NE(select_->getLayer(), nullptr) << "rebuilt on its return";
    EXPECT_FLOAT_EQ(select_->getTable()->getContentOffset().x, -400.f);
    expectCellsMatch(3);
}
