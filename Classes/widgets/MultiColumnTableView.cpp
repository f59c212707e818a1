/*
 * Maps a linear list of cells onto a grid and back. updateContentSize settles the count across and
 * then the content size, and the two layout functions convert between an index and a position
 * using that count and the slot size. Slots are measured on the container, so its size must be
 * current before positions are asked for. updateCellPositions keeps the running offsets along the
 * scroll axis, and minContainerOffset resizes the container before the base class works out its
 * limit.
 */
#include "widgets/MultiColumnTableView.h"

#include <algorithm>
#include <cmath>

using engine::Node;
using engine::Size;
using engine::TableViewDataSource;
using engine::Vec2;

namespace {

/// Room left below the last row, in points.
constexpr float kBottomRoom = 30.f;

/// trunc(a / b) as an index term; 0 when b is not positive or the quotient is not finite, so a
/// degenerate cell or slot never divides by zero nor converts an infinity.
long truncDiv(float a, float b)
{
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(b > 0.f)) return 0;
    const float q = a / b;
    if (!std::isfinite(q)) return 0;
    return static_cast<long>(std::trunc(q));
}

/// Stores the count of cells across that fit `extent`; a cell without size leaves the count as it is.
void fitCount(float extent, float cell, uint32_t* out)
{
    if (!(cell > 0.f)) return;
    // The fraction is dropped: 700 across with cells of 150 gives 4. The cap of 1e9 keeps the
    // conversion within 32 bits, since converting a float beyond the target's range is undefined.
    const float q = std::trunc(extent / cell);
    *out = std::isfinite(q) && q > 0.f ? static_cast<uint32_t>(std::min(q, 1.0e9f)) : 0u;
}

// Rounds up so that a partly filled line counts: 7 cells with 3 across need (7 + 2) / 3 = 3 lines,
// and 0 cells need none. n must be at least 1, which usedCount ensures.
long ceilDiv(long count, unsigned n) { return (count + static_cast<long>(n) - 1) / static_cast<long>(n); }

} // namespace

MultiColumnTableView* MultiColumnTableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    return create(dataSource, viewSize, nullptr);
}

MultiColumnTableView* MultiColumnTableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                                                   Node* container)
{
    auto* table = new MultiColumnTableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    // This has to follow setDataSource, because the cell size used for the content comes from the
    // source.
    table->updateContentSize();
    return table;
}

void MultiColumnTableView::setColCount(unsigned n)
{
    mColCount = n;
    mAutoCount = n == 0;
    updateContentSize();
}

void MultiColumnTableView::setRefresh(int /*refresh*/) {}

Size MultiColumnTableView::cellSize() { return _dataSource ? _dataSource->cellSizeForTable(this) : Size(); }

Size MultiColumnTableView::scaledViewSize() const
{
    // A scale of 0 counts as 1 to avoid dividing by zero. A view 600 wide over a container scaled
    // by 2 covers 300 container units.
    const float sx = _container->getScaleX() != 0.f ? _container->getScaleX() : 1.f;
    const float sy = _container->getScaleY() != 0.f ? _container->getScaleY() : 1.f;
    return Size(_viewSize.width / sx, _viewSize.height / sy);
}

float MultiColumnTableView::slotSize() const
{
    const Size& content = _container->getContentSize();
    const float across = _direction == Direction::HORIZONTAL ? content.height : content.width;
    // A container 600 wide with 3 cells across gives slots of 200, whatever the cell width is.
    return across / static_cast<float>(usedCount());
}

void MultiColumnTableView::updateContentSize()
{
    const Size cell = cellSize();
    const long count = cellCount();
    const Size view = scaledViewSize();
    Size size;
    if (_direction == Direction::HORIZONTAL) {
        if (mAutoCount) fitCount(_viewSize.height, cell.height, &mColCount);
        // Read only after fitCount, which may just have changed the stored count.
        const unsigned n = usedCount();
        size = Size(std::max(static_cast<float>(ceilDiv(count, n)) * cell.width, view.width),
                    static_cast<float>(n) * cell.height);
    } else {
        // In the container's own units, as the content width below: a container scaled by 2 fits half the cells.
        if (mAutoCount && _direction == Direction::VERTICAL) fitCount(view.width, cell.width, &mColCount);
        const unsigned n = usedCount();
        size = Size(std::max(static_cast<float>(n) * cell.width, view.width),
                    static_cast<float>(ceilDiv(count, n)) * cell.height);
    }
    setContentSize(size);
    resetOffsetIfDirectionChanged();
}

Vec2 MultiColumnTableView::layoutOffsetFromIndex(long idx)
{
    const Size cell = cellSize();
    const unsigned n = usedCount();
    // Negative indices are treated as cell 0, since the unsigned conversion would otherwise turn
    // them into huge ones.
    const auto i = static_cast<unsigned long>(std::max(0L, idx));
    // With 3 across, cell 7 is in group 2 at position 1. For slots of 200 and cells 150 wide, its
    // x when scrolling vertically is 1 x 200 + 25 = 225.
    const auto group = static_cast<float>(i / n);
    const auto position = static_cast<float>(i % n);
    const float slot = slotSize();
    if (_direction == Direction::HORIZONTAL) {
        return Vec2(group * cell.width, position * slot + (slot - cell.height) * 0.5f);
    }
    return Vec2(position * slot + (slot - cell.width) * 0.5f, group * cell.height);
}

long MultiColumnTableView::layoutIndexFromOffset(const Vec2& offset)
{
    const Size cell = cellSize();
    const auto n = static_cast<long>(usedCount());
    const float slot = slotSize();
    if (_direction == Direction::HORIZONTAL) {
        return n * truncDiv(offset.x, cell.width) + truncDiv(offset.y - (slot - cell.height) * 0.5f, slot);
    }
    // Inverse of the layout above: x = 225 gives (225 - 25) / 200 = 1, and in row 2 the index is 3
    // x 2 + 1 = 7. Truncation goes towards zero, so x = 10 in the first margin gives -0.075 and
    // still lands on position 0. The result is not limited to the number of cells.
    return n * truncDiv(offset.y, cell.height) + truncDiv(offset.x - (slot - cell.width) * 0.5f, slot);
}

void MultiColumnTableView::updateCellPositions()
{
    const long count = cellCount();
    const unsigned long n = usedCount();
    // The extra last entry holds the end of the content, so there is one more position than there
    // are cells.
    _cellsPositions.assign(static_cast<size_t>(count) + 1, 0.f);
    float p = 0.f;
    for (long i = 0; i < count; ++i) {
        _cellsPositions[static_cast<size_t>(i)] = p;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        if (_direction == Direction::HORIZONTAL) {
            // Outside horizontal scrolling, cells of one row share an offset, and it advances
            // after the row's last cell or the last cell of all. Seven cells 100 high with 3
            // across give 0, 0, 0, 100, 100, 100, 200 and the end 300.
            p += size.width;
        } else if ((static_cast<unsigned long>(i) + 1) % n == 0 || i == count - 1) {
            p += size.height;
        }
    }
    _cellsPositions[static_cast<size_t>(count)] = p;
}

Vec2 MultiColumnTableView::minContainerOffset()
{
    const Size cell = cellSize();
    const unsigned n = usedCount();
    const Size view = scaledViewSize();
    // Asking for the limit therefore has a side effect on the container. Seven cells 100 high with
    // 3 across make it 3 x 100 + 30 = 330 high.
    _container->setContentSize(Size(std::max(static_cast<float>(n) * cell.width, view.width),
                                    static_cast<float>(ceilDiv(cellCount(), n)) * cell.height + kBottomRoom));
    return TableView::minContainerOffset();
}
