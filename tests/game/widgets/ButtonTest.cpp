/*
 * Drives a menu button through press, release, activation and disabling, and checks its scales,
 * running actions and callback count after a set number of frames. addButton() puts a fresh item
 * into the fixture's scene, and step() then advances time by 1/60 s per frame, so a full zoom
 * takes six steps. The last part covers the makers for sprites and labels, which set up a node but
 * leave adding it to the caller.
 */
#include <gtest/gtest.h>

#include "WidgetTestEnv.h"
#include "engine/action/MoveBy.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/UiMakers.h"

using namespace engine;

namespace {

class ButtonTest : public WidgetTest {
protected:
    // Builds a 100 x 50 face, wraps it in an item and hangs that in a menu of its own. The scales
    // are set before any press because selected() takes the scales it finds as the ones to return
    // to. Buttons from earlier calls stay in the scene.
    MenuItemLabelEx* addButton(float scaleX, float scaleY)
    {
        Node* face = Node::create();
        face->setContentSize(Size(100, 50));
        MenuItemLabelEx* item = MenuItemLabelEx::create(face, [this](Ref*) { ++activations_; });
        item->setScaleX(scaleX);
        item->setScaleY(scaleY);
        Menu* menu = Menu::create();
        menu->addChild(item);
        scene_->addChild(menu);
        step();
        return item;
    }
    // Counts callbacks of all buttons in a test. GoogleTest builds a new fixture for each test, so
    // it starts at 0.
    int activations_ = 0;
};

TEST_F(ButtonTest, PressZoomsToOnePointTwoOfItsOwnScalesAndBack)
{
    struct Case {
        float sx, sy;
    };
    for (const Case c : {Case{1.f, 1.f}, Case{0.8f, 0.9f}}) {
        MenuItemLabelEx* item = addButton(c.sx, c.sy);
        item->selected();
        step(3);
        EXPECT_GT(item->getScaleX(), c.sx);
        // Three frames are half of the zoom, so the scale must lie strictly between the start and
        // 1.2 times the start.
        EXPECT_LT(item->getScaleX(), c.sx * 1.2f) << "still zooming after 0.05 s";
        step(3);
        EXPECT_FLOAT_EQ(item->getScaleX(), c.sx * 1.2f);
        EXPECT_FLOAT_EQ(item->getScaleY(), c.sy * 1.2f);
        // Released outside: back in 0.1 s without the callback.
        item->unselected();
        step(6);
        EXPECT_FLOAT_EQ(item->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(item->getScaleY(), c.sy);
        EXPECT_EQ(activations_, 0);
    }
}

TEST_F(ButtonTest, PressAgainWhileShrinkingKeepsTheStoredScales)
{
    MenuItemLabelEx* item = addButton(0.8f, 0.9f);
    item->selected();
    step(6);
    item->unselected();
    // Two of six frames leave the item between 0.8 and 0.96. Were that scale stored as its own,
    // the next press would aim above 0.96 and the release would not come back to 0.8.
    step(2);
    item->selected(); // scales are not stored again mid-zoom
    step(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.96f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.08f);
    item->unselected();
    step(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 0.9f);
}

TEST_F(ButtonTest, ActivateStopsEveryActionAndRestoresTheScales)
{
    MenuItemLabelEx* item = addButton(0.8f, 0.9f);
    // A long move unrelated to the zoom shows that activate() clears the item's other actions as
    // well.
    item->runAction(MoveBy::create(5.f, Vec2(100, 0)));
    item->selected();
    step(2);
    item->activate();
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    // No step() lies between, so the scales must jump back at once instead of shrinking over time.
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 0.9f);
    EXPECT_EQ(activations_, 1);
}

TEST_F(ButtonTest, DisabledItemNeitherZoomsNorRuns)
{
    MenuItemLabelEx* item = addButton(1.f, 1.f);
    item->setEnabled(false);
    item->selected();
    step(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.f);
    item->activate();
    EXPECT_EQ(activations_, 0);
}

TEST_F(ButtonTest, MakersPlaceWithoutAdding)
{
    Sprite* plain = makeSprite(136, Vec2(10, 20), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 1.f);
    // The caller has to add the sprite to a parent; the maker only places it.
    EXPECT_EQ(plain->getParent(), nullptr);

    // A frame wider than the design space (1200 x 720 shown as 1000 x 720): only x is corrected.
    engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1000, 720,
                                                                              ResolutionPolicy::EXACT_FIT);
    // The third argument asks for the aspect correction. Here sx is 1.2 and sy is 1, so x becomes
    // 1 / 1.2, while the position is left as given.
    Sprite* corrected = makeSprite(136, Vec2(10, 20), true);
    ASSERT_NE(corrected, nullptr);
    EXPECT_FLOAT_EQ(corrected->getScaleX(), 1000.f / 1200.f);
    EXPECT_FLOAT_EQ(corrected->getScaleY(), 1.f);
    EXPECT_EQ(corrected->getPosition(), Vec2(10, 20));

    Label* label = makeLabel("", "fonts/UTM Helve.ttf", 40, Vec2(5, 6), Color3B(253, 239, 108));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), Vec2(5, 6));
    EXPECT_EQ(label->getColor(), Color3B(253, 239, 108));
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::TOP);
}

TEST_F(ButtonTest, ReleaseOfADisabledItemLeavesItsZoomAlone)
{
    MenuItemLabelEx* item = addButton(0.8f, 0.9f);
    item->selected();
    step(6);
    // The zoom must be complete first, or the checks below would prove nothing about a zoomed
    // item.
    ASSERT_FLOAT_EQ(item->getScaleX(), 0.96f);
    item->setEnabled(false);
    item->unselected();
    // Checked before stepping, because a shrink that had run to its end would no longer be listed.
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u) << "a disabled item started its shrink";
    step(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.96f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.08f);
}

} // namespace
