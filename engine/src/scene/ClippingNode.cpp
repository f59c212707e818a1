/*
 * Draws a node's content through the shape of a second node, the stencil. The stencil is held as a
 * retained member and not as a child, so the enter, exit, cleanup and visit calls are passed on to
 * it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    if (!node->init(stencil)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode()
{
    if (_stencil) _stencil->release();
}

bool ClippingNode::init()
{
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil)
{
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == _stencil) return;
    // The old stencil must leave before the swap, which gives up this node's reference to it.
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    assignRetained(_stencil, stencil);
    // A stencil set on a running node has missed onEnter, so both enter steps are replayed here.
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExit()
{
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_visible || !renderer) return;
    if (!_stencil) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_stencil->isVisible()) {
        // A hidden stencil masks nothing: an inverted clip then shows everything, a plain one nothing.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer->pushStencil(_globalZOrder, _inverted, _alphaThreshold);
    // world already includes this node's own transform, so the stencil is placed in this node's
    // space as a child would be. What is visited before beginStencilContent forms the mask; what
    // follows, up to popStencil, is clipped by it.
    _stencil->visit(renderer, world, parentFlags | FLAGS_TRANSFORM_DIRTY);
    renderer->beginStencilContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popStencil();
}

} // namespace engine
