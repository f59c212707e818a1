#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Node;

/// One child of a ParallaxNode with its ratio and offset. Owned by the ParallaxNode; retains the
/// child, so an entry whose child left the node by another path never dangles (the ParallaxNode
/// drops such entries at its next placement). Ratio and offset may be changed at any time; the
/// next visit places the child again.
class ParallaxEntry : public Ref {
public:
    static ParallaxEntry* create(Node* child, const Vec2& ratio, const Vec2& offset);

    Node* getChild() const { return _child; }
    const Vec2& getRatio() const { return _ratio; }
    void setRatio(const Vec2& ratio) { _ratio = ratio; }
    Vec2 getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }

private:
    ParallaxEntry() = default;
    ~ParallaxEntry() override;

    Node* _child = nullptr;
    Vec2 _ratio;
    Vec2 _offset;
};

} // namespace engine
