#pragma once

// Desktop GL 2.1-level entry points, exported directly by GLVND's libOpenGL (no loader needed).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace engine {
namespace gl {

/// Logs every pending GL error with the failing expression; returns true when there was one.
bool checkError(const char* expression, const char* file, int line);
/// True when the current context is OpenGL ES (decides the shader prefix). Needs a current context.
bool isEsContext();

} // namespace gl
} // namespace engine

// Debug builds check each wrapped call; release builds pay nothing.
#ifdef NDEBUG
#define ENGINE_GL_CHECK(expr) expr
#else
#define ENGINE_GL_CHECK(expr)                                        \
    do {                                                             \
        expr;                                                        \
        ::engine::gl::checkError(#expr, __FILE__, __LINE__);         \
    } while (0)
#endif

#include <cstdint>
#include <vector>

namespace engine {
namespace gl {

/// Reads `width` x `height` RGBA8 pixels of framebuffer `fbo` into `out`, rows from top to bottom
/// (GL hands them bottom-up). Restores the previous framebuffer binding.
bool readFramebuffer(GLuint fbo, int width, int height, std::vector<uint8_t>* out);

} // namespace gl
} // namespace engine
