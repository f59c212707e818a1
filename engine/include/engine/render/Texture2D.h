#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class Image;

/// A GL texture with its size in pixels. Main thread only (GL upload); decode images anywhere
/// with Image and upload here. The content size equals the pixel size (content scale 1).
/// A texture must stay alive while a node or queued draw uses it: sprites and the renderer retain it.
/// Filtering is linear by default; wrapping is clamp-to-edge.
class Texture2D : public Ref {
public:
    enum class PixelFormat {
        RGBA8888, ///< 4 bytes a pixel, r g b a.
        A8,       ///< 1 byte a pixel; sampled as (0, 0, 0, a). For glyph atlases.
    };

    /// Autoreleased texture from a decoded image, or null (logged) when GL refuses it.
    static Texture2D* createWithImage(const Image* image);
    /// Autoreleased texture from raw pixels (rows top to bottom); `pixels` may be null for an empty one.
    static Texture2D* createWithData(const void* pixels, PixelFormat format, int width, int height,
                                     bool premultipliedAlpha);
    Texture2D();
    ~Texture2D() override;

    bool initWithImage(const Image* image);
    bool initWithData(const void* pixels, PixelFormat format, int width, int height, bool premultipliedAlpha);
    /// Replaces a sub-rectangle (x, y from the top-left, in pixels) with tightly packed pixels of the
    /// texture's format. Out-of-bounds rectangles are refused with a logged error.
    bool updateWithData(const void* pixels, int x, int y, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    /// GL texture name; 0 before a successful init.
    uint32_t getName() const { return _name; }
    PixelFormat getPixelFormat() const { return _format; }
    /// True when colours are stored multiplied by alpha (all decoded images are).
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }

    /// Linear filtering (the default).
    void setAntiAliasTexParameters();
    /// Nearest filtering, for pixel art and tile maps.
    void setAliasTexParameters();

private:
    void releaseGL();

    uint32_t _name = 0;
    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _premultipliedAlpha = true;
};

} // namespace engine
