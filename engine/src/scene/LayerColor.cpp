/*
 * Draws a solid rectangle the size of the node's content, in its displayed colour and opacity.
 * Every creation path ends in the three-argument initWithColor(), with the window size filled in
 * where the caller gave none. The change methods alter just the content size, and draw() builds
 * its quad from that size on each call, so there is no stored geometry to keep in step.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"

namespace engine {

LayerColor* LayerColor::create()
{
    auto* layer = new LayerColor();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init()
{
    const Size win = Director::getInstance()->getWinSize();
    // Starts fully transparent, so draw() emits nothing until the opacity is raised.
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Must come before the size is set, since Layer::init() applies the window size. The qualified
    // call matters: a plain init() would reach LayerColor::init() and recurse through this method.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    if (!renderer || _contentSize.width <= 0.f || _contentSize.height <= 0.f || _displayedOpacity == 0) return;
    const unsigned a = _displayedOpacity;
    // Each channel is multiplied by alpha, and adding 127 rounds to nearest. With alpha 128, a
    // channel of 3 gives (384 + 127) / 255 = 2, where plain division would give 1.
    const Color4B c(static_cast<uint8_t>((_displayedColor.r * a + 127) / 255),
                    static_cast<uint8_t>((_displayedColor.g * a + 127) / 255),
                    static_cast<uint8_t>((_displayedColor.b * a + 127) / 255), static_cast<uint8_t>(a));
    Quad quad;
    quad.bl.x = 0.f;
    quad.bl.y = 0.f;
    quad.br.x = _contentSize.width;
    quad.br.y = 0.f;
    quad.tl.x = 0.f;
    quad.tl.y = _contentSize.height;
    quad.tr.x = _contentSize.width;
    quad.tr.y = _contentSize.height;
    quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = c;
    renderer->addQuads(_globalZOrder, nullptr, nullptr, _blendFunc, transform, &quad, 1);
}

} // namespace engine
