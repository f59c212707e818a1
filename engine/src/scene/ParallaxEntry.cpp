/*
 * Pairs a node with its parallax ratio and offset; create retains the child and the destructor
 * releases that reference, whichever came first.
 */
#include "engine/scene/ParallaxEntry.h"

#include "engine/scene/Node.h"

namespace engine {

ParallaxEntry* ParallaxEntry::create(Node* child, const Vec2& ratio, const Vec2& offset)
{
    auto* entry = new ParallaxEntry();
    assignRetained(entry->_child, child);
    entry->_ratio = ratio;
    entry->_offset = offset;
    entry->autorelease();
    return entry;
}

ParallaxEntry::~ParallaxEntry()
{
    if (_child) _child->release();
}

} // namespace engine
