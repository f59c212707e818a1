#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// Decoded RGBA8 pixels (rows top to bottom, colours premultiplied by alpha) from PNG (libpng) or JPEG
/// (libjpeg-turbo) bytes. The format is sniffed from the magic bytes, never from the file name. Decoding
/// touches no GL and no shared state, so it may run on any thread; create with `new Image` and `release()`
/// when done (do not autorelease off the main thread). Width, height and their product are read from the
/// header and refused beyond the decode limits before any pixel is decoded.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };

    /// Largest side of a texture or raw image made in memory.
    static constexpr int MAX_DIMENSION = 8192;

    /// Caps on a picture to decode: each side and the pixel count (so a long thin picture is capped too).
    struct DecodeLimits {
        int maxSide;
        long maxPixels;
    };
    /// Pictures shipped with the game: up to 4096 x 4096.
    static constexpr DecodeLimits ASSET_LIMITS{4096, 4096L * 4096L};
    /// Pictures downloaded from the network: up to 2048 x 2048.
    static constexpr DecodeLimits NETWORK_LIMITS{2048, 2048L * 2048L};

    Image() = default;

    static Format sniffFormat(const uint8_t* data, size_t size);

    /// Decodes `data` within ASSET_LIMITS; `nameForLog` names the source in log lines. False (logged) on bad
    /// or truncated data, unknown format or a size beyond the caps.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog = "");
    /// The same within other caps (NETWORK_LIMITS for downloaded pictures).
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog,
        const DecodeLimits& limits);
    /// Reads the file through FileUtils (search paths apply) and decodes it.
    bool initWithImageFile(const std::string& name);
    /// Copies RGBA8 pixels (rows top to bottom). Colours are premultiplied here unless already so.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    size_t getDataLen() const { return _pixels.size(); }
    Format getFileFormat() const { return _format; }
    bool hasPremultipliedAlpha() const { return true; }

    /// Writes a PNG (colours un-premultiplied back). False (logged) when the file cannot be written.
    bool saveToPng(const std::string& path) const;

private:
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    Format _format = Format::Unknown;
};

} // namespace engine
