#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class GLProgram;
class Texture2D;
} // namespace engine

/// A sprite that renders another node into an off-screen texture of the visible size and shows that
/// texture through a shader program of its own (read from two shader files among the assets).
class PostProcess : public engine::Sprite {
public:
    /// Autoreleased; null when a shader file is missing or does not compile or link (logged by the
    /// engine's program creation), or when the off-screen texture cannot be made.
    static PostProcess* create(const std::string& vertexShaderFile, const std::string& fragmentShaderFile);
    ~PostProcess() override;

    virtual bool init(const std::string& vertexShaderFile, const std::string& fragmentShaderFile);

    using engine::Sprite::draw;
    /// Clears the off-screen texture to transparent black, draws `target` into it (in the target's own
    /// parent space, as if it stood at the root of the scene) and shows the result.
    void draw(engine::Node* target);
    /// The off-screen texture; the argument is not used.
    engine::Texture2D* getTextture(engine::Sprite* sprite) const;
    engine::GLProgram* getGLp() const;

    struct Impl;

protected:
    PostProcess();

private:
    using engine::Sprite::init;
    Impl* mImpl;
};
