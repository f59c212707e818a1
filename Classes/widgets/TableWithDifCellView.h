#pragma once

#include "engine/ui/TableView.h"

/// A table view whose data source mixes kinds of cells: each cell carries its kind as the cell type
/// (TableViewCell::setTypeCell), and a free cell is handed back only for its own kind.
class TableWithDifCellView : public engine::TableView {
public:
    static TableWithDifCellView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize);

    using engine::TableView::dequeueCell;
    /// The oldest free cell of cell type `type` (autoreleased), taken off the free list; null when none
    /// of that type is free.
    engine::TableViewCell* dequeueCell(int type);

protected:
    TableWithDifCellView() = default;
};
