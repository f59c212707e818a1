#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

/// A rectangle of a texture (pixels, origin at the image's top-left) that a Sprite can show.
/// Retains its texture. Frames are values in practice: Sprite copies the texture and rectangle out
/// when it takes a frame, and Animation retains the frames it plays.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    /// Loads the texture through the TextureCache; null (logged) when the file does not load.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    /// The frame's size in pixels (its rectangle's size).
    const Size& getOriginalSize() const { return _rect.size; }

private:
    SpriteFrame() = default;

    Texture2D* _texture = nullptr;
    Rect _rect;
};

} // namespace engine
