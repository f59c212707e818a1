#pragma once

#include <cstdint>

#include "engine/ui/TableView.h"

/// A table view that lays its cells out in a grid: `mColCount` cells across (columns when it scrolls
/// vertically or both ways, rows when it scrolls horizontally), each centred in a slot of the extent
/// across divided by that count. Every cell has the data source's one cell size.
///
/// A stored count of 0 means "derive it": with automatic counting on, each content-size update sets it
/// to the view size across divided by the cell size (truncated), which can be 0 for a view smaller than
/// one cell, and the "both" direction never recomputes it. The layout arithmetic therefore uses at least
/// 1, and a cell size of 0 neither divides nor yields a count.
class MultiColumnTableView : public engine::TableView {
public:
    static MultiColumnTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize);
    static MultiColumnTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                                        engine::Node* container);

    /// n cells across; 0 turns automatic counting on (the count then follows the view size).
    void setColCount(unsigned n);
    unsigned getColCount() const { return mColCount; }
    bool isAutoCount() const { return mAutoCount; }
    /// Kept for callers of the kit; the grid refreshes itself.
    void setRefresh(int refresh);

    /// Also grows the container to the grid plus 30 points below the last row.
    engine::Vec2 minContainerOffset() override;

protected:
    MultiColumnTableView() = default;

    // The grid in fill-order coordinates (cell 0 starts at 0).
    long layoutIndexFromOffset(const engine::Vec2& offset) override;
    engine::Vec2 layoutOffsetFromIndex(long idx) override;
    void updateContentSize() override;
    void updateCellPositions() override;

private:
    /// The count the arithmetic uses: the stored one, at least 1.
    unsigned usedCount() const { return mColCount == 0 ? 1u : mColCount; }
    engine::Size cellSize();
    /// Slot size across: the container's height (horizontal) or width, per cell across.
    float slotSize() const;
    /// The view size in container units (divided by the container's scales).
    engine::Size scaledViewSize() const;

    uint32_t mColCount = 1;
    bool mAutoCount = true;
};
