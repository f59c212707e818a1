/*
 * Encodes raw 8-bit pixels as PNG or JPEG bytes in memory; stb hands over its output piece by
 * piece and appendBytes gathers it in the vector passed as context.
 */
#include "StbImageWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace stbwriter {

namespace {
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<uint8_t> png(int w, int h, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> out;
    // Rows are packed, so rgba must hold w * h * 4 bytes.
    stbi_write_png_to_func(appendBytes, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<uint8_t> jpeg(int w, int h, const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(appendBytes, &out, w, h, 3, rgb.data(), 95);
    return out;
}

} // namespace stbwriter
