/*
 * Emits, moves and retires particles in a pool whose size is set up front. Live particles fill the
 * first _particleCount slots and the rest are spare. Each update first emits through addParticle
 * and initParticle, then steps the live range, so a newborn is already moved in the update that
 * created it. Random start and end values are turned into per-second changes at birth, so later
 * edits to those settings affect new particles only.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr const char* TAG = "Particles";
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.f;

float randomMinus1To1() { return Random::uniformReal(-1.f, 1.f); }

// Each channel draws its own random number, so variance can shift the hue as well as the
// brightness.
Color4F varied(const Color4F& base, const Color4F& variance)
{
    // Components outside 0..1 (the game writes 200 for "full") are clamped, never wrapped.
    Color4F c(base.r + variance.r * randomMinus1To1(), base.g + variance.g * randomMinus1To1(),
              base.b + variance.b * randomMinus1To1(), base.a + variance.a * randomMinus1To1());
    return c.clamped();
}

} // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem()
{
    if (_texture) _texture->release();
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    if (!Node::init()) return false;
    // Checked here as well because setTotalParticles reports nothing to its caller: it would keep
    // the old count and init would seem to succeed.
    if (numberOfParticles < 0 || numberOfParticles > MAX_PARTICLES) {
        ENGINE_LOGE(TAG, "particle count %d out of range 0..%d", numberOfParticles, MAX_PARTICLES);
        return false;
    }
    setTotalParticles(numberOfParticles);
    setAnchorPoint(Vec2::anchorMiddle());
    _isActive = true;
    return true;
}

void ParticleSystem::setTotalParticles(int count)
{
    if (count < 0 || count > MAX_PARTICLES) {
        ENGINE_LOGE(TAG, "particle count %d out of range 0..%d; kept %d", count, MAX_PARTICLES, _totalParticles);
        return;
    }
    _totalParticles = count;
    _particles.resize(static_cast<size_t>(count));
    // Keeps the live range inside the resized pool. Shrinking from 80 live particles to a count of
    // 50 drops the last 30 at once.
    _particleCount = std::min(_particleCount, static_cast<size_t>(count));
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0.f;
    _emitCounter = 0.f;
    // The pool keeps its size; old slots are simply overwritten by later births.
    _particleCount = 0;
}

// Ends births only. Live particles go on moving in update until their time runs out.
void ParticleSystem::stopSystem()
{
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.f;
}

void ParticleSystem::setTexture(Texture2D* texture) { assignRetained(_texture, texture); }

void ParticleSystem::setBlendAdditive(bool additive)
{
    _blendAdditive = additive;
    // The last call wins: this discards a custom blend, and setBlendFunc overrides the additive
    // flag.
    _hasCustomBlend = false;
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend)
{
    _customBlend = blend;
    _hasCustomBlend = true;
}

// Worked out on each call, so a texture set later still gets a blend that matches its alpha
// format.
BlendFunc ParticleSystem::getBlendFunc() const
{
    if (_hasCustomBlend) return _customBlend;
    // Untextured quads get premultiplied vertex colours too, so they count as premultiplied.
    const bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    if (_blendAdditive) return premultiplied ? BlendFunc{BlendFunc::ONE, BlendFunc::ONE} : BlendFunc::additive();
    return premultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
}

bool ParticleSystem::addParticle()
{
    // Keeps the index below within the pool.
    if (isFull()) return false;
    initParticle(&_particles[_particleCount]);
    ++_particleCount;
    return true;
}

void ParticleSystem::initParticle(Particle* p)
{
    *p = Particle();
    // A negative life (base 0 with a variance) is a particle that dies at the next step.
    p->timeToLive = std::max(0.f, _life + _lifeVar * randomMinus1To1());
    // Turns a total change into a change per second: red going from 0.9 to 0.5 over 2 seconds
    // gives -0.2. A zero life gives zero changes instead of a division by zero.
    const float invLife = p->timeToLive > 0.f ? 1.f / p->timeToLive : 0.f;

    p->pos.x = _sourcePosition.x + _posVar.x * randomMinus1To1();
    p->pos.y = _sourcePosition.y + _posVar.y * randomMinus1To1();

    const Color4F start = varied(_startColor, _startColorVar);
    const Color4F end = varied(_endColor, _endColorVar);
    p->color = start;
    p->deltaColor = Color4F((end.r - start.r) * invLife, (end.g - start.g) * invLife, (end.b - start.b) * invLife,
                            (end.a - start.a) * invLife);

    const float startSize = std::max(0.f, _startSize + _startSizeVar * randomMinus1To1());
    p->size = startSize;
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p->deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, _endSize + _endSizeVar * randomMinus1To1());
        p->deltaSize = (endSize - startSize) * invLife;
    }

    const float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) * invLife;

    if (_positionType == PositionType::FREE) {
        // The birth point is stored in world space for FREE and in the parent's space for
        // RELATIVE, so later movement of the emitter need not drag the particle along. Otherwise
        // startPos keeps its default.
        p->startPos = getNodeToWorldTransform().apply(Vec2::zero());
    } else if (_positionType == PositionType::RELATIVE) {
        p->startPos = getPosition();
    }

    const float angle = (_angle + _angleVar * randomMinus1To1()) * DEG_TO_RAD;
    if (_mode == Mode::GRAVITY) {
        const float speed = _speed + _speedVar * randomMinus1To1();
        p->dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p->radialAccel = _radialAccel + _radialAccelVar * randomMinus1To1();
        p->tangentialAccel = _tangentialAccel + _tangentialAccelVar * randomMinus1To1();
        // Converts radians to degrees and flips the sign because node rotation is clockwise: a
        // particle heading straight up gets -90.
        if (_rotationIsDir) p->rotation = -p->dir.getAngle() / DEG_TO_RAD;
    } else {
        const float startRadius = _startRadius + _startRadiusVar * randomMinus1To1();
        p->radius = startRadius;
        if (_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            p->deltaRadius = 0.f;
        } else {
            const float endRadius = _endRadius + _endRadiusVar * randomMinus1To1();
            p->deltaRadius = (endRadius - startRadius) * invLife;
        }
        p->angle = angle;
        // Despite its name, the field holds radians per second from here on, which is what update
        // adds to the angle.
        p->degreesPerSecond = (_rotatePerSecond + _rotatePerSecondVar * randomMinus1To1()) * DEG_TO_RAD;
        // Replaces the position chosen above, so _posVar has no effect in radius mode.
        p->pos = _sourcePosition + Vec2(std::cos(angle), std::sin(angle)) * startRadius;
    }
}

void ParticleSystem::update(float dt)
{
    if (_isActive && _emissionRate > 0.f) {
        const float interval = 1.f / _emissionRate;
        // Time is not banked while the pool is full; otherwise freed slots would be refilled in a
        // sudden burst.
        if (!isFull()) _emitCounter += dt;
        // The remainder carries over to the next update. At 75 per second the interval is about
        // 0.0133, so a step of 0.03 emits two particles and keeps about 0.0033.
        while (!isFull() && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        _elapsed += dt;
        // Tested after emission, so the update that passes the duration still emits its share.
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    size_t i = 0;
    while (i < _particleCount) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Swap-remove: order among live particles is not meaningful.
            if (i != _particleCount - 1) p = _particles[_particleCount - 1];
            --_particleCount;
            // The index stays put because this slot now holds a particle that has not been stepped
            // yet.
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            // Radial and tangential accelerations act about the source point.
            const Vec2 fromSource = p.pos - _sourcePosition;
            // A particle exactly on the source has no direction to normalize, so only gravity
            // accelerates it.
            Vec2 radial = fromSource.isZero() ? Vec2() : fromSource.getNormalized();
            // Must come before radial is scaled below: it needs the unit vector, turned a quarter
            // turn counterclockwise.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            radial *= p.radialAccel;
            p.dir += (radial + tangential + _gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = _sourcePosition + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.color = p.color.clamped();
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (_particleCount == 0 && !_isActive && _autoRemoveOnFinish && getParent()) {
        // Removal from the parent can drop the last reference, so this one keeps the object alive
        // until the method has finished with it.
        retain();
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
        release();
    }
}

} // namespace engine
