#pragma once

#include "engine/scene/ParallaxEntry.h"
#include "engine/scene/ParallaxNode.h"

/// A parallax entry as the game reads it: ratio, offset and child of one strip.
using PointObject = engine::ParallaxEntry;

/// The play screen's backdrop strips: a parallax node that the play loop nudges one pixel per walk step
/// and that carries a strip which fell far off the left of the screen over to the right end, so the
/// strips never run out. Strips only wrap from left to right. Lives in the world layer.
class InfiniteParallaxNode : public engine::ParallaxNode {
public:
    static InfiniteParallaxNode* create();

    using engine::ParallaxNode::update;
    /// One walk step: x goes down by 1 when the player walked right, up by 1 when it walked left; then
    /// updatePosition().
    void update(bool toRight);
    /// Moves every strip whose right end is left of world x -1250 to the right by the visible width,
    /// its own width and 1400 pixels.
    void updatePosition();

private:
    InfiniteParallaxNode() = default;
};
