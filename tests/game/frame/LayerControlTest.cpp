/*
 * Checks what a BaseLayer does to the nodes below it and when its enter and exit hooks run. The
 * control tests build a tree with menus, scroll views or table cells, call disableControl() and
 * enableControl(), and read each control's own flag. The opacity test looks at how far a value is
 * passed down. The hook test shows one layer twice and compares the shared call log, to tell what
 * outlives an exit from what is dropped at it.
 */
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"

namespace {

class LayerControlTest : public FrameTest {
protected:
    /// Adds `layer` to the running scene so enter and exit run for real.
    void show(BaseLayer* layer) { app_->addChild(layer); }
};

// `switched` tells whether disableControl() is expected to reach a menu at that depth.
struct DepthCase {
    int level; // 1 = the layer's direct child
    bool switched;
};

class MenuDepthTest : public LayerControlTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(MenuDepthTest, SwitchReachesSevenLevelsBelowTheLayer)
{
    const DepthCase c = GetParam();
    BaseLayer* layer = BaseLayer::create();
    engine::Node* parent = layer;
    // Adds level - 1 plain nodes between layer and menu: none for level 1, six for level 7, seven
    // for level 8.
    for (int level = 1; level < c.level; ++level) {
        engine::Node* node = engine::Node::create();
        parent->addChild(node);
        parent = node;
    }
    engine::Menu* menu = engine::Menu::create();
    parent->addChild(menu);

    layer->disableControl();
    // At level 8 the menu is out of reach and stays enabled all along. The layer is not in a scene
    // here, so the switch works on the bare tree.
    EXPECT_EQ(menu->isEnabled(), !c.switched);
    layer->enableControl();
    EXPECT_TRUE(menu->isEnabled());
}

// 7 and 8 are the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(Levels, MenuDepthTest,
                         ::testing::Values(DepthCase{1, true}, DepthCase{6, true}, DepthCase{7, true},
                                           DepthCase{8, false}),
                         [](const ::testing::TestParamInfo<DepthCase>& param) {
                             return "Level" + std::to_string(param.param.level);
                         });

TEST_F(LayerControlTest, ScrollViewAndTheMenuInsideItAreBothSwitched)
{
    BaseLayer* layer = BaseLayer::create();
    engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(400.f, 300.f));
    engine::Menu* inner = engine::Menu::create();
    // The menu goes into the container, so the switch has to pass through the scroll view as well
    // as turn it off.
    scroll->getContainer()->addChild(inner);
    layer->addChild(scroll);
    show(layer);
    // Touch must be on to begin with, or the check after disableControl() would prove nothing.
    ASSERT_TRUE(scroll->isTouchEnabled());

    layer->disableControl();
    EXPECT_FALSE(scroll->isTouchEnabled());
    EXPECT_FALSE(inner->isEnabled());
    layer->enableControl();
    EXPECT_TRUE(scroll->isTouchEnabled());
    EXPECT_TRUE(inner->isEnabled());
}

/// Three cells of 200 x 100 in a horizontal table, each with a menu.
class MenuCells : public engine::TableViewDataSource {
public:
    engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(200.f, 100.f); }
    long numberOfCellsInTableView(engine::TableView*) override { return 3; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long) override
    {
        // A reused cell already has its menu. Adding one only to new cells keeps it the single
        // child, at index 0, where the test looks for it.
        engine::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = engine::TableViewCell::create();
            cell->addChild(engine::Menu::create());
        }
        return cell;
    }
};

TEST_F(LayerControlTest, TableViewCellsFollowTheLayerSwitch)
{
    MenuCells source;
    BaseLayer* layer = BaseLayer::create();
    engine::TableView* table = engine::TableView::create(&source, engine::Size(600.f, 100.f));
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    layer->addChild(table);
    show(layer);
    table->reloadData();
    // Three cells of 200 fill the table's width of 600, so all of them are in use and can be
    // checked.
    ASSERT_EQ(table->getUsedCells().size(), 3u);

    auto cellMenu = [](engine::TableViewCell* cell) {
        return static_cast<engine::Menu*>(cell->getChildren().at(0));
    };
    layer->disableControl();
    EXPECT_FALSE(table->isTouchEnabled());
    for (engine::TableViewCell* cell : table->getUsedCells()) EXPECT_FALSE(cellMenu(cell)->isEnabled());

    layer->enableControl();
    EXPECT_TRUE(table->isTouchEnabled());
    for (engine::TableViewCell* cell : table->getUsedCells()) EXPECT_TRUE(cellMenu(cell)->isEnabled());
    // `source` is a local, while the table stays in the scene until TearDown, so the pointer is
    // cleared before the source goes.
    table->setDataSource(nullptr);
}

TEST_F(LayerControlTest, OpacityStartsOpaqueAndGoesToDirectChildrenOnly)
{
    BaseLayer* layer = BaseLayer::create();
    EXPECT_EQ(layer->getOpacity(), 255);
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    child->addChild(grandchild);
    layer->addChild(child);

    layer->setOpacity(40);
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(child->getOpacity(), 40);
    EXPECT_EQ(grandchild->getOpacity(), 255) << "a plain node does not pass it on";
    // The qualified call skips the layer's override and reads the engine's own value, which
    // setOpacity() left at 255.
    EXPECT_EQ(layer->engine::Node::getOpacity(), 255) << "the node's own opacity is not run";
}

/// Notes its enter and exit in a shared log.
class NoteCallback : public BaselayerCallback {
public:
    // Hands itself to the autorelease pool, so a plain `new` in the argument list needs no
    // matching release; whoever keeps the callback must retain it.
    NoteCallback(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) { autorelease(); }
    void onBaselayerEnter() override { mLog->push_back(mName + ".enter"); }
    void onBaselayerExit() override { mLog->push_back(mName + ".exit"); }

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

TEST_F(LayerControlTest, HooksRunAfterTheEngineAndCallbacksLastOnlyOneShow)
{
    BaseLayer* layer = BaseLayer::create();
    // Keeps the layer alive while it has no parent between the two shows; released at the end.
    layer->retain();
    layer->setOnExitCallback([this]() { log_.push_back("node.exit"); });
    // Replaced by the next line: there is one enter hook, so "first-hook.enter" must not turn up
    // in the log.
    layer->onBaselayerEnter([this]() { log_.push_back("first-hook.enter"); });
    layer->onBaselayerEnter([this]() { log_.push_back("hook.enter"); });
    layer->onBaselayerExit([this]() { log_.push_back("hook.exit"); });
    layer->addBaselayerCallback(new NoteCallback(&log_, "one"));
    layer->addBaselayerCallback(new NoteCallback(&log_, "two"));

    show(layer);
    layer->removeFromParentAndCleanup(false);
    // On enter the hook runs before the callbacks, which follow in the order they were added. On
    // exit the engine's own callback comes first, then the hook, then the callbacks.
    EXPECT_EQ(log_, (std::vector<std::string>{"hook.enter", "one.enter", "two.enter", "node.exit", "hook.exit",
                                              "one.exit", "two.exit"}));

    log_.clear();
    show(layer);
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(log_, (std::vector<std::string>{"hook.enter", "node.exit", "hook.exit"}))
        << "the callbacks were dropped at the first exit; the hooks stay";
    layer->release();
}

} // namespace
