/*
 * Draws one rectangle of a texture as a single quad. The init paths all end in
 * initWithTexture(texture, rect), and later changes of texture or rectangle pass through
 * setTextureRect(), so corners and texture coordinates are computed on change and not per frame.
 * Colour is the exception: draw() refreshes it from the displayed colour and opacity just before
 * handing the quad to the renderer. The sprite holds one reference each on its texture and program
 * until it is destroyed.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
constexpr const char* TAG = "Sprite";

// Takes over the creation reference of a new sprite: a failed init releases it, and success passes
// it to the autorelease pool. The init step is a callable, so the factories differ only in the
// overload they pick.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init init)
{
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
} // namespace

Sprite* Sprite::create()
{
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENGINE_LOGE(TAG, "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite()
{
    addKind(Kind::Sprite);
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite()
{
    if (_texture) _texture->release();
    if (_program) _program->release();
}

// An empty sprite is valid: with no texture and an empty rectangle, draw() returns early until
// setTexture() or setSpriteFrame() supplies both.
bool Sprite::init()
{
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    // The full size is read from the texture, so null cannot work here. The overload with a
    // rectangle does accept null, and init() relies on that.
    if (!texture) {
        ENGINE_LOGE(TAG, "initWithTexture: null texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flippedX = _flippedY = false;
    // The texture goes in first: updateDefaultBlend() reads its alpha format and setTextureRect()
    // leads to a division by its pixel size.
    assignRetained(_texture, texture);
    updateDefaultBlend();
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE(TAG, "cannot create a sprite from '%s'", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE(TAG, "cannot create a sprite from '%s'", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        ENGINE_LOGE(TAG, "initWithSpriteFrame: null frame");
        return false;
    }
    return initWithTexture(frame->getTexture(), frame->getRect());
}

// Shows the whole texture, dropping any earlier sub-rectangle. Null clears the picture and shrinks
// the content size to zero.
void Sprite::setTexture(Texture2D* texture)
{
    assignRetained(_texture, texture);
    updateDefaultBlend();
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE(TAG, "setTexture: '%s' does not load; texture kept", filename.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect)
{
    _rect = rect;
    // The content size follows the rectangle, so frames of different sizes also resize the node.
    setContentSize(rect.size);
    updateQuadGeometry();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    // Frames cut from one atlas share a texture, so stepping between them skips the reference swap
    // and the blend choice and just moves the rectangle.
    if (frame->getTexture() != _texture) {
        assignRetained(_texture, frame->getTexture());
        updateDefaultBlend();
    }
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        ENGINE_LOGE(TAG, "setSpriteFrame: no frame named '%s'", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Builds a new autoreleased frame on each call, so two results never compare equal by pointer;
// isFrameDisplayed() compares texture and rectangle instead.
SpriteFrame* Sprite::getSpriteFrame() const
{
    return SpriteFrame::createWithTexture(_texture, _rect);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    return frame && frame->getTexture() == _texture && frame->getRect().equals(_rect);
}

void Sprite::setFlippedX(bool flipped)
{
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateQuadGeometry();
}

void Sprite::setFlippedY(bool flipped)
{
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuadGeometry();
}

void Sprite::setGLProgram(GLProgram* program)
{
    assignRetained(_program, program);
}

// Picks the blend mode from the texture's alpha format unless _blendFuncSet blocks it. A missing
// texture counts as premultiplied, as it does in updateQuadColor(); the two tests must stay alike,
// or colours would be scaled for the wrong blend mode.
void Sprite::updateDefaultBlend()
{
    if (_blendFuncSet) return;
    _blendFunc = (!_texture || _texture->hasPremultipliedAlpha()) ? BlendFunc::alphaPremultiplied()
                                                                   : BlendFunc::alphaNonPremultiplied();
}

// The rectangle's origin selects texels only; the corners always start at (0, 0) in node space.
// For a rectangle at (32, 0) of size 32 x 32 in a 128 x 64 texture, u runs from 0.25 to 0.5 and v
// from 0 to 0.5, and the bottom-left corner gets (0.25, 0.5).
void Sprite::updateQuadGeometry()
{
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    _quad.bl.x = 0.f;
    _quad.bl.y = 0.f;
    _quad.br.x = w;
    _quad.br.y = 0.f;
    _quad.tl.x = 0.f;
    _quad.tl.y = h;
    _quad.tr.x = w;
    _quad.tr.y = h;

    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    // Without a texture, or with one of zero size, the coordinates stay 0 and no division by zero
    // happens.
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(_texture->getPixelsWide());
        const float th = static_cast<float>(_texture->getPixelsHigh());
        // v grows downwards: texture row 0 is the image's top row.
        left = _rect.getMinX() / tw;
        right = _rect.getMaxX() / tw;
        top = _rect.getMinY() / th;
        bottom = _rect.getMaxY() / th;
    }
    // A flip swaps texture coordinates and leaves the corners alone, so the sprite keeps its place
    // and size.
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);
    _quad.bl.u = left;
    _quad.bl.v = bottom;
    _quad.br.u = right;
    _quad.br.v = bottom;
    _quad.tl.u = left;
    _quad.tl.v = top;
    _quad.tr.u = right;
    _quad.tr.v = top;
}

void Sprite::updateQuadColor()
{
    const uint8_t a = _displayedOpacity;
    Color4B c(_displayedColor, a);
    // Premultiplied blending does not scale the source colour by alpha, so it is scaled here or a
    // fading sprite would stay bright. Adding 127 rounds to nearest: 201 at opacity 128 gives
    // (25728 + 127) / 255 = 101, where plain integer division would give 100.
    if (!_texture || _texture->hasPremultipliedAlpha()) {
        c.r = static_cast<uint8_t>((c.r * a + 127) / 255);
        c.g = static_cast<uint8_t>((c.g * a + 127) / 255);
        c.b = static_cast<uint8_t>((c.b * a + 127) / 255);
    }
    _quad.bl.color = _quad.br.color = _quad.tl.color = _quad.tr.color = c;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    if (!_texture || !renderer || _rect.size.width <= 0.f || _rect.size.height <= 0.f) return;
    updateQuadColor();
    renderer->addQuads(_globalZOrder, _texture, _program, _blendFunc, transform, &_quad, 1);
}

} // namespace engine
