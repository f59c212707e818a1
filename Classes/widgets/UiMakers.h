#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

/// A TTF label of `text` at `fontSize`, left/top aligned, coloured and placed; not added anywhere.
engine::Label* makeLabel(const std::string& text, const std::string& fontFile, int fontSize,
                         const engine::Vec2& position, const engine::Color3B& colour);
/// The picture of `imageId`, aspect-corrected when `rescale`, placed; not added anywhere.
engine::Sprite* makeSprite(int imageId, const engine::Vec2& position, bool rescale);
