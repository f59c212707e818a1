#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "widgets/MultiColumnTableView.h"
#include "widgets/TableWithDifCellView.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

namespace {

/// Cells of one size; every cell it hands out is a fresh one typed by `types` (cycled).
class GridSource : public engine::TableViewDataSource {
public:
    GridSource(Size cell, long count) : cell_(cell), count_(count) {}
    Size cellSizeForTable(TableView*) override { return cell_; }
    TableViewCell* tableCellAtIndex(TableView* table, long) override
    {
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
    long numberOfCellsInTableView(TableView*) override { return count_; }

    Size cell_;
    long count_;
};

class MultiColumnTableViewTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current()->clear(); }
};

MultiColumnTableView* grid(GridSource* source, Size view)
{
    MultiColumnTableView* table = MultiColumnTableView::create(source, view);
    EXPECT_NE(table, nullptr);
    return table;
}

TEST_F(MultiColumnTableViewTest, VerticalGridCountsColumnsFromTheViewWidth)
{
    GridSource source(Size(200, 100), 7);
    MultiColumnTableView* table = grid(&source, Size(600, 250));
    EXPECT_EQ(table->getColCount(), 3u);
    EXPECT_TRUE(table->isAutoCount());
    EXPECT_EQ(table->getContentSize(), Size(600, 300));
    EXPECT_EQ(table->offsetFromIndex(4), Vec2(200, 100));
    EXPECT_EQ(table->offsetFromIndex(6), Vec2(0, 200));
    EXPECT_EQ(table->indexFromOffset(Vec2(250, 150)), 4);
    EXPECT_EQ(table->indexFromOffset(Vec2(599, 299)), 6); // past the last cell: clamped by the table
    EXPECT_EQ(table->indexFromOffset(Vec2(450, 50)), 2);

    // Automatic counting follows a new view size at the next content update.
    table->setViewSize(Size(800, 250));
    EXPECT_EQ(table->getColCount(), 4u);
}

TEST_F(MultiColumnTableViewTest, VerticalGridCountsColumnsInTheContainersScale)
{
    struct Case {
        float scale;
        unsigned columns;
        Size content;
    };
    // A 600-wide view over 200 x 100 cells, 7 of them: the view holds 600 / scale of the container's width.
    const Case cases[] = {{1.f, 3u, Size(600, 300)}, {2.f, 1u, Size(300, 700)}, {0.5f, 6u, Size(1200, 200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        GridSource source(Size(200, 100), 7);
        MultiColumnTableView* table = grid(&source, Size(600, 250));
        table->getContainer()->setScale(c.scale);
        table->setColCount(0);
        EXPECT_EQ(table->getColCount(), c.columns);
        EXPECT_EQ(table->getContentSize(), c.content);
    }
}

TEST_F(MultiColumnTableViewTest, FixedCountCentresCellsInWiderSlots)
{
    GridSource source(Size(200, 100), 7);
    MultiColumnTableView* table = grid(&source, Size(600, 250));
    table->setColCount(2);
    EXPECT_FALSE(table->isAutoCount());
    EXPECT_EQ(table->getContentSize(), Size(600, 400)); // never narrower than the view
    // A new view size reloads and scrolls back to the top, which leaves the 30 points below the rows.
    table->setViewSize(Size(900, 250)); // a fixed count ignores the view width
    EXPECT_EQ(table->getColCount(), 2u);
    EXPECT_EQ(table->getContentSize(), Size(900, 430));
    table->setViewSize(Size(600, 250));
    EXPECT_EQ(table->getContentSize(), Size(600, 430));
    // Slots are 300 wide: a 200-wide cell sits 50 in.
    EXPECT_EQ(table->offsetFromIndex(0), Vec2(50, 0));
    EXPECT_EQ(table->offsetFromIndex(3), Vec2(350, 100));
    EXPECT_EQ(table->indexFromOffset(Vec2(400, 150)), 3);
    EXPECT_EQ(table->indexFromOffset(Vec2(100, 350)), 6);

    table->setColCount(0); // back to automatic counting
    EXPECT_TRUE(table->isAutoCount());
    EXPECT_EQ(table->getColCount(), 3u);
}

TEST_F(MultiColumnTableViewTest, HorizontalGridCountsRowsFromTheViewHeight)
{
    GridSource source(Size(100, 50), 5);
    MultiColumnTableView* table = grid(&source, Size(150, 160));
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(table->getColCount(), 3u); // 160 / 50
    // Scrolling back to the start sized the container through minContainerOffset, which lays it out
    // as rows in either direction; a content update without a direction change restores the grid.
    table->setColCount(0);
    EXPECT_EQ(table->getContentSize(), Size(200, 150));
    // Slots across are 150 / 3 = 50 high: cells fill them exactly.
    EXPECT_EQ(table->offsetFromIndex(4), Vec2(100, 50));
    EXPECT_EQ(table->indexFromOffset(Vec2(120, 60)), 4);
    EXPECT_EQ(table->indexFromOffset(Vec2(20, 110)), 2);
}

/// The grid with its cell position list in sight.
class ProbeGrid : public MultiColumnTableView {
public:
    static ProbeGrid* make(GridSource* source, Size view)
    {
        auto* probe = new ProbeGrid();
        probe->initWithViewSize(view);
        probe->autorelease();
        probe->setDataSource(source);
        return probe;
    }
    const std::vector<float>& positions() const { return _cellsPositions; }
};

TEST_F(MultiColumnTableViewTest, CellPositionsAdvanceOncePerRow)
{
    GridSource source(Size(200, 100), 7);
    ProbeGrid* table = ProbeGrid::make(&source, Size(600, 250));
    table->reloadData(); // the first layout ran before the count was derived
    EXPECT_EQ(table->positions(), (std::vector<float>{0, 0, 0, 100, 100, 100, 200, 300}));
    source.count_ = 5; // a short last row still counts
    table->reloadData();
    EXPECT_EQ(table->positions(), (std::vector<float>{0, 0, 0, 100, 100, 200}));
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(table->positions(), (std::vector<float>{0, 200, 400, 600, 800, 1000}));
    source.count_ = 0;
    table->reloadData();
    EXPECT_EQ(table->positions(), (std::vector<float>{0}));
}

TEST_F(MultiColumnTableViewTest, MinOffsetLeavesRoomBelowTheLastRow)
{
    GridSource source(Size(200, 100), 7);
    MultiColumnTableView* table = grid(&source, Size(600, 250));
    const Vec2 min = table->minContainerOffset();
    EXPECT_EQ(table->getContentSize(), Size(600, 330));
    EXPECT_EQ(min, Vec2(0, 250 - 330));
}

TEST_F(MultiColumnTableViewTest, EmptyTableIsViewWideAndFlat)
{
    GridSource source(Size(200, 100), 0);
    MultiColumnTableView* table = grid(&source, Size(600, 250));
    EXPECT_EQ(table->getContentSize(), Size(600, 0));
    EXPECT_EQ(table->indexFromOffset(Vec2(10, 10)), TableViewCell::INVALID_INDEX);
    EXPECT_TRUE(table->getUsedCells().empty());
}

// A view narrower than one cell, the "both" direction with a stored 0, and cells of size 0 must
// neither divide by zero nor lose the grid: the arithmetic uses one cell across.
TEST_F(MultiColumnTableViewTest, ZeroCountsAndZeroCellsAreGuarded)
{
    {
        GridSource source(Size(200, 100), 3);
        MultiColumnTableView* table = grid(&source, Size(150, 250));
        EXPECT_EQ(table->getColCount(), 0u);
        EXPECT_TRUE(table->isAutoCount());
        EXPECT_EQ(table->getContentSize(), Size(200, 300));
        EXPECT_EQ(table->offsetFromIndex(2), Vec2(0, 200));
        EXPECT_EQ(table->indexFromOffset(Vec2(10, 150)), 1);
    }
    {
        GridSource source(Size(200, 100), 3);
        MultiColumnTableView* table = grid(&source, Size(600, 250));
        table->setDirection(engine::ScrollView::Direction::BOTH);
        table->setColCount(0); // never recomputed in both directions
        EXPECT_EQ(table->getColCount(), 0u);
        EXPECT_EQ(table->getContentSize(), Size(600, 300));
        EXPECT_EQ(table->offsetFromIndex(1), Vec2(200, 100)); // one slot of 600
        EXPECT_EQ(table->indexFromOffset(Vec2(300, 250)), 2);
    }
    {
        GridSource source(Size(0, 0), 4);
        MultiColumnTableView* table = grid(&source, Size(600, 250));
        EXPECT_EQ(table->getColCount(), 1u); // nothing to derive from: the count stays
        EXPECT_EQ(table->getContentSize(), Size(600, 0));
        EXPECT_EQ(table->indexFromOffset(Vec2(300, 100)), 0);
        table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        EXPECT_EQ(table->indexFromOffset(Vec2(300, 100)), 0);
    }
}

/// Hands out new cells of the types in `types` (by index) and keeps nothing.
class TypedSource : public GridSource {
public:
    TypedSource() : GridSource(Size(100, 40), 3) {}
    TableViewCell* tableCellAtIndex(TableView*, long idx) override
    {
        TableViewCell* cell = TableViewCell::create();
        cell->setTypeCell(types[static_cast<size_t>(idx)]);
        return cell;
    }
    std::vector<int> types{1, 2, 1};
};

TEST_F(MultiColumnTableViewTest, TypedDequeueTakesTheOldestFreeCellOfThatType)
{
    TypedSource source;
    TableWithDifCellView* table = TableWithDifCellView::create(&source, Size(100, 200));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getUsedCells().size(), 3u);
    std::vector<TableViewCell*> cells(table->getUsedCells().begin(), table->getUsedCells().end());
    source.count_ = 0;
    table->reloadData(); // every cell goes free: types 1, 2, 1, oldest first
    ASSERT_EQ(table->getFreeCells().size(), 3u);

    EXPECT_EQ(table->dequeueCell(3), nullptr);
    EXPECT_EQ(table->getFreeCells().size(), 3u);
    EXPECT_EQ(table->dequeueCell(1), cells[0]);
    ASSERT_EQ(table->getFreeCells().size(), 2u);
    EXPECT_EQ(table->getFreeCells().at(0), cells[1]);
    EXPECT_EQ(table->getFreeCells().at(1), cells[2]);
    EXPECT_EQ(table->dequeueCell(1), cells[2]);
    EXPECT_EQ(table->dequeueCell(1), nullptr);
    EXPECT_EQ(table->dequeueCell(2), cells[1]);
    EXPECT_TRUE(table->getFreeCells().empty());
}

} // namespace
