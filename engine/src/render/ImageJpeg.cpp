/*
 * Decodes a JPEG from memory into RGBA8 rows through libjpeg-turbo. decodeJpeg installs the error
 * callbacks and owns the state, and readJpeg does the library calls in their required order:
 * create, source, header, size check, start, scanlines, finish. Fatal library errors log and jump
 * back to the setjmp in readJpeg, so they come out like its own checks, as false with an empty
 * pixel buffer.
 */
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "ImageCodecs.h"
#include "engine/base/Log.h"

namespace engine {
namespace imagecodecs {

namespace {
constexpr const char* TAG = "Image";

// base has to stay the first member: the callbacks get a pointer to it and cast that to
// ErrorManager.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    const char* name;
    bool truncated;
};

// libjpeg requires error_exit not to return, hence the jump. The setjmp frame in readJpeg must
// still be active.
[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    ENGINE_LOGE(TAG, "'%s': JPEG decode failed: %s", errors->name, message);
    longjmp(errors->jump, 1);
}

// Warnings are data the decoder papered over; running out of data is a failure, the rest is logged once.
void onMessage(j_common_ptr cinfo, int level)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0) return;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
    if (cinfo->err->num_warnings++ == 0) {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        ENGINE_LOGW(TAG, "'%s': JPEG data: %s", errors->name, message);
    }
}

// Lives in decodeJpeg's frame, outside the function that calls setjmp, so its destructor runs
// after a jump too.
struct DecodeState {
    jpeg_decompress_struct cinfo {};
    ErrorManager errors {};
    bool created = false;
    ~DecodeState()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

bool readJpeg(DecodeState* state, const uint8_t* data, size_t size, const Image::DecodeLimits& limits, Decoded* out)
{
    jpeg_decompress_struct& cinfo = state->cinfo;
    if (setjmp(state->errors.jump)) return false;
    jpeg_create_decompress(&cinfo);
    // Set after creation succeeds, so a failure inside it doesn't lead to a destroy call.
    state->created = true;
    // Progressive files keep every coefficient: bound the decoder's own memory by the pixel cap.
    cinfo.mem->max_memory_to_use = static_cast<long>(limits.maxPixels) * 16;
    // Reads straight from data without copying, so the buffer has to outlive the decode.
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        ENGINE_LOGE(TAG, "'%s': JPEG decode failed: no image in the header", state->errors.name);
        return false;
    }
    if (!checkSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height), limits,
            state->errors.name)) {
        return false;
    }
    // Must come after the header is read, which sets a default, and before decompression starts.
    // The alpha bytes come out as 255, JPEG having no transparency.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        ENGINE_LOGE(TAG, "'%s': JPEG decode failed: unexpected output layout", state->errors.name);
        return false;
    }
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    out->rgba.assign(stride * cinfo.output_height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
        // The library pads missing data and goes on, so stop at the first sign of it rather than
        // fill the remaining rows.
        if (state->errors.truncated) break;
    }
    if (state->errors.truncated) {
        ENGINE_LOGE(TAG, "'%s': JPEG decode failed: the data ends early", state->errors.name);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    out->width = static_cast<int>(cinfo.output_width);
    out->height = static_cast<int>(cinfo.output_height);
    return true;
}
} // namespace

bool decodeJpeg(const uint8_t* data, size_t size, const Image::DecodeLimits& limits, const char* name, Decoded* out)
{
    DecodeState state;
    state.cinfo.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = onError;
    state.errors.base.emit_message = onMessage;
    state.errors.name = name;
    if (readJpeg(&state, data, size, limits, out)) return true;
    out->rgba.clear();
    out->rgba.shrink_to_fit();
    return false;
}

} // namespace imagecodecs
} // namespace engine
