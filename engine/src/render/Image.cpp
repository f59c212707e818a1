/*
 * Decodes PNG or JPEG bytes, or copies raw RGBA, into a premultiplied RGBA8 buffer, and writes
 * that buffer back out as PNG. File loading passes through the in-memory path, which picks a codec
 * from the leading bytes, lets it check the size limits and premultiplies the straight pixels it
 * returns. Failed decoding leaves the image empty, while rejected raw data leaves the former
 * content in place.
 */
#include "engine/render/Image.h"

#include "ImageCodecs.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

namespace {
constexpr const char* TAG = "Image";

// Scales colour by alpha in place. With c = 200 and a = 128, t is 25728, adding t >> 8 = 100 gives
// 25828, and the final shift yields 100. Alpha 255 is skipped because it would change nothing.
void premultiply(uint8_t* rgba, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned a = p[3];
        if (a == 255) continue;
        // Rounded a * c / 255 without a division.
        for (int c = 0; c < 3; ++c) {
            const unsigned t = p[c] * a + 128;
            p[c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

} // namespace

// Goes by content, not file name; the size tests come before the bytes are read, so short or null
// input is Unknown.
Image::Format Image::sniffFormat(const uint8_t* data, size_t size)
{
    static const uint8_t png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog)
{
    return initWithImageData(data, size, nameForLog, ASSET_LIMITS);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog,
    const DecodeLimits& limits)
{
    const char* name = nameForLog.empty() ? "<memory>" : nameForLog.c_str();
    // Cleared up front so a failure below can't leave old pixels beside the new format.
    _pixels.clear();
    _width = _height = 0;
    _format = sniffFormat(data, size);
    imagecodecs::Decoded decoded;
    bool ok = false;
    switch (_format) {
    case Format::Png: ok = imagecodecs::decodePng(data, size, limits, name, &decoded); break;
    case Format::Jpeg: ok = imagecodecs::decodeJpeg(data, size, limits, name, &decoded); break;
    case Format::Unknown: ENGINE_LOGE(TAG, "'%s': not a PNG or JPEG (%zu bytes)", name, size); break;
    }
    if (!ok) return false;
    _width = decoded.width;
    _height = decoded.height;
    _pixels = std::move(decoded.rgba);
    // Codecs return straight alpha, so this runs once per decode; a second pass would darken
    // translucent pixels.
    premultiply(_pixels.data(), static_cast<size_t>(_width) * static_cast<size_t>(_height));
    return true;
}

namespace imagecodecs {
// Shared by both codecs, once the header is read and before the pixel buffer is allocated.
bool checkSize(int width, int height, const Image::DecodeLimits& limits, const char* name)
{
    const long pixels = static_cast<long>(width) * static_cast<long>(height);
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide || pixels > limits.maxPixels) {
        ENGINE_LOGE(TAG, "'%s': size %d x %d outside 1..%d per side or over %ld pixels", name, width, height,
            limits.maxSide, limits.maxPixels);
        return false;
    }
    return true;
}
} // namespace imagecodecs

bool Image::initWithImageFile(const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(name, &bytes)) {
        ENGINE_LOGE(TAG, "'%s': file not found", name.c_str());
        _pixels.clear();
        _width = _height = 0;
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), name);
}

// rgba must hold width * height * 4 bytes. Without premultipliedAlpha the copy is converted; the
// caller's data isn't touched.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha)
{
    if (!rgba || width <= 0 || height <= 0 || width > MAX_DIMENSION || height > MAX_DIMENSION) {
        ENGINE_LOGE(TAG, "initWithRawData: bad size %d x %d", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _format = Format::Unknown;
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!premultipliedAlpha) premultiply(_pixels.data(), static_cast<size_t>(width) * static_cast<size_t>(height));
    return true;
}

bool Image::saveToPng(const std::string& path) const
{
    if (_pixels.empty()) {
        ENGINE_LOGE(TAG, "saveToPng '%s': empty image", path.c_str());
        return false;
    }
    // PNG stores straight alpha, so a copy is divided back. Colour 100 at alpha 128 gives (25500 +
    // 64) / 128 = 199, so values may differ by rounding from the original source.
    std::vector<uint8_t> straight(_pixels);
    for (size_t i = 0; i < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        // Alpha 0 has no colour to recover and would divide by zero.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            straight[i + c] = static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
    if (!imagecodecs::encodePng(path, straight.data(), _width, _height)) {
        ENGINE_LOGE(TAG, "saveToPng '%s': cannot write the file", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
