#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;
class Texture2D;

/// A nine-slice picture: a texture rectangle cut by cap insets into corners (drawn at their pixel
/// size), edges (stretched along one axis) and a centre (stretched both ways) to fill the content size.
/// Cap insets are in the rectangle's pixels from its top-left: (left, top, centre width, centre height);
/// a zero rectangle means the middle third each way. When the content is smaller than the two corners,
/// the corners shrink in proportion. The preferred size is the content size. Retains its texture;
/// anchor (0.5, 0.5).
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    ~Scale9Sprite() override;

    bool init() override;
    /// Over `rect` of the sprite's texture (its own texture rectangle when `rect` is zero).
    /// False (logged) when the sprite or its texture is missing.
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    /// The size of the source rectangle.
    const Size& getOriginalSize() const { return _rect.size; }
    Texture2D* getTexture() const { return _texture; }
    const Rect& getTextureRect() const { return _rect; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Scale9Sprite();
    void rebuildQuads();

    Texture2D* _texture = nullptr;
    Rect _rect;
    Rect _capInsets;
    float _insetLeft = 0.f, _insetTop = 0.f, _insetRight = 0.f, _insetBottom = 0.f;
    BlendFunc _blendFunc = BlendFunc::alphaPremultiplied();
    Quad _quads[9];
    int _quadCount = 0;
    bool _dirty = true;
};

} // namespace engine
