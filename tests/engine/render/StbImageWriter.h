#pragma once

#include <cstdint>
#include <vector>

/// File bytes from stb_image_write, kept in their own unit: stb's JPEG writer shifts negative ints,
/// which UBSan reports, so this unit alone is built without UBSan (see CMakeLists.txt).
namespace stbwriter {

std::vector<uint8_t> png(int w, int h, const std::vector<uint8_t>& rgba);
std::vector<uint8_t> jpeg(int w, int h, const std::vector<uint8_t>& rgb);

} // namespace stbwriter
