#include "gameplay/InfiniteParallaxNode.h"

#include <new>

#include "engine/director/Director.h"

namespace {
// World x beyond which a strip counts as gone for good on the left, and the gap it jumps ahead by.
constexpr float kWrapLeftOf = -1250.f;
constexpr float kWrapGap = 1400.f;
} // namespace

InfiniteParallaxNode* InfiniteParallaxNode::create()
{
    auto* node = new (std::nothrow) InfiniteParallaxNode();
    if (!node) return nullptr;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void InfiniteParallaxNode::update(bool toRight)
{
    setPositionX(getPositionX() + (toRight ? -1.f : 1.f));
    updatePosition();
}

void InfiniteParallaxNode::updatePosition()
{
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Places the strips for the present scroll first, so the test reads where they are now.
    updateChildPositions();
    for (PointObject* entry : getParallaxArray()) {
        engine::Node* child = entry->getChild();
        if (!child) continue;
        const float width = child->getContentSize().width;
        const float worldX = convertToWorldSpace(child->getPosition()).x;
        if (worldX + width < kWrapLeftOf) {
            engine::Vec2 offset = entry->getOffset();
            offset.x += visibleWidth + width + kWrapGap;
            entry->setOffset(offset);
        }
    }
}
