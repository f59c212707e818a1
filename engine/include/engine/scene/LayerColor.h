#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

/// A Layer filled with one colour: the node's colour and opacity over its content size (the design
/// size unless given). The colour's alpha becomes the node's opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    LayerColor() = default;

    BlendFunc _blendFunc = BlendFunc::alphaPremultiplied();
};

} // namespace engine
