#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// One row (or column) of a TableView: an ordinary node that the table positions and recycles.
/// The table retains the cells it shows and those waiting on its free list; the data source fills
/// them. `getIdx()` is the index shown, -1 while free. The integer cell type is the data source's own
/// tag for tables that mix kinds of cells (0 by default; the table never reads it).
class TableViewCell : public Node {
public:
    static constexpr long INVALID_INDEX = -1;

    static TableViewCell* create();

    long getIdx() const { return _idx; }
    void setIdx(long idx) { _idx = idx; }
    /// Marks the cell free (index -1).
    void reset() { _idx = INVALID_INDEX; }

    int getTypeCell() const { return _typeCell; }
    void setTypeCell(int type) { _typeCell = type; }

protected:
    TableViewCell() = default;

private:
    long _idx = INVALID_INDEX;
    int _typeCell = 0;
};

} // namespace engine
