/*
 * Lists many cells while building just those in sight. The data source supplies the count, sizes
 * and cells; updateCellPositions sums the sizes into start positions, and updateContentSize sizes
 * the container from them. Each scroll notice turns the visible area into an index range, recycles
 * the cells outside it and requests the missing ones. _cellsUsed stays sorted by index, _indices
 * holds the same indices for quick lookup, and _cellsFreed holds cells ready for reuse. Positions
 * are cached, so a change in count or sizes needs reloadData.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/event/Touch.h"

namespace engine {

namespace {
const char* const kTag = "TableView";
// The far edge of the view belongs to the next cell: probe just inside it so a cell that merely
// touches the edge is not built.
constexpr float kEdgeInset = 0.01f;
} // namespace

// Falls back to the uniform size, so a source whose cells are all alike can override
// cellSizeForTable alone.
Size TableViewDataSource::tableCellSizeForIndex(TableView* table, long /*idx*/) { return cellSizeForTable(table); }

Size TableViewDataSource::cellSizeForTable(TableView* /*table*/) { return Size(); }

void TableViewDelegate::tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}

void TableViewDelegate::tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}

void TableViewDelegate::tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    return create(dataSource, viewSize, nullptr);
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container)
{
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // Set once initialisation has succeeded, because it triggers the first layout, which needs the
    // container and the view size.
    table->setDataSource(dataSource);
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    _direction = Direction::VERTICAL;
    return true;
}

TableView::~TableView()
{
    if (_touchedCell) _touchedCell->release();
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    _dataSource = dataSource;
    relayout();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    _tableDelegate = delegate;
    // The same object also serves as the scroll delegate, so it hears of scrolling as well as cell
    // events.
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == _fillOrder) return;
    _fillOrder = order;
    relayout();
}

void TableView::setDirection(Direction direction)
{
    if (direction == _direction) return;
    ScrollView::setDirection(direction);
    relayout();
}

void TableView::setViewSize(const Size& size)
{
    ScrollView::setViewSize(size);
    relayout();
}

void TableView::relayout()
{
    if (_dataSource) reloadData();
}

long TableView::cellCount()
{
    if (!_dataSource) return 0;
    // A negative count is treated as zero, which keeps the count + 1 used for sizing the position
    // table from wrapping round.
    return std::max(0L, _dataSource->numberOfCellsInTableView(this));
}

void TableView::reloadData()
{
    // Forgetting the laid-out direction makes resetOffsetIfDirectionChanged treat it as new and
    // scroll back to the start.
    _oldDirection = Direction::NONE;
    // A copy, because moveCellOutOfSight removes cells from _cellsUsed during the loop.
    const Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) moveCellOutOfSight(cell);
    _indices.clear();
    _cellsUsed.clear();

    const unsigned noticesBefore = _scrollNotices;
    // Positions come first: the content size is read from their last entry.
    updateCellPositions();
    updateContentSize();
    // updateContentSize normally scrolls back to the start, which fills the view already.
    if (_scrollNotices == noticesBefore && cellCount() > 0) onContentScrolled();
}

TableViewCell* TableView::dequeueCell()
{
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    // The free list may hold the last reference, so the cell is retained before it is erased;
    // autorelease then passes it to the caller. Null tells the data source to make a new cell.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(long idx)
{
    if (_indices.count(idx) == 0) return nullptr;
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

void TableView::updateCellAtIndex(long idx)
{
    if (idx < 0 || idx >= cellCount()) return;
    // The old cell is freed before the data source is asked, so it can be dequeued and filled
    // again.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // The index stays out of _indices, so the next scroll notice asks for this cell again.
    if (!cell) {
        ENGINE_LOGW(kTag, "data source gave no cell for index %ld", idx);
        return;
    }
    // Must precede addCellIfNecessary, which files the cell by the index set here.
    placeCell(idx, cell);
    addCellIfNecessary(cell);
}

void TableView::placeCell(long idx, TableViewCell* cell)
{
    cell->setAnchorPoint(Vec2(0.f, 0.f));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::addCellIfNecessary(TableViewCell* cell)
{
    if (cell->getParent() != _container) _container->addChild(cell);
    _cellsFreed.eraseObject(cell); // a data source may hand back a free cell without dequeuing it
    if (!_cellsUsed.contains(cell)) {
        // Finds the sorted place: adding index 5 to cells 3, 4 and 6 gives position 2.
        // onContentScrolled relies on this order when it trims from both ends.
        size_t at = 0;
        while (at < _cellsUsed.size() && _cellsUsed.at(at)->getIdx() < cell->getIdx()) ++at;
        _cellsUsed.insert(at, cell);
    }
    _indices.insert(cell->getIdx());
}

void TableView::moveCellOutOfSight(TableViewCell* cell)
{
    // Holds the cell while the used list and the container let go of it and the delegate runs.
    cell->retain();
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    // A cell under the finger loses its highlight now, so a recycled cell is not reported as
    // touched later.
    if (_touchedCell == cell) {
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, cell);
        _touchedCell->release();
        _touchedCell = nullptr;
    }
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    // Has to run while the cell still reports the index it was filed under.
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
    cell->release();
}

long TableView::indexFromOffset(const Vec2& offset)
{
    const long count = cellCount();
    if (count == 0) return TableViewCell::INVALID_INDEX;
    Vec2 layout = offset;
    // Positions count from the first cell, while y grows upwards. In content 500 high, a point at
    // y = 480 lies 20 from the top when filling downwards.
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) layout.y = _container->getContentSize().height - layout.y;
    long idx = layoutIndexFromOffset(layout);
    if (idx != TableViewCell::INVALID_INDEX) idx = std::max(0L, std::min(count - 1, idx));
    return idx;
}

Vec2 TableView::offsetFromIndex(long idx)
{
    Vec2 offset = layoutOffsetFromIndex(idx);
    if (_fillOrder == VerticalFillOrder::TOP_DOWN && _dataSource) {
        const Size cell = _dataSource->tableCellSizeForIndex(this, idx);
        // Mirrors the start and subtracts the height to get the lower edge: in content 500 high, a
        // cell that starts at 100 and is 60 high sits at y = 340.
        offset.y = _container->getContentSize().height - offset.y - cell.height;
    }
    return offset;
}

// Binary search over half-open ranges. With positions 0, 100, 160, a search for 100 gives cell 1,
// since a shared edge belongs to the later cell. Anything before the start gives 0, whereas 160 or
// more gives INVALID_INDEX.
long TableView::layoutIndexFromOffset(const Vec2& offset)
{
    const long count = cellCount();
    // Also covers a data source whose count has grown since the positions were last computed.
    if (count == 0 || _cellsPositions.size() < static_cast<size_t>(count) + 1) return TableViewCell::INVALID_INDEX;
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    if (search < _cellsPositions[0]) return 0;
    long lo = 0;
    long hi = count - 1;
    while (lo <= hi) {
        const long mid = lo + (hi - lo) / 2;
        const float start = _cellsPositions[static_cast<size_t>(mid)];
        const float end = _cellsPositions[static_cast<size_t>(mid) + 1];
        if (search < start) {
            hi = mid - 1;
        } else if (search >= end) {
            lo = mid + 1;
        } else {
            return mid;
        }
    }
    return TableViewCell::INVALID_INDEX;
}

Vec2 TableView::layoutOffsetFromIndex(long idx)
{
    if (idx < 0 || static_cast<size_t>(idx) >= _cellsPositions.size()) return Vec2();
    const float position = _cellsPositions[static_cast<size_t>(idx)];
    return _direction == Direction::HORIZONTAL ? Vec2(position, 0.f) : Vec2(0.f, position);
}

void TableView::updateCellPositions()
{
    const long count = cellCount();
    // One entry more than there are cells: sizes 100 and 60 give 0, 100, 160. The last entry
    // closes the final cell and is the total length.
    _cellsPositions.assign(static_cast<size_t>(count) + 1, 0.f);
    float position = 0.f;
    for (long i = 0; i < count; ++i) {
        _cellsPositions[static_cast<size_t>(i)] = position;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        position += _direction == Direction::HORIZONTAL ? size.width : size.height;
    }
    _cellsPositions[static_cast<size_t>(count)] = position;
}

void TableView::updateContentSize()
{
    Size size;
    if (cellCount() > 0 && !_cellsPositions.empty()) {
        const float length = _cellsPositions.back();
        size = _direction == Direction::HORIZONTAL ? Size(length, _viewSize.height) : Size(_viewSize.width, length);
    }
    setContentSize(size);
    // Comes after the new size is set, because the vertical start offset is computed from it.
    resetOffsetIfDirectionChanged();
}

void TableView::resetOffsetIfDirectionChanged()
{
    if (_oldDirection == _direction) return;
    _oldDirection = _direction;
    if (_direction == Direction::HORIZONTAL) {
        setContentOffset(Vec2(0.f, 0.f));
    } else {
        // The vertical start is the top of the content, whichever the fill order: a view 200 high
        // over content 500 high starts at -300.
        setContentOffset(Vec2(0.f, minContainerOffset().y));
    }
}

void TableView::onContentScrolled()
{
    ++_scrollNotices;
    const long count = cellCount();
    // Data source and delegate code runs during the fill and may scroll the table; the flag stops
    // such a nested notice from changing the cell lists midway.
    if (count > 0 && !_filling) {
        _filling = true;
        // The part of the container in sight, in container coordinates.
        const Vec2 offset = getContentOffset();
        // A zero scale is replaced by 1 to avoid dividing by zero.
        const float sx = _container->getScaleX() != 0.f ? _container->getScaleX() : 1.f;
        const float sy = _container->getScaleY() != 0.f ? _container->getScaleY() : 1.f;
        const float x0 = -offset.x / sx;
        const float y0 = -offset.y / sy;
        const float x1 = x0 + _viewSize.width / sx;
        const float y1 = y0 + _viewSize.height / sy;
        const bool topDown = _fillOrder == VerticalFillOrder::TOP_DOWN;
        // Filling downwards, the upper edge holds the first cell. With cells 50 high in content
        // 500 high, a view of 200 and offset -300, y1 = 500 gives index 0, and y0 = 300 plus the
        // inset lies 199.99 from the top, giving index 3 rather than 4.
        long first = indexFromOffset(topDown ? Vec2(x0, y1) : Vec2(x0, y0));
        long last = indexFromOffset(topDown ? Vec2(x1 - kEdgeInset, y0 + kEdgeInset)
                                            : Vec2(x1 - kEdgeInset, y1 - kEdgeInset));
        // INVALID_INDEX here means the probe lies past the end of the list, so the last cell is
        // used.
        if (first == TableViewCell::INVALID_INDEX) first = count - 1;
        if (last == TableViewCell::INVALID_INDEX) last = count - 1;
        // A negative container scale reverses the probes, and the loops below need an ascending
        // range.
        if (first > last) std::swap(first, last);

        while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < first) moveCellOutOfSight(_cellsUsed.front());
        while (!_cellsUsed.empty() && _cellsUsed.back()->getIdx() > last) moveCellOutOfSight(_cellsUsed.back());
        // Trimming ran first, so cells that have just left the view are free for the data source
        // to reuse.
        for (long i = first; i <= last; ++i) {
            if (_indices.count(i) == 0) updateCellAtIndex(i);
        }
        _filling = false;
    }
    // The delegate is told last, when the cells for the new offset have been requested.
    ScrollView::onContentScrolled();
}

bool TableView::onTouchBegan(Touch* touch, Event* event)
{
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // The touch is claimed even when there are no cells.
    if (cellCount() == 0) return true;
    const Vec2 point = _container->convertToNodeSpace(touch->getLocation());
    const long idx = indexFromOffset(point);
    TableViewCell* cell = cellAtIndex(idx);
    // The index is clamped, so check the finger is on that cell's slot and not past the list's end.
    if (cell && Rect(offsetFromIndex(idx), _dataSource->tableCellSizeForIndex(this, idx)).containsPoint(point)) {
        if (_touchedCell) _touchedCell->release();
        _touchedCell = cell;
        _touchedCell->retain();
        if (_tableDelegate) _tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event)
{
    ScrollView::onTouchMoved(touch, event);
    // Tested after the base call, which decides whether the move became a drag. Dropping the cell
    // here means the release does not count as a tap.
    if (_touchedCell && isDragging()) {
        TableViewCell* cell = _touchedCell;
        // Cleared before the delegate runs: if it reloads the table, moveCellOutOfSight must not
        // release this cell a second time.
        _touchedCell = nullptr;
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, cell);
        cell->release();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    if (_touchedCell) {
        TableViewCell* cell = _touchedCell; // the reference moves here
        _touchedCell = nullptr;
        if (_tableDelegate) {
            _tableDelegate->tableCellUnhighlight(this, cell);
            // A finger lifted outside the view makes no tap. Inside it, the cell counts as touched
            // even if the finger slid off it without starting a drag.
            if (isTouchInside(touch->getLocation())) _tableDelegate->tableCellTouched(this, cell);
        }
        cell->release();
    }
    // The base goes last, as it gives up its reference to the touch read above.
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event)
{
    if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, cell);
        cell->release();
    }
    ScrollView::onTouchCancelled(touch, event);
}

} // namespace engine
