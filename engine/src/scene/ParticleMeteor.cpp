/*
 * Configures a quad particle system as an endless glowing trail that gravity pulls up and to the
 * left. The base init must succeed first, since the emission rate is derived from the particle
 * count it stores.
 */
#include "engine/scene/ParticleMeteor.h"

namespace engine {

ParticleMeteor* ParticleMeteor::create() { return createWithTotalParticles(DEFAULT_PARTICLES); }

ParticleMeteor* ParticleMeteor::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new ParticleMeteor();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleMeteor::initWithTotalParticles(int numberOfParticles)
{
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = DURATION_INFINITY;
    _mode = Mode::GRAVITY;
    _gravity = Vec2(-200.f, 200.f);
    _speed = 15.f;
    _speedVar = 5.f;
    _angle = 90.f;
    _angleVar = 360.f;
    _life = 2.f;
    _lifeVar = 1.f;
    _startSize = 60.f;
    _startSizeVar = 10.f;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _startColor = Color4F(0.2f, 0.4f, 0.7f, 1.f);
    _startColorVar = Color4F(0.f, 0.f, 0.2f, 0.1f);
    // Fading to black is enough to vanish here, because additive blending of black adds nothing to
    // the picture.
    _endColor = Color4F(0.f, 0.f, 0.f, 1.f);
    _endColorVar = Color4F(0.f, 0.f, 0.f, 0.f);
    // Steady state: a full pool, one particle born as one dies.
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _blendAdditive = true;
    return true;
}

} // namespace engine
