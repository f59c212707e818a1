/*
 * Gives the views GL error reporting and a framebuffer readback that returns RGBA rows from top to
 * bottom.
 */
#include "render/GLCommon.h"

#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace gl {

bool checkError(const char* expression, const char* file, int line)
{
    bool any = false;
    // Bounded: a lost context can report errors forever.
    for (int i = 0; i < 16; ++i) {
        const GLenum err = glGetError();
        if (err == GL_NO_ERROR) break;
        any = true;
        ENGINE_LOGE("GL", "GL error 0x%04x after %s at %s:%d", static_cast<unsigned>(err), expression, file, line);
    }
    return any;
}

bool isEsContext()
{
    // The string is null without a current context, which counts as not ES. Desktop versions begin
    // with a number instead of this prefix.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

} // namespace gl
} // namespace engine

namespace engine {
namespace gl {

bool readFramebuffer(GLuint fbo, int width, int height, std::vector<uint8_t>* out)
{
    if (!out || width <= 0 || height <= 0) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Packs rows without padding: at alignment 8, a row of 3 pixels (12 bytes) would take 16 and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const bool failed = checkError("glReadPixels", __FILE__, __LINE__);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (failed) return false;
    // *out changes only after a successful read. GL returns the bottom row first, so with height 3
    // output row 0 comes from row 2.
    out->resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(out->data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return true;
}

} // namespace gl
} // namespace engine
