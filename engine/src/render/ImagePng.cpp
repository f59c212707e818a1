/*
 * Reads PNG data from memory into straight RGBA8 and writes such pixels to a file, both through
 * libpng. A Reader carries the input position and the name used in log messages; libpng reports
 * fatal errors to onError, which logs and jumps to the setjmp in readPng or writePng, and those
 * then return false. The state structs belong to the outer functions, so their destructors free
 * the library objects on success and failure alike.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include "ImageCodecs.h"
#include "engine/base/Log.h"

namespace engine {
namespace imagecodecs {

namespace {
constexpr const char* TAG = "Image";

// offset never exceeds size; readBytes depends on that for its subtraction.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t offset;
    const char* name;
};

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    const auto* reader = static_cast<const Reader*>(png_get_error_ptr(png));
    ENGINE_LOGE(TAG, "'%s': PNG decode failed: %s", reader ? reader->name : "?", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep target, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing with the bytes left can't overflow, as offset + length could. png_error doesn't
    // return, so the copy runs with enough data.
    if (length > reader->size - reader->offset) png_error(png, "truncated data");
    std::memcpy(target, reader->data + reader->offset, length);
    reader->offset += length;
}

// Everything the jump may skip over lives here, outside the function that calls setjmp.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    ~ReadState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool readPng(ReadState* state, Reader* reader, const Image::DecodeLimits& limits, Decoded* out)
{
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, readBytes);
    // Caps the memory one ancillary chunk may claim at 8 MiB (8 << 20 = 8388608 bytes); the size
    // check below covers the pixels alone.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!checkSize(static_cast<int>(width), static_cast<int>(height), limits, reader->name)) return false;

    const int colorType = png_get_color_type(png, info);
    // The transforms from here on bring the PNG colour types to four 8-bit channels: 16-bit
    // samples lose their low byte, palette and grey become RGB, a transparency chunk becomes
    // alpha, and images still without alpha get 0xFF from the filler.
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has to be requested before png_read_update_info so that png_read_image runs the passes of an
    // interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer below is sized for four bytes per pixel; a wider row would make libpng write past
    // it.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

    out->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    state->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = out->rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, state->rows.data());
    // Reads on to the end chunk, so data cut off after the last pixel row fails as well.
    png_read_end(png, nullptr);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    return true;
}

// file is closed here unless encodePng has closed it and set it to null.
struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    std::vector<png_bytep> rows;
    ~WriteState()
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

bool writePng(WriteState* state, const uint8_t* rgba, int width, int height)
{
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_init_io(state->png, state->file);
    png_set_IHDR(state->png, state->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    state->rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        state->rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4);
    }
    png_set_rows(state->png, state->info, state->rows.data());
    png_write_png(state->png, state->info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}
} // namespace

bool decodePng(const uint8_t* data, size_t size, const Image::DecodeLimits& limits, const char* name, Decoded* out)
{
    Reader reader{data, size, 0, name};
    ReadState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (!state.png || !state.info) {
        ENGINE_LOGE(TAG, "'%s': PNG decoder could not start", name);
        return false;
    }
    if (readPng(&state, &reader, limits, out)) return true;
    out->rgba.clear();
    out->rgba.shrink_to_fit();
    return false;
}

bool encodePng(const std::string& path, const uint8_t* rgba, int width, int height)
{
    // Writing needs nothing but the name from a Reader, for the error log.
    Reader names{nullptr, 0, 0, path.c_str()};
    WriteState state;
    state.file = std::fopen(path.c_str(), "wb");
    if (!state.file) return false;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &names, onError, onWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (!state.png || !state.info || !writePng(&state, rgba, width, height)) return false;
    // Closed by hand because buffered bytes may be written out here, and a failure then must
    // count. Nulling the pointer keeps the destructor from closing it twice.
    const bool closed = std::fclose(state.file) == 0;
    state.file = nullptr;
    return closed;
}

} // namespace imagecodecs
} // namespace engine
