/*
 * Plays touches into a menu and checks which items get selected, unselected and activated, in what
 * order, and whether the touch goes on to a listener below. Touches enter through the view's
 * handlers, as from a real screen, and reach the menu through the director's event dispatcher.
 * Recording items write to one shared string: "A+ " for selected, "A- " for unselected and "A! "
 * for the callback. The fixture resets the shared director before and after each test, so a test
 * starts with a fresh scene, menu and log. A table covers single gestures, and the later tests
 * cover removal, hit areas, stacking and item types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"

namespace engine {
namespace {

constexpr float FRAME_HEIGHT = 720.f;

// Logs the hooks the menu calls, so a case can check both the calls and their order.
class RecordingItem : public MenuItem {
public:
    static RecordingItem* create(const std::string& name, std::string* log)
    {
        auto* item = new RecordingItem(name, log);
        // The callback captures the name and the log pointer by value and not the item, so it adds
        // no reference that could keep the item alive.
        item->initWithCallback([name, log](Ref*) { *log += name + "! "; });
        item->autorelease();
        return item;
    }
    void selected() override
    {
        // The base call keeps the item's own selected state up to date, which the tests read
        // through isSelected(). Without it the log could look right while the state was wrong.
        MenuItem::selected();
        *_log += _name + "+ ";
    }
    void unselected() override
    {
        MenuItem::unselected();
        *_log += _name + "- ";
    }

private:
    // The log is borrowed, not owned, and has to outlive the item. In the fixture it is a member,
    // and the items are let go in TearDown before members are destroyed.
    RecordingItem(std::string name, std::string* log) : _name(std::move(name)), _log(log) {}
    std::string _name;
    std::string* _log;
};

// A running scene on the director with an input-only view of 1200 x 720 (design = frame pixels).
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director* director = Director::getInstance();
        director->resetForTests();
        _view = GLView::create("menu-test");
        // Held until TearDown so that the view outlives any draining of the pool during a test.
        _view->retain();
        // Frame and design sizes match, so the scale is 1 and a touch needs only its y turned
        // over.
        _view->setFrameSize(1200.f, FRAME_HEIGHT);
        _view->setDesignResolutionSize(1200.f, 720.f, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(_view);
        _scene = Scene::create();
        director->runWithScene(_scene);

        _menu = Menu::create();
        _a = RecordingItem::create("A", &_log);
        _b = RecordingItem::create("B", &_log);
        // Boxes: A x 150..250, y 175..225; B x 450..550, y 175..225.
        for (MenuItem* item : {static_cast<MenuItem*>(_a), static_cast<MenuItem*>(_b)}) {
            item->setContentSize(Size(100.f, 50.f));
            _menu->addChild(item);
        }
        _a->setPosition(200.f, 200.f);
        _b->setPosition(500.f, 200.f);
        _scene->addChild(_menu);

        // Hears whatever the menu does not swallow.
        _below = EventListenerTouchOneByOne::create();
        _below->onTouchBegan = [this](Touch*, Event*) {
            ++_heardBelow;
            return false;
        };
        // The positive priority places this listener behind the menu, and since its handler
        // returns false it never claims a touch. The count therefore rises by one for each touch
        // begun that the menu leaves alone.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(_below, 1);
        // One frame runs once the tree is complete, so touches arrive at a scene that the director
        // has already stepped.
        director->mainLoop(1.f / 60.f);
    }

    void TearDown() override
    {
        // The handler captures the fixture, so it must leave the dispatcher before the fixture is
        // destroyed.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_below);
        Director::getInstance()->resetForTests();
        _view->release();
        AutoreleasePool::current()->clear();
    }

    // Touches in design coordinates (y up); the view takes frame pixels (y down).
    void touch(char phase, Vec2 p, intptr_t id = 1)
    {
        const float x = p.x;
        // Turns y up into y down: design y 200 becomes frame y 720 - 200 = 520. The id names the
        // finger and has to stay the same from begin to end of one gesture.
        const float y = FRAME_HEIGHT - p.y;
        switch (phase) {
        case 'b': _view->handleTouchesBegin(1, &id, &x, &y); break;
        case 'm': _view->handleTouchesMove(1, &id, &x, &y); break;
        case 'e': _view->handleTouchesEnd(1, &id, &x, &y); break;
        case 'c': _view->handleTouchesCancel(1, &id, &x, &y); break;
        default: FAIL() << "unknown phase " << phase;
        }
    }

    GLView* _view = nullptr;
    Scene* _scene = nullptr;
    Menu* _menu = nullptr;
    RecordingItem* _a = nullptr;
    RecordingItem* _b = nullptr;
    EventListenerTouchOneByOne* _below = nullptr;
    std::string _log;
    int _heardBelow = 0;
};

// ON_A_EDGE lies one pixel inside the right and top edges of A's box (250 and 225). ON_B is off
// the centre of B, and OFF is outside both boxes.
const Vec2 ON_A{200.f, 200.f};
const Vec2 ON_A_EDGE{249.f, 224.f};
const Vec2 ON_B{510.f, 190.f};
const Vec2 OFF{800.f, 600.f};

struct Step {
    char phase; // b(egan) m(oved) e(nded) c(ancelled)
    Vec2 at;
};

// One gesture with its expected outcome. Each log entry ends in a space, so expected strings do
// too. An expectedHeardBelow of 1 means that the menu refused the touch, and 0 that it claimed it.
struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    const char* setup; // "" | "disableA" | "hideA" | "disableMenu" | "hideScene"
    std::string expectedLog;
    int expectedHeardBelow;
};

class MenuTouchTable : public MenuFixture, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(MenuTouchTable, DrivesItems)
{
    const TouchCase& c = GetParam();
    const std::string setup = c.setup;
    // The setup takes effect after the fixture's frame and before the first touch, with no frame
    // in between, so the menu has to look at these states when the touch begins.
    if (setup == "disableA") _a->setEnabled(false);
    if (setup == "hideA") _a->setVisible(false);
    if (setup == "disableMenu") _menu->setEnabled(false);
    if (setup == "hideScene") _scene->setVisible(false);
    for (const Step& step : c.steps) touch(step.phase, step.at);
    EXPECT_EQ(_log, c.expectedLog);
    EXPECT_EQ(_heardBelow, c.expectedHeardBelow);
    // Whatever the gesture, the menu has to end idle with nothing selected, or the next touch
    // would start from a stale state.
    EXPECT_EQ(_menu->getState(), Menu::State::WAITING);
    EXPECT_EQ(_menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(_a->isSelected());
    EXPECT_FALSE(_b->isSelected());
}

// SlideToOtherItem runs as "A+ " on begin, "A- B+ " on the move and "B- B! " on lifting. A touch
// begun off the items is not claimed, so moving onto A later does nothing. Sliding from B to a
// disabled A only unselects B: no callback fires, yet the touch stays claimed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTouchTable,
    ::testing::Values(
        TouchCase{"TapActivatesAfterUnselect", {{'b', ON_A}, {'e', ON_A}}, "", "A+ A- A! ", 0},
        TouchCase{"EdgeOfTheBoxCounts", {{'b', ON_A_EDGE}, {'e', ON_A_EDGE}}, "", "A+ A- A! ", 0},
        TouchCase{"MoveWithinItemKeepsSelection", {{'b', ON_A}, {'m', ON_A_EDGE}, {'e', ON_A_EDGE}}, "",
                  "A+ A- A! ", 0},
        TouchCase{"MovedOffThenLifted", {{'b', ON_A}, {'m', OFF}, {'e', OFF}}, "", "A+ A- ", 0},
        TouchCase{"MovedOffAndBack", {{'b', ON_A}, {'m', OFF}, {'m', ON_A}, {'e', ON_A}}, "", "A+ A- A+ A- A! ", 0},
        TouchCase{"SlideToOtherItem", {{'b', ON_A}, {'m', ON_B}, {'e', ON_B}}, "", "A+ A- B+ B- B! ", 0},
        TouchCase{"Cancelled", {{'b', ON_A}, {'c', ON_A}}, "", "A+ A- ", 0},
        TouchCase{"BeganOffItemsNotClaimed", {{'b', OFF}, {'m', ON_A}, {'e', ON_A}}, "", "", 1},
        TouchCase{"DisabledItemIgnored", {{'b', ON_A}, {'e', ON_A}}, "disableA", "", 1},
        TouchCase{"DisabledItemNotSelectedOnSlide", {{'b', ON_B}, {'m', ON_A}, {'e', ON_A}}, "disableA",
                  "B+ B- ", 0},
        TouchCase{"InvisibleItemIgnored", {{'b', ON_A}, {'e', ON_A}}, "hideA", "", 1},
        TouchCase{"DisabledMenuIgnored", {{'b', ON_A}, {'e', ON_A}}, "disableMenu", "", 1},
        TouchCase{"HiddenAncestorIgnored", {{'b', ON_A}, {'e', ON_A}}, "hideScene", "", 1}),
    [](const ::testing::TestParamInfo<TouchCase>& p) { return std::string(p.param.name); });

TEST_F(MenuFixture, CallbackMayRemoveTheMenuAndItsItems)
{
    int calls = 0;
    MenuItem* closer = MenuItem::create([this, &calls](Ref* sender) {
        ++calls;
        EXPECT_EQ(sender->getReferenceCount() > 0, true);
        // The menu is removed while it is still handling the touch that triggered this callback,
        // the hardest moment for object lifetimes.
        _menu->removeFromParent();
        // Drain the pool too: only the menu's own protection keeps the objects alive now.
        AutoreleasePool::current()->clear();
    });
    closer->setContentSize(Size(40.f, 40.f));
    closer->setPosition(900.f, 100.f);
    _menu->addChild(closer);
    touch('b', {900.f, 100.f});
    touch('e', {900.f, 100.f});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    // The menu left the scene: a new tap there reaches the listener below.
    touch('b', {900.f, 100.f}, 2);
    touch('e', {900.f, 100.f}, 2);
    EXPECT_EQ(calls, 1);
    // The first tap was claimed by the closer, so only the second one, made after the removal, is
    // counted.
    EXPECT_EQ(_heardBelow, 1);
}

TEST_F(MenuFixture, HitAreaFollowsCurrentSizeAndTransform)
{
    // x 275 is outside A's first box (150..250) but inside the 100..300 that both changes below
    // produce.
    const Vec2 outsideOriginalBox{275.f, 200.f};
    touch('b', outsideOriginalBox);
    touch('e', outsideOriginalBox);
    EXPECT_EQ(_log, "");

    _a->setScale(2.f); // box now x 100..300
    touch('b', outsideOriginalBox, 2);
    touch('e', outsideOriginalBox, 2);
    EXPECT_EQ(_log, "A+ A- A! ");

    _log.clear();
    _a->setScale(1.f);
    _a->setContentSize(Size(200.f, 50.f)); // box x 100..300 again, by size
    touch('b', outsideOriginalBox, 3);
    touch('e', outsideOriginalBox, 3);
    EXPECT_EQ(_log, "A+ A- A! ");

    _log.clear();
    // A's box is now centred on y 200 + 300 = 500, so a tap at the old place finds nothing.
    _menu->setPosition(0.f, 300.f); // items move with their menu
    touch('b', ON_A, 4);
    touch('e', ON_A, 4);
    EXPECT_EQ(_log, "");
    touch('b', ON_A + Vec2(0.f, 300.f), 5);
    touch('e', ON_A + Vec2(0.f, 300.f), 5);
    EXPECT_EQ(_log, "A+ A- A! ");
}

TEST_F(MenuFixture, WorksWhileTheDirectorIsPaused)
{
    Director::getInstance()->pause();
    Director::getInstance()->mainLoop(1.f / 60.f);
    touch('b', ON_B);
    touch('e', ON_B);
    EXPECT_EQ(_log, "B+ B- B! ");
    // The director is shared, so the pause is undone here.
    Director::getInstance()->resume();
}

TEST_F(MenuFixture, TopmostItemWinsWhereItemsOverlap)
{
    // B now spans x 170..270 against A's 150..250, so x 230 lies in both.
    _b->setPosition(220.f, 200.f); // overlaps A; added later, so drawn on top
    touch('b', {230.f, 200.f});
    touch('e', {230.f, 200.f});
    EXPECT_EQ(_log, "B+ B- B! ");
    _log.clear();
    // No frame runs between this change and the tap, so the menu has to respect the new order
    // without waiting for a draw.
    _a->setLocalZOrder(5);
    touch('b', {230.f, 200.f}, 2);
    touch('e', {230.f, 200.f}, 2);
    EXPECT_EQ(_log, "A+ A- A! ");
}

TEST_F(MenuFixture, LabelItemTakesItsNodeSizeAndSpriteItemSwapsImages)
{
    Node* shown = Node::create();
    shown->setContentSize(Size(60.f, 20.f));
    int calls = 0;
    MenuItemLabel* labelItem = MenuItemLabel::create(shown, [&calls](Ref*) { ++calls; });
    ASSERT_NE(labelItem, nullptr);
    EXPECT_EQ(labelItem->getContentSize(), Size(60.f, 20.f));
    EXPECT_EQ(shown->getAnchorPoint(), Vec2::zero());
    labelItem->setPosition(700.f, 500.f); // box x 670..730
    _menu->addChild(labelItem);
    // x 790 was outside the first box, so the tap lands only if the item reads its node's size at
    // touch time instead of keeping the one from creation.
    shown->setContentSize(Size(200.f, 20.f)); // grows after creation: box x 600..800
    touch('b', {790.f, 500.f});
    touch('e', {790.f, 500.f});
    EXPECT_EQ(calls, 1);

    Node* normal = Node::create();
    Node* pressed = Node::create();
    Node* disabled = Node::create();
    normal->setContentSize(Size(80.f, 80.f));
    MenuItemSprite* spriteItem = MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_NE(spriteItem, nullptr);
    EXPECT_EQ(spriteItem->getContentSize(), Size(80.f, 80.f));
    spriteItem->setPosition(1000.f, 100.f);
    _menu->addChild(spriteItem);
    // Gives one letter for each visible image, so a result of a single letter also proves that the
    // other two are hidden.
    auto shownImages = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "p" : "") +
               (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shownImages(), "n");
    touch('b', {1000.f, 100.f}, 2);
    EXPECT_EQ(shownImages(), "p");
    touch('m', OFF, 2);
    EXPECT_EQ(shownImages(), "n");
    // Ends the gesture before the item is disabled, so the images below change through setEnabled
    // alone.
    touch('e', OFF, 2);
    spriteItem->setEnabled(false);
    EXPECT_EQ(shownImages(), "d");
    spriteItem->setEnabled(true);
    EXPECT_EQ(shownImages(), "n");
}

TEST_F(MenuFixture, MenuAddedAgainAfterCleanupListensAgain)
{
    // Removal drops the scene's reference, so the test holds its own until the scene has taken the
    // menu back.
    _menu->retain();
    _menu->removeFromParent(); // with clean-up: its listener goes
    touch('b', ON_A);
    touch('e', ON_A);
    EXPECT_EQ(_log, "");
    _scene->addChild(_menu);
    _menu->release();
    touch('b', ON_A, 2);
    touch('e', ON_A, 2);
    EXPECT_EQ(_log, "A+ A- A! ");
}

TEST_F(MenuFixture, MenuLeavingTheSceneMidTouchUnselects)
{
    _menu->retain();
    touch('b', ON_A);
    EXPECT_TRUE(_a->isSelected());
    // Passing false skips the clean-up, so leaving the scene must by itself unselect the item.
    // Lifting the finger afterwards adds nothing to the log, neither a second unselect nor a
    // callback.
    _menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(_a->isSelected());
    touch('e', ON_A);
    EXPECT_EQ(_log, "A+ A- ");
    // Released last, because the checks above still read an item that belongs to the detached
    // menu.
    _menu->release();
}

} // namespace
} // namespace engine
