/*
 * Builds labels and sprites in one call, with colour or scale and position already set, and passes
 * a failed creation on to the caller as null.
 */
#include "widgets/UiMakers.h"

#include "engine/scene/Label.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

Label* makeLabel(const std::string& text, const std::string& fontFile, int fontSize, const Vec2& position,
                 const Color3B& colour)
{
    Label* label = Label::createWithTTF(text, fontFile, static_cast<float>(fontSize), Size::zero(),
                                        TextHAlignment::LEFT, TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(position);
    return label;
}

Sprite* makeSprite(int imageId, const Vec2& position, bool rescale)
{
    Sprite* sprite = MySprite::create(imageId);
    // Rescaling and placing both need a real sprite, so callers must test the result.
    if (!sprite) return nullptr;
    if (rescale) Util::reScaleSprite(sprite);
    sprite->setPosition(position);
    return sprite;
}
