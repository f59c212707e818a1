#pragma once

#include "engine/scene/Node.h"

/// A breakable crate: one of two pictures chosen at random and a dynamic box body (category 8) that
/// falls, stands and is pushed like any solid, reporting the soldier, enemies and every bullet. Shot by
/// the soldier, it bursts into one to four coins and leaves its parent.
class BoxModel : public engine::Node {
public:
    /// A new autoreleased box.
    static BoxModel* create();
    /// Sound 3, 1 to 4 coins (each gold with chance 1 in 4) at the box's place in its parent, then the
    /// box leaves. A box that has already left its parent does nothing.
    void beBreak();

private:
    BoxModel() = default;
    bool initBox();
};
