#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParallaxEntry.h"

namespace engine {

/// Moves each child at its own rate relative to the scrolling of the world.
///
/// With abs = the sum of this node's and all its ancestors' positions, a child added with ratio r and
/// offset o is placed (in this node's space) at -abs + abs x r + o, component by component, before
/// every visit: ratio (1, 1) moves with the world, (0, 0) stays put on screen. Children added through
/// the plain addChild overloads have no entry and are left where they are. Owns its entries; removing
/// a child drops its entry.
class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    using Node::addChild;
    /// Adds `child` (retained as a child, z = `localZOrder`, keeping its tag) with ratio and offset.
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// The entries in order of addition; ratio and offset are writable through them.
    const Vector<ParallaxEntry*>& getParallaxArray() const { return _entries; }
    /// The entry of `child`, or null.
    ParallaxEntry* getEntryForChild(const Node* child) const;

    /// Places every child with an entry for the current positions of this node and its ancestors.
    /// visit() calls it; callers that read child positions between frames may call it too.
    void updateChildPositions();

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    ParallaxNode() = default;

private:
    Vector<ParallaxEntry*> _entries;
};

} // namespace engine
