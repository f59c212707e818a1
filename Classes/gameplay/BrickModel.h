#pragma once

#include "engine/base/Size.h"
#include "engine/scene/Node.h"

/// An invisible solid block of the level (walls and floors): a static box of the aspect-corrected record
/// size, category 4, that the soldier, boxes, items and enemies collide with and that reports the
/// soldier, enemies and bullets.
class BrickModel : public engine::Node {
public:
    /// A new autoreleased brick of `size` map pixels.
    static BrickModel* create(const engine::Size& size);

private:
    BrickModel() = default;
    bool initBrick(const engine::Size& size);
};
