/*
 * Pairs a texture with the rectangle to show from it; the frame holds one reference to the texture
 * and drops it on destruction.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    auto* frame = new SpriteFrame();
    // A null texture is accepted, which lets Sprite::getSpriteFrame() describe an empty sprite.
    frame->setTexture(texture);
    frame->_rect = rect;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame::~SpriteFrame()
{
    if (_texture) _texture->release();
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    assignRetained(_texture, texture);
}

} // namespace engine
