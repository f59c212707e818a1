#pragma once

#include <vector>

#include "engine/scene/ParticleSystem.h"

namespace engine {

/// A particle system drawn as one textured quad per particle (a square of the particle's size,
/// turned by its spin), all in one draw command. Without a texture the quads are plain squares.
/// Retains its texture (see ParticleSystem).
class ParticleSystemQuad : public ParticleSystem {
public:
    /// Autoreleased empty system with room for `numberOfParticles`.
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    /// Node-space position of particle `index` as it would be drawn now (applies the position type).
    Vec2 getParticlePositionInNodeSpace(size_t index) const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad() = default;

private:
    Vec2 nodeSpacePosition(const Particle& particle, const AffineTransform& worldToNode,
                           const AffineTransform& parentToNode) const;

    std::vector<Quad> _quads;
};

} // namespace engine
