#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Draws its children only where its stencil node draws (or only where it does not, when inverted).
/// The stencil is not a child: it is retained, follows this node's transform, enters and exits the
/// scene with it and is never drawn to the screen. With an alpha threshold below 1 only stencil pixels
/// whose alpha exceeds it count (a sprite's transparent parts then clip); at 1 every drawn pixel counts.
/// Without a stencil the children draw unclipped. Clips nest up to 8 deep (8 stencil bits).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode() = default;

    Node* _stencil = nullptr;
    float _alphaThreshold = 1.f;
    bool _inverted = false;
};

} // namespace engine
