#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

/// An offscreen picture: a framebuffer object with an RGBA8 texture and a depth 24 / stencil 8 buffer.
///
/// Between begin() (or beginWithClear) and end(), nodes visited with the director's renderer draw
/// into the texture instead of the screen, mapped 0..width, 0..height (y up) in pixels; visit them
/// with an identity parent transform, e.g. `node->visit(renderer, AffineTransform::identity(), 0)`.
/// The drawing happens when the renderer renders the frame, in order with the rest, so two begin/end
/// passes in a row leave only the second one's picture if it clears. The node shows the texture
/// through getSprite() (flipped vertically, centred on the node's position). GL objects are created
/// at once: needs a current context. Main thread only.
class RenderTexture : public Node {
public:
    /// Null (logged) when the size is bad or the framebuffer cannot be made.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    virtual bool initWithWidthAndHeight(int width, int height);

    void begin();
    /// begin() that first clears colour to (r, g, b, a) and the stencil to 0.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    /// Clears to the colour without drawing anything else.
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    uint32_t getFramebufferObject() const { return _fbo; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    /// Reads the texture's pixels (RGBA8, rows top to bottom as shown by the sprite). Outside a frame it
    /// renders the director's queued commands first, so it sees every begin/end pass so far.
    /// False when not ready.
    bool readPixels(std::vector<uint8_t>* rgbaTopDown);

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    RenderTexture() = default;
    void beginPass(bool clear, const Color4F& color);

    uint32_t _fbo = 0;
    uint32_t _depthStencil = 0;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    int _width = 0;
    int _height = 0;
    int _openPasses = 0;
};

} // namespace engine
