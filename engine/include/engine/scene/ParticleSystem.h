#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// Emits and moves particles; ParticleSystemQuad draws them.
///
/// Two emitter modes: GRAVITY (initial speed and angle, gravity, radial and tangential acceleration)
/// and RADIUS (particles orbit the source, radius going from start to end). Every per-particle value
/// is its base plus variance x a uniform draw in [-1, 1) from engine::Random, so a seeded Random
/// gives the same run. Colours are clamped into 0..1 when a particle is born (the game passes
/// components above 1). The system steps in update(dt), scheduled while it runs in a scene; tests
/// may call update directly. Units: pixels, seconds, degrees (angle counter-clockwise from +x,
/// spin clockwise like node rotation). Retains its texture. With auto-remove on, it removes itself
/// from its parent once stopped and empty.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    /// FREE: particles stay where they were born in the world when the emitter moves.
    /// RELATIVE: they stay in the emitter's parent, following the parent but not the emitter.
    /// GROUPED: they move with the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;
    /// More than this is refused (logged) as a runaway value.
    static constexpr int MAX_PARTICLES = 100000;

    struct Particle {
        /// Offset from where it was born (see PositionType), in the emitter's units.
        Vec2 pos;
        /// Emitter origin at birth: world space for FREE, parent space for RELATIVE, unused for GROUPED.
        Vec2 startPos;
        Color4F color;
        Color4F deltaColor;
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // Radius mode (angle in radians, per second likewise).
        float angle = 0.f;
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    ~ParticleSystem() override;
    virtual bool initWithTotalParticles(int numberOfParticles);

    /// Kills every particle and starts emitting again from time 0.
    void resetSystem();
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount >= static_cast<size_t>(_totalParticles); }
    size_t getParticleCount() const { return _particleCount; }
    const Particle& getParticle(size_t index) const { return _particles.at(index); }
    /// Time since the last reset, in seconds.
    float getElapsed() const { return _elapsed; }

    void update(float dt) override;
    void onEnter() override;

    // ---- emitter ------------------------------------------------------------------------------
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    /// Seconds of emission; DURATION_INFINITY never stops.
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    /// Particles born per second.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    /// Capacity: at most this many alive at once.
    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int count);
    /// Where particles are born, in the emitter's space, and the spread around it (+/-).
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }

    // ---- per particle -------------------------------------------------------------------------
    float getLife() const { return _life; }
    void setLife(float seconds) { _life = seconds; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getAngle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    /// START_SIZE_EQUAL_TO_END_SIZE keeps the start size for the whole life.
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float size) { _endSizeVar = size; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }

    // ---- gravity mode -------------------------------------------------------------------------
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float accel) { _radialAccelVar = accel; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float accel) { _tangentialAccelVar = accel; }
    /// Turns each particle to face its direction of travel.
    bool getRotationIsDir() const { return _rotationIsDir; }
    void setRotationIsDir(bool rotationIsDir) { _rotationIsDir = rotationIsDir; }

    // ---- radius mode --------------------------------------------------------------------------
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float radius) { _startRadius = radius; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float radius) { _startRadiusVar = radius; }
    /// START_RADIUS_EQUAL_TO_END_RADIUS keeps the start radius.
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float radius) { _endRadius = radius; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float radius) { _endRadiusVar = radius; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    // ---- look ---------------------------------------------------------------------------------
    Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    /// Additive blending (glows); off = ordinary alpha blending.
    bool isBlendAdditive() const { return _blendAdditive; }
    void setBlendAdditive(bool additive);
    /// An explicit blend function overrides the additive switch.
    void setBlendFunc(const BlendFunc& blend);
    /// The blend actually used, for the texture's alpha convention.
    BlendFunc getBlendFunc() const;

protected:
    ParticleSystem();
    /// Births one particle; false when full.
    bool addParticle();
    void initParticle(Particle* particle);

    std::vector<Particle> _particles;
    size_t _particleCount = 0;
    bool _isActive = true;
    float _elapsed = 0.f;
    float _emitCounter = 0.f;

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0.f;
    int _totalParticles = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    bool _autoRemoveOnFinish = false;

    float _life = 0.f, _lifeVar = 0.f;
    float _angle = 0.f, _angleVar = 0.f;
    float _startSize = 0.f, _startSizeVar = 0.f;
    float _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0.f;
    Color4F _startColor{1.f, 1.f, 1.f, 1.f}, _startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F _endColor{1.f, 1.f, 1.f, 1.f}, _endColorVar{0.f, 0.f, 0.f, 0.f};
    float _startSpin = 0.f, _startSpinVar = 0.f;
    float _endSpin = 0.f, _endSpinVar = 0.f;

    Vec2 _gravity;
    float _speed = 0.f, _speedVar = 0.f;
    float _radialAccel = 0.f, _radialAccelVar = 0.f;
    float _tangentialAccel = 0.f, _tangentialAccelVar = 0.f;
    bool _rotationIsDir = false;

    float _startRadius = 0.f, _startRadiusVar = 0.f;
    float _endRadius = START_RADIUS_EQUAL_TO_END_RADIUS, _endRadiusVar = 0.f;
    float _rotatePerSecond = 0.f, _rotatePerSecondVar = 0.f;

    Texture2D* _texture = nullptr;
    bool _blendAdditive = false;
    bool _hasCustomBlend = false;
    BlendFunc _customBlend;
};

} // namespace engine
