/*
 * Drives a table view through a data source that logs cell creation, reuse, recycling and touches,
 * then compares the log and the cells in use with literal expectations. The cells write their
 * enter and exit lines into the same vector, so the order across table, source and cells can be
 * checked as one sequence. Tests that inspect the log clear it after the table is built, which
 * leaves only the step under test. Expected positions follow from cell size, count and view size,
 * with y growing upward. A grid subclass replaces the layout operations and goes through the same
 * checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ScrollFixture.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::TableViewDataSource;
using engine::TableViewDelegate;
using engine::Vec2;
using Direction = engine::ScrollView::Direction;
using FillOrder = engine::TableView::VerticalFillOrder;

namespace {

// A cell that logs its enter and exit with the index it shows at that moment.
class LoggingCell : public TableViewCell {
public:
    // The cell keeps this raw pointer and writes through it on enter and exit, so the vector must
    // outlive the cell's time in the scene.
    static LoggingCell* create(std::vector<std::string>* log)
    {
        auto* cell = new LoggingCell(log);
        cell->init();
        cell->autorelease();
        return cell;
    }
    void onEnter() override
    {
        // Logged ahead of the base call, and with the index filled in by the source: "enter 3"
        // therefore also shows that the cell was refreshed before it entered.
        _log->push_back("enter " + std::to_string(shown));
        TableViewCell::onEnter();
    }
    void onExit() override
    {
        _log->push_back("exit " + std::to_string(shown));
        TableViewCell::onExit();
    }
    // Separate from getIdx(), which belongs to the table, so a test can compare content with
    // index. A cell that entered unfilled would log -1.
    long shown = -1; // what the data source last filled in

private:
    explicit LoggingCell(std::vector<std::string>* log) : _log(log) {}
    std::vector<std::string>* _log;
};

// Data source and delegate in one, logging every call the table makes.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return cellSize; }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override
    {
        // The downcast holds because this source creates nothing but LoggingCell. A null result
        // means that no recycled cell is waiting.
        auto* cell = static_cast<LoggingCell*>(table->dequeueCell());
        if (cell) {
            // Must run before shown is overwritten below; "refresh 3 (was 0)" needs both the new
            // and the old index.
            log.push_back("refresh " + std::to_string(idx) + " (was " + std::to_string(cell->shown) + ")");
        } else {
            cell = LoggingCell::create(&log);
            log.push_back("new " + std::to_string(idx));
        }
        cell->shown = idx;
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { log.push_back("touched " + idxOf(cell)); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { log.push_back("highlight " + idxOf(cell)); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override
    {
        log.push_back("unhighlight " + idxOf(cell));
    }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override { log.push_back("recycle " + idxOf(cell)); }

    // Uses the table's index rather than the shown one, so "recycle 0" also proves that the cell
    // still carries its index when the delegate is told.
    static std::string idxOf(TableViewCell* cell) { return std::to_string(cell->getIdx()); }

    // Set size and count before creating the table, or call reloadData() after a change as the
    // reload test does.
    Size cellSize{230.f, 150.f};
    long count = 20;
    std::vector<std::string> log;
};

// Keeps the table's own order, so comparing with an ascending list also checks that the used cells
// are sorted by index.
std::vector<long> usedIndices(TableView* table)
{
    std::vector<long> out;
    for (TableViewCell* cell : table->getUsedCells()) out.push_back(cell->getIdx());
    return out;
}

std::vector<Vec2> usedPositions(TableView* table)
{
    std::vector<Vec2> out;
    for (TableViewCell* cell : table->getUsedCells()) out.push_back(cell->getPosition());
    return out;
}

class TableViewTest : public scrolltest::ScrollFixture {
protected:
    // A strip like the promoted-games one: 690 x 200 at (255, 200), horizontal, top-down.
    TableView* makeStrip()
    {
        // The setters below run after the source is attached and no reloadData() follows, so the
        // tests built on this strip also check that the layout catches up by itself.
        TableView* table = TableView::create(&_source, Size(690.f, 200.f));
        // With the anchor at the lower left corner, the strip covers x 255..945 and y 200..400,
        // the ranges the touch cases rely on.
        table->setAnchorPoint(Vec2(0.f, 0.f));
        table->setPosition(255.f, 200.f);
        table->setDirection(Direction::HORIZONTAL);
        table->setVerticalFillOrder(FillOrder::TOP_DOWN);
        table->setDelegate(&_source);
        _scene->addChild(table);
        return table;
    }

    Source _source;
};

TEST_F(TableViewTest, HorizontalTopDownFillsTheViewAtTheTopWithoutReload)
{
    TableView* table = makeStrip();
    // Only the scrolling axis grows with the count: 20 * 230 = 4600 wide, while the height is the
    // view's 200 and not the cell's 150.
    EXPECT_EQ(table->getContentSize(), Size(20 * 230.f, 200.f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 0.f));
    // Exactly the three cells in sight; cells are 150 high in a 200 high strip, so they sit at its top.
    EXPECT_EQ(usedIndices(table), (std::vector<long>{0, 1, 2}));
    // x is index * 230 and y is 200 - 150 = 50. Cell 3 would start at 690, exactly on the view's
    // right edge, and must not be filled.
    EXPECT_EQ(usedPositions(table), (std::vector<Vec2>{{0.f, 50.f}, {230.f, 50.f}, {460.f, 50.f}}));
    for (TableViewCell* cell : table->getUsedCells()) {
        EXPECT_EQ(cell->getParent(), table->getContainer());
        EXPECT_TRUE(cell->isRunning());
        EXPECT_EQ(static_cast<LoggingCell*>(cell)->shown, cell->getIdx());
    }
}

TEST_F(TableViewTest, SetContentOffsetFillsNewlyVisibleCellsFromRecycledOnes)
{
    TableView* table = makeStrip();
    _source.log.clear();
    table->setContentOffset(Vec2(-300.f, 0.f)); // x 300..990 in sight: cells 1, 2, 3, 4
    EXPECT_EQ(usedIndices(table), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(4)->getPosition(), Vec2(920.f, 50.f));
    // Cell 0 is given up before any index is filled, so index 3 takes it over. The pool is then
    // empty and index 4 needs a new cell, which makes four in total.
    const std::vector<std::string> expected = {
        "recycle 0", "exit 0", "refresh 3 (was 0)", "enter 3", "new 4", "enter 4",
    };
    EXPECT_EQ(_source.log, expected);

    _source.log.clear();
    // The offset is -3910, so x 3910..4600 is in sight. Cell 16 ends at 3910 and only touches the
    // edge, which does not count as visible.
    table->setContentOffset(Vec2(-20 * 230.f + 690.f, 0.f)); // the far end: 17, 18, 19
    EXPECT_EQ(usedIndices(table), (std::vector<long>{17, 18, 19}));
    // Four cells exist and three are in use, so one stays in the pool.
    EXPECT_EQ(table->getFreeCells().size(), 1u);
    for (const std::string& line : _source.log) EXPECT_EQ(line.find("new"), std::string::npos) << line;
}

TEST_F(TableViewTest, RecycledCellExitsBeforeItsRefreshAndEntersAfter)
{
    _source.cellSize = Size(300.f, 50.f);
    _source.count = 100;
    TableView* table = TableView::create(&_source, Size(300.f, 200.f));
    // No direction is set in this test, so its numbers also depend on the table scrolling
    // vertically by default.
    table->setVerticalFillOrder(FillOrder::TOP_DOWN);
    table->setDelegate(&_source);
    _scene->addChild(table);
    // Top-down: cell 0 at the top of a 5000 high container, the view showing its top 200.
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -4800.f));
    EXPECT_EQ(usedIndices(table), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0.f, 4950.f));

    _source.log.clear();
    // The view now covers y 4750..4950. Cell 0 occupies 4950..5000 and drops out; cell 4 sits at
    // 5000 - 5 * 50 = 4750 and comes in.
    table->setContentOffset(Vec2(0.f, -4750.f)); // one cell further down
    // If the refresh came before the exit, the cell would already show 4 and log "exit 4".
    const std::vector<std::string> expected = {"recycle 0", "exit 0", "refresh 4 (was 0)", "enter 4"};
    EXPECT_EQ(_source.log, expected);
    EXPECT_EQ(usedIndices(table), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(4)->getPosition(), Vec2(0.f, 4750.f));
}

TEST_F(TableViewTest, BottomUpStartsWithTheTopOfTheContainerInView)
{
    _source.cellSize = Size(300.f, 50.f);
    _source.count = 10;
    TableView* table = TableView::create(&_source, Size(300.f, 200.f));
    _scene->addChild(table);
    // The content is 10 * 50 = 500 high, so the offset is 200 - 500 = -300 and y 300..500 is in
    // sight. Cell i sits at i * 50 here, which gives indices 6 to 9.
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -300.f));
    EXPECT_EQ(usedIndices(table), (std::vector<long>{6, 7, 8, 9}));
    EXPECT_EQ(table->cellAtIndex(6)->getPosition(), Vec2(0.f, 300.f));
}

TEST_F(TableViewTest, ReloadDataFollowsTheNewCountAndScrollsBack)
{
    TableView* table = makeStrip();
    // Scrolls far enough that cells 0 and 1 are out of sight, so the reload has to reset the
    // offset and fill them again.
    table->setContentOffset(Vec2(-1000.f, 0.f));
    _source.count = 2;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 0.f));
    EXPECT_EQ(usedIndices(table), (std::vector<long>{0, 1}));
    // 2 * 230 = 460 is narrower than the 690 view, and the content size is not stretched to fill
    // it.
    EXPECT_EQ(table->getContentSize(), Size(460.f, 200.f));

    _source.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getUsedCells().empty());
    // Dropped cells must leave the container as well as the used list.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(table->indexFromOffset(Vec2(10.f, 10.f)), -1);
}

// A path needs at least one point, and its first and last serve as began and ended; with two
// points there are no moves.
struct TouchCase {
    const char* name;
    std::vector<Vec2> path; // began, moves..., ended
    std::vector<std::string> expectedLog;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TableViewTouch : public TableViewTest, public ::testing::WithParamInterface<TouchCase> {};

// Touch x maps to a cell by subtracting the strip's 255: 600 gives 345, inside cell 1 (230..460).
// Moving by 3 still counts as a tap, while moving by 60 only unhighlights. A touch that ends at y
// 410, above the strip's top at 400, is no tap either.
TEST_P(TableViewTouch, TapTouchesTheCellDragDoesNot)
{
    _source.count = 2; // cells 0 and 1 on x 255..715 of the strip; the rest of it is empty
    makeStrip();
    _source.log.clear();
    const TouchCase& c = GetParam();
    touch('b', c.path.front());
    // Stops one short of the end because the last point is sent as the ended event.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) touch('m', c.path[i]);
    touch('e', c.path.back());
    EXPECT_EQ(_source.log, c.expectedLog);
}

// Strip cells are 150 high at y 250..400 in design space (the strip spans y 200..400).
INSTANTIATE_TEST_SUITE_P(Table, TableViewTouch,
    ::testing::Values(
        TouchCase{"tap_on_second_cell", {{600, 300}, {603, 302}, {603, 302}},
                  {"highlight 1", "unhighlight 1", "touched 1"}},
        TouchCase{"drag_from_first_cell", {{300, 300}, {320, 300}, {360, 300}, {360, 300}},
                  {"highlight 0", "unhighlight 0"}},
        TouchCase{"tap_below_the_cells", {{300, 220}, {300, 220}}, {}},
        TouchCase{"tap_past_the_last_cell", {{800, 300}, {800, 300}}, {}},
        TouchCase{"tap_ending_outside_the_view", {{600, 300}, {604, 300}, {604, 410}},
                  {"highlight 1", "unhighlight 1"}}),
    [](const ::testing::TestParamInfo<TouchCase>& tc) { return std::string(tc.param.name); });

// A grid through the layout operations: `columns` cells across a vertical table, each centred in a
// slot of view width / columns, rows top-down.
class GridTableView : public TableView {
public:
    static GridTableView* create(TableViewDataSource* source, const Size& viewSize, unsigned columns)
    {
        auto* grid = new GridTableView(columns);
        grid->initWithViewSize(viewSize, nullptr);
        grid->autorelease();
        // cell() dereferences _dataSource, so no layout operation may run before this call.
        grid->setDataSource(source);
        return grid;
    }

    // Public here so the test can probe the layout directly.
    long layoutIndexFromOffset(const Vec2& offset) override
    {
        // Rows grow with y in layout space. The flip to top-down happens outside these methods:
        // index 0 has layout offset (0, 0) but ends up at y 200.
        const long row = static_cast<long>(offset.y / cell().height);
        // Takes off the margin left of a centred cell before dividing. With slots and cells both
        // 200 wide the margin is 0, and x 250 gives column 1.
        const long column = static_cast<long>((offset.x - (slot() - cell().width) * 0.5f) / slot());
        return static_cast<long>(_columns) * row + column;
    }
    // Inverse of layoutIndexFromOffset for a cell's origin: with 3 columns, index 4 is row 1,
    // column 1, hence (200, 100).
    Vec2 layoutOffsetFromIndex(long idx) override
    {
        const long row = idx / static_cast<long>(_columns);
        const long column = idx % static_cast<long>(_columns);
        return Vec2(column * slot() + (slot() - cell().width) * 0.5f, row * cell().height);
    }
protected:
    explicit GridTableView(unsigned columns) : _columns(columns) {}

    Size cell() { return _dataSource->cellSizeForTable(this); }
    // Depends on the container's width, so the content size has to be set before offsets are
    // computed.
    float slot() const { return getContainer()->getContentSize().width / static_cast<float>(_columns); }
    // Rounds up so that a partly filled last row counts: (7 + 3 - 1) / 3 = 3. Zero cells give zero
    // rows.
    long rows() { return (cellCount() + _columns - 1) / _columns; }

    void updateContentSize() override
    {
        setContentSize(Size(std::max(_columns * cell().width, _viewSize.width), rows() * cell().height));
        // Comes after the new size, because the starting offset of a top-down table depends on the
        // content height.
        resetOffsetIfDirectionChanged();
    }
    void updateCellPositions() override
    {
        // One entry per row start plus the end of the last row: 0, 100, 200, 300 for three rows of
        // 100.
        _cellsPositions.assign(static_cast<size_t>(rows()) + 1, 0.f);
        for (long r = 0; r <= rows(); ++r) _cellsPositions[static_cast<size_t>(r)] = r * cell().height;
    }

private:
    // Used as a divisor throughout the layout, so it must not be zero.
    unsigned _columns;
};

TEST_F(TableViewTest, CustomGridLayoutThroughTheLayoutOperations)
{
    _source.cellSize = Size(200.f, 100.f);
    // Seven cells in three columns make three rows, 300 high like the view, so all seven are in
    // sight without scrolling.
    _source.count = 7;
    GridTableView* grid = GridTableView::create(&_source, Size(600.f, 300.f), 3);
    grid->setVerticalFillOrder(FillOrder::TOP_DOWN);
    grid->setDelegate(&_source);
    _scene->addChild(grid);

    EXPECT_EQ(grid->getContentSize(), Size(600.f, 300.f));
    EXPECT_EQ(grid->layoutOffsetFromIndex(4), Vec2(200.f, 100.f));
    EXPECT_EQ(grid->layoutIndexFromOffset(Vec2(250.f, 150.f)), 4);
    EXPECT_EQ(usedIndices(grid), (std::vector<long>{0, 1, 2, 3, 4, 5, 6}));
    // Top-down rows: row 0 at the top of the 300 high container.
    EXPECT_EQ(grid->cellAtIndex(0)->getPosition(), Vec2(0.f, 200.f));
    // The table flips the layout offset: 300 - 100 - 100 = 100 for row 1, and 300 - 200 - 100 = 0
    // for cell 6 in row 2.
    EXPECT_EQ(grid->cellAtIndex(4)->getPosition(), Vec2(200.f, 100.f));
    EXPECT_EQ(grid->cellAtIndex(6)->getPosition(), Vec2(0.f, 0.f));

    _source.log.clear();
    touch('b', Vec2(300.f, 150.f)); // the middle of row 1: cell 4
    touch('e', Vec2(300.f, 150.f));
    EXPECT_EQ(_source.log, (std::vector<std::string>{"highlight 4", "unhighlight 4", "touched 4"}));
}

} // namespace
