#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScrollFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

using engine::Menu;
using engine::MenuItem;
using engine::Node;
using engine::ScrollView;
using engine::ScrollViewDelegate;
using engine::Size;
using engine::Vec2;
using Direction = engine::ScrollView::Direction;

namespace {

// Logs the menu's calls: "A+" selected, "A-" unselected, "A!" activated.
class LoggingItem : public MenuItem {
public:
    static LoggingItem* create(std::string* log)
    {
        auto* item = new LoggingItem(log);
        item->initWithCallback([log](engine::Ref*) { *log += "A! "; });
        item->autorelease();
        return item;
    }
    void selected() override
    {
        MenuItem::selected();
        *_log += "A+ ";
    }
    void unselected() override
    {
        MenuItem::unselected();
        *_log += "A- ";
    }

private:
    explicit LoggingItem(std::string* log) : _log(log) {}
    std::string* _log;
};

class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
    void scrollViewDidFinishScroll(ScrollView*) override { ++finished; }
    int scrolled = 0;
    int finished = 0;
};

// View 300 x 300 at (100, 100) over content 1000 x 1000. The content's button A (100 x 50, centred at
// (150, 150) in the container) starts at design (250, 250).
class ScrollViewTest : public scrolltest::ScrollFixture {
protected:
    void SetUp() override
    {
        ScrollFixture::SetUp();
        _scroll = ScrollView::create(Size(300.f, 300.f));
        _scroll->setPosition(100.f, 100.f);
        _scroll->setContentSize(Size(1000.f, 1000.f));
        _scroll->setDelegate(&_delegate);
        _item = LoggingItem::create(&_log);
        _item->setContentSize(Size(100.f, 50.f));
        _item->setPosition(150.f, 150.f);
        _scroll->addChild(Menu::create(_item, nullptr));
        _scene->addChild(_scroll);
        frame();
    }

    // Runs frames until the content is at rest; false if it never settles.
    bool settle()
    {
        for (int i = 0; i < 600 && _scroll->isMoving(); ++i) frame();
        return !_scroll->isMoving();
    }

    void drag(const std::vector<Vec2>& path)
    {
        touch('b', path.front());
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            touch('m', path[i]);
            frame();
        }
        touch('e', path.back());
    }

    ScrollView* _scroll = nullptr;
    LoggingItem* _item = nullptr;
    CountingDelegate _delegate;
    std::string _log;
};

TEST_F(ScrollViewTest, IsAScrollViewWhoseChildrenGoIntoTheContainer)
{
    EXPECT_TRUE(_scroll->isKind(Node::Kind::ScrollView));
    EXPECT_EQ(_item->getParent()->getParent(), _scroll->getContainer());
    EXPECT_EQ(_scroll->getContentSize(), Size(1000.f, 1000.f));
    EXPECT_EQ(_scroll->getViewSize(), Size(300.f, 300.f));
    EXPECT_EQ(_scroll->minContainerOffset(), Vec2(-700.f, -700.f));
    EXPECT_EQ(_scroll->maxContainerOffset(), Vec2(0.f, 0.f));
}

struct DragCase {
    const char* name;
    Direction direction;
    bool bounceable;
    std::vector<Vec2> path; // began, moves..., ended (design points)
    Vec2 offsetAtRelease;
    Vec2 offsetAtRest;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ScrollViewDrag : public ScrollViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollViewDrag, FollowsTheFingerAlongItsAxes)
{
    const DragCase& c = GetParam();
    _scroll->setDirection(c.direction);
    _scroll->setBounceable(c.bounceable);
    _scroll->setContentOffset(Vec2(-350.f, -350.f));
    _delegate = CountingDelegate();
    drag(c.path); // the offset puts the button out of the way

    EXPECT_EQ(_scroll->getContentOffset(), c.offsetAtRelease);
    ASSERT_TRUE(settle());
    const Vec2 rest = _scroll->getContentOffset();
    EXPECT_NEAR(rest.x, c.offsetAtRest.x, 0.01f);
    EXPECT_NEAR(rest.y, c.offsetAtRest.y, 0.01f);
    const bool moved = c.offsetAtRelease != Vec2(-350.f, -350.f);
    EXPECT_EQ(_delegate.finished, moved ? 1 : 0);
    EXPECT_EQ(_delegate.scrolled > 0, moved);
}

// Moves of at most the threshold (8 points along a scrollable axis) are a tap. The move that crosses
// it scrolls by its own step, later moves by theirs. After release: a glide (the last step, slowing)
// that stops at an edge, then a spring back inside when bounceable.
INSTANTIATE_TEST_SUITE_P(Table, ScrollViewDrag,
    ::testing::Values(
        DragCase{"tap", Direction::BOTH, true, {{150, 150}, {155, 153}, {155, 153}}, {-350, -350}, {-350, -350}},
        DragCase{"horizontal_takes_x_only", Direction::HORIZONTAL, true,
                 {{250, 150}, {260, 170}, {290, 200}, {290, 200}}, {-310, -350}, {0, -350}},
        DragCase{"vertical_takes_y_only", Direction::VERTICAL, true,
                 {{150, 150}, {170, 160}, {200, 190}, {200, 190}}, {-350, -310}, {-350, 0}},
        DragCase{"both_axes", Direction::BOTH, true, {{300, 300}, {290, 290}, {250, 250}, {250, 250}},
                 {-400, -400}, {-700, -700}},
        DragCase{"sideways_motion_is_no_drag_for_vertical", Direction::VERTICAL, true,
                 {{350, 150}, {300, 152}, {250, 154}, {250, 154}}, {-350, -350}, {-350, -350}},
        DragCase{"no_direction_never_scrolls", Direction::NONE, true,
                 {{150, 150}, {200, 200}, {250, 250}, {250, 250}}, {-350, -350}, {-350, -350}},
        DragCase{"without_bounce_stops_at_the_edge", Direction::HORIZONTAL, false,
                 {{110, 150}, {150, 150}, {600, 150}, {600, 150}}, {0, -350}, {0, -350}},
        DragCase{"with_bounce_overshoots_then_springs_back", Direction::HORIZONTAL, true,
                 {{110, 150}, {150, 150}, {600, 150}, {600, 150}}, {140, -350}, {0, -350}}),
    [](const ::testing::TestParamInfo<DragCase>& tc) { return std::string(tc.param.name); });

TEST_F(ScrollViewTest, GlideSlowsAndStopsInTheDragsDirection)
{
    _scroll->setDirection(Direction::HORIZONTAL);
    _scroll->setContentOffset(Vec2(-350.f, -350.f));
    drag({{300, 150}, {280, 150}, {276, 150}, {276, 150}});
    ASSERT_EQ(_scroll->getContentOffset(), Vec2(-374.f, -350.f));
    EXPECT_TRUE(_scroll->isMoving());
    frame();
    const float firstStep = -374.f - _scroll->getContentOffset().x;
    EXPECT_NEAR(firstStep, 4.f, 0.01f) << "the glide starts at the last step's speed";
    ASSERT_TRUE(settle());
    const float x = _scroll->getContentOffset().x;
    // 4 points a frame losing 5% a frame until under 1: about 61 points in all, far from the edge.
    EXPECT_LT(x, -420.f);
    EXPECT_GT(x, -450.f);
    EXPECT_EQ(_delegate.finished, 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsExactlyOnTargetAndReportsOnce)
{
    _delegate = CountingDelegate();
    _scroll->setContentOffset(Vec2(-100.f, -250.f), true);
    frame(4);
    EXPECT_TRUE(_scroll->isMoving());
    const Vec2 midway = _scroll->getContentOffset();
    EXPECT_LT(midway.x, 0.f);
    EXPECT_GT(midway.x, -100.f);
    frame(6); // 0.15 s at 1/60 s a frame
    EXPECT_FALSE(_scroll->isMoving());
    EXPECT_EQ(_scroll->getContentOffset(), Vec2(-100.f, -250.f));
    EXPECT_EQ(_delegate.finished, 1);
    EXPECT_GE(_delegate.scrolled, 9);

    // A plain set lands at once and is no finished movement.
    _scroll->setContentOffset(Vec2(-5.f, -6.f));
    EXPECT_EQ(_scroll->getContentOffset(), Vec2(-5.f, -6.f));
    EXPECT_EQ(_delegate.finished, 1);
    // Without bounce, offsets are kept inside the bounds.
    _scroll->setBounceable(false);
    _scroll->setContentOffset(Vec2(50.f, -5000.f));
    EXPECT_EQ(_scroll->getContentOffset(), Vec2(0.f, -700.f));
}

struct PressCase {
    const char* name;
    bool touchEnabled;
    std::vector<Vec2> path;
    std::string expectedLog;
    bool scrolls;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ScrollViewPress : public ScrollViewTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ScrollViewPress, DragCancelsTheButtonUnderTheFinger)
{
    const PressCase& c = GetParam();
    _scroll->setTouchEnabled(c.touchEnabled);
    drag(c.path);
    EXPECT_EQ(_log, c.expectedLog);
    EXPECT_EQ(_scroll->getContentOffset() != Vec2(0.f, 0.f), c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollViewPress,
    ::testing::Values(
        PressCase{"tap_presses", true, {{250, 250}, {254, 247}, {254, 247}}, "A+ A- A! ", false},
        PressCase{"drag_cancels", true, {{250, 250}, {230, 245}, {220, 240}, {220, 240}}, "A+ A- ", true},
        PressCase{"moving_back_onto_button_stays_cancelled", true,
                  {{250, 250}, {220, 250}, {240, 250}, {240, 250}}, "A+ A- ", true},
        PressCase{"touch_off_leaves_the_button_alone", false, {{250, 250}, {230, 245}, {220, 240}, {220, 240}},
                  "A+ A- A! ", false}),
    [](const ::testing::TestParamInfo<PressCase>& tc) { return std::string(tc.param.name); });

TEST_F(ScrollViewTest, IgnoresTouchesOutsideTheViewOrWhileHidden)
{
    drag({{50, 50}, {80, 80}, {120, 120}, {120, 120}}); // begins left of and below the view
    EXPECT_EQ(_scroll->getContentOffset(), Vec2(0.f, 0.f));
    _scene->setVisible(false);
    drag({{300, 300}, {280, 280}, {250, 250}, {250, 250}});
    EXPECT_EQ(_scroll->getContentOffset(), Vec2(0.f, 0.f));
    _scene->setVisible(true);
    drag({{300, 300}, {280, 280}, {250, 250}, {250, 250}});
    EXPECT_NE(_scroll->getContentOffset(), Vec2(0.f, 0.f));
}

TEST_F(ScrollViewTest, DelegateMayRemoveTheViewWhileItScrolls)
{
    struct Remover : ScrollViewDelegate {
        void scrollViewDidScroll(ScrollView* view) override
        {
            if (view->getParent()) view->removeFromParent();
        }
    } remover;
    _scroll->setDelegate(&remover);
    // The scene held the only reference: the view dies inside its own touch handling. Finishing that
    // and the frames after without touching freed memory (ASan) is the check.
    drag({{300, 300}, {280, 280}, {250, 250}, {250, 250}});
    frame(3);
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
}

} // namespace
