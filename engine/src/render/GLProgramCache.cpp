/*
 * Keeps linked programs under string keys and builds the four built-in ones from the embedded
 * sources the first time they are asked for. A lookup tries the map first, so a program added
 * under a built-in key beforehand is returned instead of the built-in. The map owns one reference
 * per entry, given up on replacement or purge; returned pointers are borrowed. Building needs a
 * current GL context.
 */
#include "engine/render/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"

namespace engine {

namespace {

const char* const VERTEX_TEXTURED = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const FRAGMENT_TEXTURED = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Drops fragments at or below the threshold: with 0.5, an alpha of 0.5 is discarded and 0.51 is
// kept. The renderer uses this for stencil masks, where a discarded fragment leaves the stencil
// bit alone.
const char* const FRAGMENT_TEXTURED_ALPHA_TEST = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main()
{
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) discard;
    gl_FragColor = color;
}
)";

// The texture gives coverage and the vertex colour gives the rgb: vertex alpha 0.5 and texel alpha
// 0.5 yield 0.25. The rgb isn't scaled by coverage, so that is left to the blend function.
const char* const FRAGMENT_A8 = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a);
}
)";

const char* const VERTEX_COLOR = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";

const char* const FRAGMENT_COLOR = R"(
varying lowp vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

} // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    static GLProgramCache instance;
    return &instance;
}

GLProgramCache::~GLProgramCache()
{
    // Process exit: without a current context the GL deletes are no-ops and the driver frees the rest.
    purge();
}

// Returns null for an unknown key or a failed build. Failures aren't stored, so the next call
// tries again.
GLProgram* GLProgramCache::getGLProgram(const std::string& key)
{
    const auto it = _programs.find(key);
    if (it != _programs.end()) return it->second;
    GLProgram* program = buildBuiltin(key);
    if (program) _programs[key] = program;
    return program;
}

// The returned program carries the reference from new, which getGLProgram hands to the map without
// another retain.
GLProgram* GLProgramCache::buildBuiltin(const std::string& key)
{
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    if (key == SHADER_POSITION_TEXTURE_COLOR) {
        vertex = VERTEX_TEXTURED;
        fragment = FRAGMENT_TEXTURED;
    } else if (key == SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST) {
        vertex = VERTEX_TEXTURED;
        fragment = FRAGMENT_TEXTURED_ALPHA_TEST;
    } else if (key == SHADER_POSITION_TEXTURE_A8_COLOR) {
        vertex = VERTEX_TEXTURED;
        fragment = FRAGMENT_A8;
    } else if (key == SHADER_POSITION_COLOR) {
        vertex = VERTEX_COLOR;
        fragment = FRAGMENT_COLOR;
    } else {
        return nullptr;
    }
    auto* program = new GLProgram();
    if (!program->initWithByteArrays(vertex, fragment, key)) {
        program->release();
        return nullptr;
    }
    program->bindPredefinedVertexAttribs();
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    return program;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key)
{
    if (!program) return;
    // Retain before release: re-adding the program already stored under this key could otherwise
    // drop its last reference and free it.
    program->retain();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        _programs[key] = program;
    }
}

void GLProgramCache::purge()
{
    for (auto& entry : _programs) entry.second->release();
    _programs.clear();
}

} // namespace engine
