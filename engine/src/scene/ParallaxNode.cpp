/*
 * Moves children at a fraction of this node's own movement. A list of entries runs beside the
 * normal child list: addChild and the remove methods change both, and updateChildPositions
 * rewrites each child's position from its entry. It runs on addChild and before a visible node's
 * visit, so a position set on a child by hand is overwritten.
 */
#include "engine/scene/ParallaxNode.h"

#include "engine/base/Log.h"

namespace engine {

ParallaxNode* ParallaxNode::create()
{
    auto* node = new ParallaxNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset)
{
    if (!child) {
        ENGINE_LOGE("ParallaxNode", "addChild with a null child");
        return;
    }
    _entries.pushBack(ParallaxEntry::create(child, ratio, offset));
    Node::addChild(child, localZOrder, child->getTag());
    // Must follow Node::addChild: the update drops entries whose child does not yet have this node
    // as parent.
    updateChildPositions();
}

void ParallaxNode::removeChild(Node* child, bool cleanup)
{
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries.at(i)->getChild() == child) {
            _entries.erase(i);
            break;
        }
    }
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup)
{
    _entries.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

ParallaxEntry* ParallaxNode::getEntryForChild(const Node* child) const
{
    for (ParallaxEntry* entry : _entries) {
        if (entry->getChild() == child) return entry;
    }
    return nullptr;
}

void ParallaxNode::updateChildPositions()
{
    Vec2 absolute;
    for (const Node* node = this; node; node = node->getParent()) absolute += node->getPosition();
    // Walking backwards lets erase shift entries that have already been checked.
    for (size_t i = _entries.size(); i-- > 0;) {
        // A child removed by a path that bypassed removeChild (e.g. reparenting) loses its entry here.
        if (_entries.at(i)->getChild()->getParent() != this) _entries.erase(i);
    }
    for (ParallaxEntry* entry : _entries) {
        const Vec2& ratio = entry->getRatio();
        const Vec2 offset = entry->getOffset();
        // Subtracting the absolute position cancels the inherited movement, then the ratio adds
        // part of it back. With absolute x 100, ratio 0.5 and offset 10, the child gets -40 and
        // appears at 60.
        entry->getChild()->setPosition(Vec2(-absolute.x + absolute.x * ratio.x + offset.x,
                                            -absolute.y + absolute.y * ratio.y + offset.y));
    }
}

void ParallaxNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) return;
    updateChildPositions();
    Node::visit(renderer, parentTransform, parentFlags);
}

} // namespace engine
