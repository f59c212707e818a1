#pragma once

#include "engine/scene/ParticleSystemQuad.h"

namespace engine {

/// Preset: a short omnidirectional burst (0.1 s of emission, all particles out at once), fading
/// from warm colours to transparent grey. Gameplay code overrides most values after create().
class ParticleExplosion : public ParticleSystemQuad {
public:
    static constexpr int DEFAULT_PARTICLES = 700;

    /// Autoreleased preset with DEFAULT_PARTICLES.
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int numberOfParticles);
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleExplosion() = default;
};

} // namespace engine
