#pragma once

#include "engine/scene/ParticleSystemQuad.h"

namespace engine {

/// Preset: an endless glowing stream (additive blending) drifting up and to the left, like a
/// falling star's trail. Gameplay code overrides most values after create().
class ParticleMeteor : public ParticleSystemQuad {
public:
    static constexpr int DEFAULT_PARTICLES = 150;

    /// Autoreleased preset with DEFAULT_PARTICLES.
    static ParticleMeteor* create();
    static ParticleMeteor* createWithTotalParticles(int numberOfParticles);
    bool initWithTotalParticles(int numberOfParticles) override;

protected:
    ParticleMeteor() = default;
};

} // namespace engine
