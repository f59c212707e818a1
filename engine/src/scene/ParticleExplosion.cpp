/*
 * Configures a quad particle system as a single short burst that flies out in all directions and
 * fades to transparent grey. The base init runs first because it sets the particle count from
 * which the emission rate is derived.
 */
#include "engine/scene/ParticleExplosion.h"

namespace engine {

ParticleExplosion* ParticleExplosion::create() { return createWithTotalParticles(DEFAULT_PARTICLES); }

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new ParticleExplosion();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleExplosion::initWithTotalParticles(int numberOfParticles)
{
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    _duration = 0.1f;
    _mode = Mode::GRAVITY;
    _gravity = Vec2(0.f, 0.f);
    _speed = 70.f;
    _speedVar = 40.f;
    _angle = 90.f;
    _angleVar = 360.f;
    _life = 1.5f;
    _lifeVar = 0.5f;
    _startSize = 15.f;
    _startSizeVar = 10.f;
    // This marker makes initParticle use a size change of zero, so each particle keeps its
    // starting size of 5 to 25.
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _startColor = Color4F(0.9f, 0.4f, 0.1f, 1.f);
    _startColorVar = Color4F(0.1f, 0.2f, 0.1f, 0.f);
    _endColor = Color4F(0.5f, 0.5f, 0.5f, 0.f);
    _endColorVar = Color4F(0.1f, 0.1f, 0.1f, 0.f);
    // Everything is born within the emission time: one burst.
    _emissionRate = static_cast<float>(_totalParticles) / _duration;
    _blendAdditive = false;
    return true;
}

} // namespace engine
