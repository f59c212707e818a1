/*
 * Turns vertex and fragment shader source into a linked GL program and feeds it uniform values.
 * Source goes through withPrefix to suit desktop GLSL or OpenGL ES, is compiled, attached, given
 * its attribute slots and then linked; linking fills the name-to-location tables the getters read.
 * Uniform setters store values without touching GL, and use() uploads them once the program is
 * current, so values may be set before or after linking. The required order is init, attribute
 * binding, link, use, with a GL context current for those steps.
 */
#include "engine/render/GLProgram.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "render/GLCommon.h"

namespace engine {

namespace {
constexpr const char* TAG = "GLProgram";

// The cast matters: std::isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// Length of the statement "precision <lowp|mediump|highp> <type> ;" starting at `at`, or 0.
size_t precisionStatementLength(const std::string& text, size_t at)
{
    auto skipSpace = [&](size_t i) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        return i;
    };
    auto word = [&](size_t i) {
        size_t j = i;
        while (j < text.size() && isIdentifierChar(text[j])) ++j;
        return text.substr(i, j - i);
    };
    // Rejects a match inside a longer identifier, such as the tail of "my_precision"; word()
    // guards the other end, since it would read "precisionScale" whole.
    if (at > 0 && isIdentifierChar(text[at - 1])) return 0;
    if (word(at) != "precision") return 0;
    size_t i = skipSpace(at + 9);
    const std::string qualifier = word(i);
    if (qualifier != "lowp" && qualifier != "mediump" && qualifier != "highp") return 0;
    i = skipSpace(i + qualifier.size());
    const std::string type = word(i);
    if (type.empty()) return 0;
    i = skipSpace(i + type.size());
    // For "precision mediump float;" at 0, i ends on the semicolon at 23 and the result is 24,
    // semicolon included.
    return i < text.size() && text[i] == ';' ? i + 1 - at : 0;
}

/// Blanks every default-precision statement, keeping line breaks so compiler messages still point at
/// the file's lines. Phone shaders must declare a default float precision, and GLSL 1.20 rejects the
/// statement; the qualifiers alone are defined away by the prefix.
std::string withoutPrecisionStatements(const std::string& source)
{
    std::string out = source;
    // Blanking keeps the string's length, so positions stay valid while it is edited in place.
    // Resuming at at + 1 moves past a match whether or not it was blanked.
    for (size_t at = out.find("precision"); at != std::string::npos; at = out.find("precision", at + 1)) {
        const size_t length = precisionStatementLength(out, at);
        for (size_t i = at; i < at + length; ++i)
            if (out[i] != '\n') out[i] = ' ';
    }
    return out;
}

std::string withPrefix(const std::string& source, bool fragment)
{
    if (source.compare(0, 8, "#version") == 0) return source;
    // OpenGL ES has no default float precision in fragment shaders, so the prefix declares one; it
    // stands first, which lets a precision statement in the source override it.
    if (gl::isEsContext())
        return std::string("#version 100\nprecision ") + (fragment ? "mediump" : "highp") + " float;\n" + source;
    // GLSL 1.20 knows no precision qualifiers; they mean nothing on desktop anyway.
    return "#version 120\n#define lowp\n#define mediump\n#define highp\n" + withoutPrecisionStatements(source);
}

// Returns the shader's name, or 0 after logging the reason; a shader that failed to compile is
// deleted here, so the caller has nothing to free.
GLuint compile(GLenum type, const std::string& source, const std::string& nameForLog)
{
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        ENGINE_LOGE(TAG, "'%s': glCreateShader failed (no current GL context?)", nameForLog.c_str());
        return 0;
    }
    const std::string full = withPrefix(source, type == GL_FRAGMENT_SHADER);
    const char* text = full.c_str();
    // A null length array means the text is NUL-terminated. GL copies the string during the call,
    // so full may die when this function returns.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        ENGINE_LOGE(TAG, "'%s': %s shader does not compile: %s", nameForLog.c_str(),
                    type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

namespace {
// Binds the standard attribute names and links a program whose sources were just compiled; null (the
// program freed) when either step failed.
GLProgram* linkedOrNull(GLProgram* program, bool compiled)
{
    // Attribute slots take effect at link time, so they are assigned before link().
    if (compiled) program->bindPredefinedVertexAttribs();
    if (!compiled || !program->link()) {
        program->release();
        return nullptr;
    }
    // Success hands out an autoreleased program: a caller that wants to keep it must retain it.
    program->autorelease();
    return program;
}
} // namespace

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    auto* program = new GLProgram();
    return linkedOrNull(program, program->initWithFilenames(vertexFile, fragmentFile));
}

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource)
{
    auto* program = new GLProgram();
    return linkedOrNull(program, program->initWithByteArrays(vertexSource, fragmentSource));
}

GLProgram::GLProgram() = default;

// Needs the GL context current when anything was created. Deleting a shader that is still attached
// just marks it; GL frees it once the program, deleted last, lets go of it.
GLProgram::~GLProgram()
{
    if (_vertexShader) glDeleteShader(_vertexShader);
    if (_fragmentShader) glDeleteShader(_fragmentShader);
    if (_program) glDeleteProgram(_program);
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    FileUtils* files = FileUtils::getInstance();
    std::vector<uint8_t> vertex, fragment;
    if (!files->getContents(vertexFile, &vertex)) {
        ENGINE_LOGE(TAG, "vertex shader '%s' not found", vertexFile.c_str());
        return false;
    }
    if (!files->getContents(fragmentFile, &fragment)) {
        ENGINE_LOGE(TAG, "fragment shader '%s' not found", fragmentFile.c_str());
        return false;
    }
    return initWithByteArrays(std::string(vertex.begin(), vertex.end()), std::string(fragment.begin(), fragment.end()),
                              vertexFile + " + " + fragmentFile);
}

bool GLProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource,
                                   const std::string& nameForLog)
{
    _nameForLog = nameForLog.empty() ? std::string("<source>") : nameForLog;
    // One object holds one program for life; a second init is refused rather than overwriting
    // names that would then leak.
    if (_program) {
        ENGINE_LOGE(TAG, "'%s': program already initialised", _nameForLog.c_str());
        return false;
    }
    _vertexShader = compile(GL_VERTEX_SHADER, vertexSource, _nameForLog);
    // Skips the fragment stage when the vertex stage failed, leaving one compile message in the
    // log. A shader that did compile stays in its member for the destructor.
    _fragmentShader = _vertexShader ? compile(GL_FRAGMENT_SHADER, fragmentSource, _nameForLog) : 0;
    if (!_vertexShader || !_fragmentShader) return false;
    _program = glCreateProgram();
    glAttachShader(_program, _vertexShader);
    glAttachShader(_program, _fragmentShader);
    // Called directly instead of through ENGINE_GL_CHECK, because the result is needed in release
    // builds too.
    return !gl::checkError("glAttachShader", __FILE__, __LINE__);
}

void GLProgram::bindAttribLocation(const std::string& name, uint32_t index)
{
    if (_program) glBindAttribLocation(_program, index, name.c_str());
}

// The position in the array is the slot: colour gets 0, position 1, the first texture coordinate
// 2. Reordering the list moves the slots. Binding a name the shader doesn't declare is not an
// error.
void GLProgram::bindPredefinedVertexAttribs()
{
    static const char* const names[] = {ATTRIBUTE_NAME_COLOR,      ATTRIBUTE_NAME_POSITION,  ATTRIBUTE_NAME_TEX_COORD,
                                        ATTRIBUTE_NAME_TEX_COORD1, ATTRIBUTE_NAME_TEX_COORD2, ATTRIBUTE_NAME_TEX_COORD3,
                                        ATTRIBUTE_NAME_NORMAL,     ATTRIBUTE_NAME_BLEND_WEIGHT,
                                        ATTRIBUTE_NAME_BLEND_INDEX};
    for (uint32_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) bindAttribLocation(names[i], i);
}

bool GLProgram::link()
{
    if (!_program) {
        ENGINE_LOGE(TAG, "'%s': link without compiled shaders", _nameForLog.c_str());
        return false;
    }
    glLinkProgram(_program);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof(log) - 1, nullptr, log);
        ENGINE_LOGE(TAG, "'%s': program does not link: %s", _nameForLog.c_str(), log);
        _linked = false;
        return false;
    }
    // Must be set before updateUniforms(), which returns with empty tables while _linked is false.
    _linked = true;
    updateUniforms();
    return true;
}

// Rebuilds both location tables from what the linker kept: uniforms and attributes optimised away
// are absent, so the getters give -1 for them.
void GLProgram::updateUniforms()
{
    _uniformLocations.clear();
    _attribLocations.clear();
    if (!_linked) return;
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), sizeof(name) - 1, nullptr, &size, &type, name);
        std::string key(name);
        // Arrays report "name[0]"; both spellings address the first element.
        const size_t bracket = key.find('[');
        if (bracket != std::string::npos) key.resize(bracket);
        _uniformLocations[key] = glGetUniformLocation(_program, name);
    }
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(_program, static_cast<GLuint>(i), sizeof(name) - 1, nullptr, &size, &type, name);
        _attribLocations[name] = glGetAttribLocation(_program, name);
    }
    _mvpLocation = getUniformLocation(UNIFORM_NAME_MVP);
    _textureLocation = getUniformLocation(UNIFORM_NAME_TEXTURE);
}

int GLProgram::getAttribLocation(const std::string& name) const
{
    const auto it = _attribLocations.find(name);
    return it == _attribLocations.end() ? -1 : it->second;
}

int GLProgram::getUniformLocation(const std::string& name) const
{
    const auto it = _uniformLocations.find(name);
    return it == _uniformLocations.end() ? -1 : it->second;
}

// Stores the value for the next use(); names unknown to the program are kept too and skipped at
// upload. The version goes up even when the value is unchanged, which tells the renderer to call
// use() again.
void GLProgram::setUniformValue(const std::string& name, const UniformValue& value)
{
    _uniformValues[name] = value;
    ++_uniformVersion;
}

// kind tells use() which upload call fits: 1 to 4 count floats, 5 is an int and 16 a 4 x 4 matrix.
void GLProgram::setUniformFloat(const std::string& name, float value)
{
    UniformValue v;
    v.kind = 1;
    v.f[0] = value;
    setUniformValue(name, v);
}

void GLProgram::setUniformVec2(const std::string& name, float x, float y)
{
    UniformValue v;
    v.kind = 2;
    v.f[0] = x;
    v.f[1] = y;
    setUniformValue(name, v);
}

void GLProgram::setUniformVec3(const std::string& name, float x, float y, float z)
{
    UniformValue v;
    v.kind = 3;
    v.f[0] = x;
    v.f[1] = y;
    v.f[2] = z;
    setUniformValue(name, v);
}

void GLProgram::setUniformVec4(const std::string& name, float x, float y, float z, float w)
{
    UniformValue v;
    v.kind = 4;
    v.f[0] = x;
    v.f[1] = y;
    v.f[2] = z;
    v.f[3] = w;
    setUniformValue(name, v);
}

void GLProgram::setUniformInt(const std::string& name, int value)
{
    UniformValue v;
    v.kind = 5;
    v.i = value;
    setUniformValue(name, v);
}

// Copies the 16 floats, so the caller's array may go away at once; null is ignored and leaves an
// earlier value in place.
void GLProgram::setUniformMat4(const std::string& name, const float* columnMajor16)
{
    if (!columnMajor16) return;
    UniformValue v;
    v.kind = 16;
    for (int i = 0; i < 16; ++i) v.f[i] = columnMajor16[i];
    setUniformValue(name, v);
}

// Makes the program current and uploads its uniforms; without a successful link it leaves GL as it
// was. Stored values go last, so one stored under the matrix or texture name replaces what was
// uploaded just before.
void GLProgram::use(const float* mvpColumnMajor16)
{
    if (!_linked) return;
    glUseProgram(_program);
    if (_mvpLocation >= 0 && mvpColumnMajor16) glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, mvpColumnMajor16);
    if (_textureLocation >= 0) glUniform1i(_textureLocation, 0);
    for (const auto& entry : _uniformValues) {
        const int loc = getUniformLocation(entry.first);
        if (loc < 0) continue;
        const UniformValue& v = entry.second;
        switch (v.kind) {
        case 1: glUniform1f(loc, v.f[0]); break;
        case 2: glUniform2f(loc, v.f[0], v.f[1]); break;
        case 3: glUniform3f(loc, v.f[0], v.f[1], v.f[2]); break;
        case 4: glUniform4f(loc, v.f[0], v.f[1], v.f[2], v.f[3]); break;
        case 5: glUniform1i(loc, v.i); break;
        case 16: glUniformMatrix4fv(loc, 1, GL_FALSE, v.f); break;
        default: break;
        }
    }
}

} // namespace engine
