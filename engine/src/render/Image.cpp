#include "engine/render/Image.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

// Private copies (static linkage) so no other unit of the program can clash with these symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {
constexpr const char* TAG = "Image";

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

const char* formatName(Image::Format format)
{
    switch (format) {
    case Image::Format::Png: return "PNG";
    case Image::Format::Jpeg: return "JPEG";
    default: return "unknown";
    }
}
} // namespace

Image::Format Image::sniffFormat(const uint8_t* data, size_t size)
{
    static const uint8_t png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog)
{
    const char* name = nameForLog.empty() ? "<memory>" : nameForLog.c_str();
    _pixels.clear();
    _width = _height = 0;
    _format = sniffFormat(data, size);
    if (_format == Format::Unknown) {
        ENGINE_LOGE(TAG, "'%s': not a PNG or JPEG (%zu bytes)", name, size);
        return false;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        ENGINE_LOGE(TAG, "'%s': %zu bytes is too large", name, size);
        return false;
    }
    const int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        ENGINE_LOGE(TAG, "'%s': unreadable %s header: %s", name, formatName(_format), stbi_failure_reason());
        return false;
    }
    if (w <= 0 || h <= 0 || w > MAX_DIMENSION || h > MAX_DIMENSION) {
        ENGINE_LOGE(TAG, "'%s': size %d x %d outside 1..%d", name, w, h, MAX_DIMENSION);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!pixels) {
        ENGINE_LOGE(TAG, "'%s': %s decode failed: %s", name, formatName(_format), stbi_failure_reason());
        return false;
    }
    _width = w;
    _height = h;
    _pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    premultiply(_pixels.data(), static_cast<size_t>(w) * static_cast<size_t>(h));
    return true;
}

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
    std::vector<uint8_t> straight(_pixels);
    for (size_t i = 0; i < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            straight[i + c] = static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
    if (!stbi_write_png(path.c_str(), _width, _height, 4, straight.data(), _width * 4)) {
        ENGINE_LOGE(TAG, "saveToPng '%s': cannot write the file", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
