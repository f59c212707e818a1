#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// A linked GL shader program (vertex + fragment) with uniforms set by name.
///
/// Sources are GLSL ES 1.00 style without a #version line; the program adds the prefix the current
/// context needs (desktop GL 2.1 or ES 2.0). The renderer feeds the attributes a_position (vec2 or
/// vec4), a_color (vec4, 0..1) and a_texCoord (vec2), looked up by name after linking, and sets the
/// uniforms u_mvp (mat4, design space to clip space) and u_texture (sampler, unit 0) when present.
/// Uniform values set here are kept and applied each time the program is used, so sprites sharing a
/// program share its uniforms. Main thread only, needs a current GL context; deleting it deletes
/// the GL object (the renderer retains programs of queued commands).
class GLProgram : public Ref {
public:
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
    static constexpr const char* ATTRIBUTE_NAME_NORMAL = "a_normal";
    static constexpr const char* ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
    static constexpr const char* ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";

    /// The locations bindPredefinedVertexAttribs() gives the names above, in this order.
    enum VertexAttrib : uint32_t {
        VERTEX_ATTRIB_COLOR = 0,
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        VERTEX_ATTRIB_BLEND_WEIGHT,
        VERTEX_ATTRIB_BLEND_INDEX,
    };

    static constexpr const char* UNIFORM_NAME_MVP = "u_mvp";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    static constexpr const char* UNIFORM_NAME_ALPHA_VALUE = "u_alphaValue";

    /// Compiled, attributes bound to the predefined locations, linked and ready; autoreleased.
    /// Null (logged with the file names and the compiler's log) on a missing file or a compile or
    /// link error.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);

    GLProgram();
    ~GLProgram() override;

    /// Compiles both shaders (files read through FileUtils) and attaches them; link() comes next.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource,
                            const std::string& nameForLog = "");
    /// Before link(): fixes an attribute's location.
    void bindAttribLocation(const std::string& name, uint32_t index);
    /// Binds all the predefined attribute names to their VertexAttrib locations.
    void bindPredefinedVertexAttribs();
    bool link();
    /// Re-reads the uniform and attribute locations (link() does it too).
    void updateUniforms();
    bool isLinked() const { return _linked; }

    /// -1 when the program has no such (active) attribute or uniform.
    int getAttribLocation(const std::string& name) const;
    int getUniformLocation(const std::string& name) const;

    /// Kept values, uploaded whenever the program is used. Unknown names are ignored.
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformInt(const std::string& name, int value);
    void setUniformMat4(const std::string& name, const float* columnMajor16);

    uint32_t getProgram() const { return _program; }
    /// Bumped by every uniform set: lets the renderer skip re-sending unchanged values.
    uint32_t getUniformVersion() const { return _uniformVersion; }
    /// glUseProgram plus the kept uniforms and u_mvp / u_texture. Used by the renderer.
    void use(const float* mvpColumnMajor16);

private:
    struct UniformValue {
        int kind = 0; // 1 float, 2 vec2, 3 vec3, 4 vec4, 5 int, 16 mat4
        float f[16] = {};
        int i = 0;
    };
    void setUniformValue(const std::string& name, const UniformValue& value);

    uint32_t _program = 0;
    uint32_t _vertexShader = 0;
    uint32_t _fragmentShader = 0;
    bool _linked = false;
    std::string _nameForLog;
    std::map<std::string, int> _uniformLocations;
    std::map<std::string, int> _attribLocations;
    std::map<std::string, UniformValue> _uniformValues;
    int _mvpLocation = -1;
    int _textureLocation = -1;
    uint32_t _uniformVersion = 0;
};

} // namespace engine
