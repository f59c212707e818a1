#pragma once

#include <set>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableView;

/// Supplies a TableView's cells. Not owned by the table; must outlive it or be unset.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of the cell at `idx`; the default answers cellSizeForTable for every index.
    virtual Size tableCellSizeForIndex(TableView* table, long idx);
    /// One size for every cell; used by the default tableCellSizeForIndex.
    virtual Size cellSizeForTable(TableView* table);
    /// The cell to show at `idx`: typically table->dequeueCell() refreshed for `idx`, or a new cell.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

/// Hears a TableView's cell touches and its scrolling. Not owned by the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap on the cell: the touch began and ended on it without becoming a drag.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    /// A touch began on the cell.
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell);
    /// The touch that highlighted the cell ended, was cancelled or became a drag.
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell);
    /// The cell is about to leave the view and go to the free list.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell);
};

/// A ScrollView that shows a long list through a few cells, asking its data source for those in sight.
///
/// Layout: cells follow each other along the scroll direction, each sized by the data source.
/// With TOP_DOWN fill order cell 0 is at the top of the container; this also places a horizontal
/// table's cells at the top of the cross axis (y = container height - cell height). Recycling: a cell
/// that leaves the view is taken out of the container (its exit runs, with clean-up) and queued free;
/// dequeueCell() hands the oldest free cell back to the data source, which refreshes it before the
/// table adds it again (so its enter runs after the refresh). The cells in sight are filled whenever the
/// offset changes and whenever the configuration (data source, direction, fill order, view size) does;
/// reloadData() rebuilds after the data changed. Subclasses change the layout (a grid, say) through
/// the layout operations below, which work in fill order: offset 0 is where cell 0 starts.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource);
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return _tableDelegate; }

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
    void setDirection(Direction direction) override;
    void setViewSize(const Size& size) override;

    /// Recycles every cell, lays the table out again from the data source, scrolls back to the start
    /// and fills the view.
    void reloadData();
    /// The oldest free cell (autoreleased), taken off the free list; null when none is free.
    TableViewCell* dequeueCell();
    /// The cell shown at `idx`, or null when that index is not in sight.
    TableViewCell* cellAtIndex(long idx);
    /// Asks the data source for the cell at `idx` again and puts it in place.
    void updateCellAtIndex(long idx);

    /// Cell index at an offset in container coordinates (fill order applied, clamped to the cells that
    /// exist), or -1 when the layout finds none.
    long indexFromOffset(const Vec2& offset);
    /// Lower-left corner of cell `idx` in container coordinates (fill order applied).
    Vec2 offsetFromIndex(long idx);

    /// The cells in sight, ordered by index.
    const Vector<TableViewCell*>& getUsedCells() const { return _cellsUsed; }
    /// Free cells, oldest first.
    const Vector<TableViewCell*>& getFreeCells() const { return _cellsFreed; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;

    // ---- layout operations (fill-order coordinates: cell 0 starts at 0) ------------------------
    /// Index of the cell at `offset`; -1 past the last cell. Default: search of the cell positions
    /// along the scroll axis.
    virtual long layoutIndexFromOffset(const Vec2& offset);
    /// Where cell `idx` starts. Default: (position, 0) horizontally, (0, position) otherwise.
    virtual Vec2 layoutOffsetFromIndex(long idx);
    /// Sets the container's content size from the cell positions, then resetOffsetIfDirectionChanged().
    virtual void updateContentSize();
    /// Scrolls back to the start of the list (left end, or top of a vertical container) when the
    /// direction differs from the one seen at the last call (reloadData forgets it). Overrides of
    /// updateContentSize call it after setting the content size.
    void resetOffsetIfDirectionChanged();
    /// Refills the cell position list: count + 1 entries, entry i where cell i starts along the scroll
    /// axis, the last the total length.
    virtual void updateCellPositions();

    void onContentScrolled() override;

    long cellCount();
    /// Takes `cell` out of sight: delegate notice, free list, out of the container with clean-up.
    void moveCellOutOfSight(TableViewCell* cell);
    void placeCell(long idx, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    /// Lays out again and refills if a data source is set.
    void relayout();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _cellsPositions;
    Vector<TableViewCell*> _cellsUsed;  // in sight, sorted by index
    Vector<TableViewCell*> _cellsFreed; // oldest first
    std::set<long> _indices;            // indices in sight
    Direction _oldDirection = Direction::NONE;

private:
    TableViewCell* _touchedCell = nullptr; // retained while highlighted
    bool _filling = false;
    unsigned _scrollNotices = 0;
};

} // namespace engine
