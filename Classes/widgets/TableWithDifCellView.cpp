/*
 * Builds a table for mixed cell kinds and reuses freed cells by kind, searching the free list from
 * its front.
 */
#include "widgets/TableWithDifCellView.h"

using engine::Size;
using engine::TableViewCell;
using engine::TableViewDataSource;

TableWithDifCellView* TableWithDifCellView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    auto* table = new TableWithDifCellView();
    if (!table->initWithViewSize(viewSize, nullptr)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    // Init ran without a data source, so the layout is computed once the source is set.
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

TableViewCell* TableWithDifCellView::dequeueCell(int type)
{
    for (size_t i = 0; i < _cellsFreed.size(); ++i) {
        TableViewCell* cell = _cellsFreed.at(i);
        if (cell->getTypeCell() != type) continue;
        // Erasing drops the list's reference; retaining first keeps the cell alive until
        // autorelease takes over.
        cell->retain();
        _cellsFreed.erase(i);
        cell->autorelease();
        return cell;
    }
    return nullptr;
}
