#pragma once

#include <map>
#include <string>

namespace engine {

class GLProgram;

/// Built-in programs by key, plus programs the game adds. Singleton; main thread only.
/// Built-ins are compiled on first request (a GL context must be current) and live until
/// purge() (called when a context goes away) or process end.
class GLProgramCache {
public:
    /// Textured, multiplied by the vertex colour (sprites; untextured draws bind a white texture).
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    /// As above with fragments of alpha <= u_alphaValue discarded (stencil masks).
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
    /// Vertex colour only.
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";
    /// Alpha from an A8 texture times the vertex colour (glyph atlases); the colour is not premultiplied,
    /// so draw with BlendFunc::alphaNonPremultiplied(). Picked by default for A8 textures.
    static constexpr const char* SHADER_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";

    static GLProgramCache* getInstance();

    /// Null for an unknown key (or a built-in that failed to compile, logged).
    GLProgram* getGLProgram(const std::string& key);
    /// Retains `program` under `key`, replacing (and releasing) an earlier one.
    void addGLProgram(GLProgram* program, const std::string& key);
    /// Releases every program (GL objects die with them; call with the context still current).
    void purge();

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    GLProgram* buildBuiltin(const std::string& key);

    std::map<std::string, GLProgram*> _programs;
};

} // namespace engine
