#pragma once

// Decoders and the PNG writer behind Image: libpng and libjpeg-turbo, each with an error handler that turns
// the library's failure into a logged false. Pixel counts are checked from the header before any pixel is
// decoded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
namespace imagecodecs {

struct Decoded {
    std::vector<uint8_t> rgba; // straight (not premultiplied) RGBA8, rows top to bottom
    int width = 0;
    int height = 0;
};

/// Reads width and height from the header and refuses them against `limits` (logged with `name`).
bool checkSize(int width, int height, const Image::DecodeLimits& limits, const char* name);

bool decodePng(const uint8_t* data, size_t size, const Image::DecodeLimits& limits, const char* name, Decoded* out);
bool decodeJpeg(const uint8_t* data, size_t size, const Image::DecodeLimits& limits, const char* name, Decoded* out);
bool encodePng(const std::string& path, const uint8_t* rgba, int width, int height);

} // namespace imagecodecs
} // namespace engine
