#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class SpriteFrame;
class Texture2D;

/// A node that shows a rectangle of a texture.
///
/// The texture rectangle is in texture pixels with its origin at the image's top-left; it may extend
/// past the texture (edge pixels then repeat). The content size is the rectangle's size, the anchor is
/// the centre. The sprite retains its texture and its shader program (null = the renderer's default).
/// Colours follow the texture's alpha mode: with premultiplied textures the vertex colour is multiplied
/// by the opacity too. An empty sprite (no texture) draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    /// Null (logged) when the file does not load.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// Frame from the SpriteFrameCache; null (logged) when there is none of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    /// Takes the texture and resets the rectangle to the whole of it (zero when null).
    virtual void setTexture(Texture2D* texture);
    /// As setTexture with the texture of that file; keeps the old texture when the file does not load.
    virtual void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }
    /// Sets the rectangle and the content size to its size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    /// Shows the frame: its texture and rectangle.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// As above with a frame of the SpriteFrameCache; logged and ignored when absent.
    void setSpriteFrame(const std::string& frameName);
    /// A new autoreleased frame of the current texture and rectangle.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; _blendFuncSet = true; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    /// Retained; null returns to the renderer's default program.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _program; }

    /// The quad in node space with the colours of the last draw.
    const Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Sprite();
    void updateQuadGeometry();
    void updateQuadColor();
    void updateDefaultBlend();

    Texture2D* _texture = nullptr;
    GLProgram* _program = nullptr;
    Rect _rect;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::alphaPremultiplied();
    bool _blendFuncSet = false;
    Quad _quad;
};

} // namespace engine
