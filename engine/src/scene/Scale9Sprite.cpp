/*
 * Stretches a picture to a node's content size by cutting it into three rows and three columns, so
 * that corners keep their size while edges and middle stretch. The factories with a file or frame
 * end in init(sprite, rect, capInsets), which takes the texture and source rectangle. Changes to
 * insets or size only set _dirty; draw then rebuilds the quads once before sending them.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {
constexpr const char* TAG = "Scale9Sprite";

// Takes over the new node's first reference: released if init fails, autoreleased otherwise. The
// callbacks may capture arguments by reference because they run before this returns.
template <typename Init>
Scale9Sprite* make(Scale9Sprite* node, Init init)
{
    if (!init(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}
} // namespace

Scale9Sprite* Scale9Sprite::create()
{
    // Has no texture yet, so draw returns early until one is supplied through an init method.
    return make(new Scale9Sprite(), [](Scale9Sprite* n) { return n->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file)
{
    // The empty rectangles select defaults: the sprite's own texture rectangle and insets of one
    // third.
    return make(new Scale9Sprite(), [&](Scale9Sprite* n) { return n->initWithFile(file, Rect(), Rect()); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    return make(new Scale9Sprite(), [&](Scale9Sprite* n) { return n->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file)
{
    return make(new Scale9Sprite(), [&](Scale9Sprite* n) { return n->initWithFile(file, Rect(), capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    return make(new Scale9Sprite(), [&](Scale9Sprite* n) { return n->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite::Scale9Sprite()
{
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Scale9Sprite::~Scale9Sprite()
{
    if (_texture) _texture->release();
}

bool Scale9Sprite::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// The sprite serves only as a source of texture and rectangle and is not kept; the texture is
// retained on its own.
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets)
{
    if (!sprite || !sprite->getTexture()) {
        ENGINE_LOGE(TAG, "init: %s", sprite ? "the sprite has no texture" : "null sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    assignRetained(_texture, sprite->getTexture());
    _blendFunc = _texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                   : BlendFunc::alphaNonPremultiplied();
    _rect = (rect.size.width > 0.f && rect.size.height > 0.f) ? rect : sprite->getTextureRect();
    // Needs _rect to be set already, since the insets are measured against its size.
    setCapInsets(capInsets);
    // The natural size of the source, so the picture starts out unstretched.
    Node::setContentSize(_rect.size);
    _dirty = true;
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ENGINE_LOGE(TAG, "cannot load '%s'", file.c_str());
        return false;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    // A null sprite needs no check here, because init logs it and fails.
    return init(sprite, rect, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) {
        ENGINE_LOGE(TAG, "initWithSpriteFrame: null frame");
        return false;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    return init(sprite, frame->getRect(), capInsets);
}

// The rectangle describes the stretchable middle, measured from the top left of the source, and is
// turned into four border widths. For a 90 x 60 source, insets at (20, 10) sized 50 x 30 give left
// 20, top 10, right 20 and bottom 20.
void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    _capInsets = capInsets;
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    Rect insets = capInsets;
    // Thirds apply only when no component is positive; a 90 x 60 source then gets side borders of
    // 30 and top and bottom borders of 20.
    if (insets.size.width <= 0.f && insets.size.height <= 0.f && insets.origin.x <= 0.f && insets.origin.y <= 0.f)
        insets = Rect(w / 3.f, h / 3.f, w / 3.f, h / 3.f);
    // Clamped to the source, so an origin of 100 on a width of 90 gives left 90 and right 0.
    _insetLeft = std::max(0.f, std::min(insets.origin.x, w));
    _insetTop = std::max(0.f, std::min(insets.origin.y, h));
    _insetRight = std::max(0.f, w - _insetLeft - std::max(0.f, insets.size.width));
    _insetBottom = std::max(0.f, h - _insetTop - std::max(0.f, insets.size.height));
    _dirty = true;
}

void Scale9Sprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    _dirty = true;
}

void Scale9Sprite::rebuildQuads()
{
    // Cleared even if the return below is taken; with a quad count of zero, draw then sends
    // nothing.
    _dirty = false;
    _quadCount = 0;
    if (!_texture || _rect.size.width <= 0.f || _rect.size.height <= 0.f) return;
    const float tw = static_cast<float>(_texture->getPixelsWide());
    const float th = static_cast<float>(_texture->getPixelsHigh());

    // Source columns/rows in texture pixels (y down from the rect's top).
    const float sx[4] = {_rect.getMinX(), _rect.getMinX() + _insetLeft, _rect.getMaxX() - _insetRight,
                         _rect.getMaxX()};
    const float sy[4] = {_rect.getMinY(), _rect.getMinY() + _insetTop, _rect.getMaxY() - _insetBottom,
                         _rect.getMaxY()};

    // Destination columns/rows in node space (y up). Corners keep their size unless they do not fit.
    const float W = std::max(0.f, _contentSize.width);
    const float H = std::max(0.f, _contentSize.height);
    float left = _insetLeft, right = _insetRight, bottom = _insetBottom, top = _insetTop;
    // Shrinks both borders by the same factor when they do not fit. Borders of 20 and 20 in a
    // width of 20 become 10 and 10, which leaves no middle column. Height is treated separately
    // below.
    if (left + right > W && left + right > 0.f) {
        const float k = W / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > H && top + bottom > 0.f) {
        const float k = H / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float dx[4] = {0.f, left, W - right, W};
    // Row 0 is the top of the picture: it lands at the top of the node.
    const float dy[4] = {H, H - top, bottom, 0.f};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty cells are skipped and the others packed together, so _quadCount can be below
            // nine and a quad's index does not tell its cell.
            if (dx[col + 1] - dx[col] <= 0.f || dy[row] - dy[row + 1] <= 0.f) continue;
            if (sx[col + 1] - sx[col] <= 0.f || sy[row + 1] - sy[row] <= 0.f) continue;
            Quad& q = _quads[_quadCount++];
            // Texture coordinates run from 0 to 1, hence the division by the size of the whole
            // texture rather than of _rect.
            const float u0 = sx[col] / tw, u1 = sx[col + 1] / tw;
            const float v0 = sy[row] / th, v1 = sy[row + 1] / th;
            q.tl.x = q.bl.x = dx[col];
            q.tr.x = q.br.x = dx[col + 1];
            q.tl.y = q.tr.y = dy[row];
            q.bl.y = q.br.y = dy[row + 1];
            q.tl.u = q.bl.u = u0;
            q.tr.u = q.br.u = u1;
            q.tl.v = q.tr.v = v0;
            q.bl.v = q.br.v = v1;
        }
    }
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    if (!renderer || !_texture) return;
    if (_dirty) rebuildQuads();
    if (_quadCount == 0) return;
    const unsigned a = _displayedOpacity;
    // Colours are written on each draw, so a change of colour or opacity needs no rebuild of the
    // geometry.
    Color4B c(_displayedColor, static_cast<uint8_t>(a));
    if (_texture->hasPremultipliedAlpha()) {
        // Adding 127 rounds to the nearest value: 200 at alpha 127 gives 100, where plain division
        // would give 99.
        c.r = static_cast<uint8_t>((c.r * a + 127) / 255);
        c.g = static_cast<uint8_t>((c.g * a + 127) / 255);
        c.b = static_cast<uint8_t>((c.b * a + 127) / 255);
    }
    for (int i = 0; i < _quadCount; ++i) {
        Quad& q = _quads[i];
        q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
    }
    renderer->addQuads(_globalZOrder, _texture, nullptr, _blendFunc, transform, _quads,
                       static_cast<size_t>(_quadCount));
}

} // namespace engine
