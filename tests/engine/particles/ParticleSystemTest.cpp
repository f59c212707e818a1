/*
 * Steps particle systems with a fixed frame time and checks their state directly, without drawing
 * anything. Most tests call update themselves, while one lets the Director's main loop do it to
 * cover pausing and removal during a frame. Emission draws on the shared Random generator, so
 * tests seed it before they create and step a system. Objects made by the create functions are
 * autoreleased and stay usable until the pool is cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ParticleExplosion.h"
#include "engine/scene/ParticleMeteor.h"
#include "engine/scene/ParticleSystemQuad.h"

namespace engine {
namespace {

// A constant step makes ages and positions computable: 60 updates are one second.
constexpr float DT = 1.f / 60.f;

class ParticleTest : public ::testing::Test {
protected:
    // The tests mostly keep no references of their own, so clearing the pool here frees what they
    // created before the next one starts.
    void TearDown() override { AutoreleasePool::current()->clear(); }

    static void step(ParticleSystem* system, int frames)
    {
        for (int i = 0; i < frames; ++i) system->update(DT);
    }

    // FNV-1a over every live particle's state.
    static uint64_t hashParticles(const ParticleSystem* system)
    {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](float v) {
            uint32_t bits;
            // Hashing the bit pattern compares runs exactly; even a difference in the last bit of
            // a float changes the result.
            std::memcpy(&bits, &v, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                // Bytes are taken by shifting, lowest first, so the hash does not depend on the
                // machine's byte order.
                h ^= (bits >> (8 * i)) & 0xFFu;
                h *= 1099511628211ull;
            }
        };
        for (size_t i = 0; i < system->getParticleCount(); ++i) {
            const ParticleSystem::Particle& p = system->getParticle(i);
            for (float v : {p.pos.x, p.pos.y, p.color.r, p.color.g, p.color.b, p.color.a, p.size, p.rotation,
                            p.timeToLive}) {
                mix(v);
            }
        }
        return h;
    }

    // The coin sparkle the gameplay makes from the meteor preset.
    static ParticleSystemQuad* makeSparkle()
    {
        ParticleMeteor* system = ParticleMeteor::create();
        system->setSpeedVar(40.f);
        system->setAngle(0.f);
        system->setAngleVar(90.f);
        system->setStartSize(0.f);
        system->setStartSizeVar(30.f);
        system->setEndSize(0.f);
        system->setEndSizeVar(30.f);
        // A life of 0 with a variance of 0.4 s also draws negative lives, so the sparkle covers
        // particles that are over as soon as they are born.
        system->setLife(0.f);
        system->setLifeVar(0.4f);
        system->setGravity(Vec2(0.f, 0.f));
        system->setTotalParticles(15);
        system->setPosVar(Vec2(50.f, 0.f));
        system->setDuration(0.5f);
        system->setEndSpinVar(200.f);
        return system;
    }
};

TEST_F(ParticleTest, SameSeedSameRunOtherSeedOtherRun)
{
    auto run = [](uint32_t seed) {
        // Both systems draw from this one stream, so the order in which they are created and
        // updated is part of what the seed reproduces.
        Random::seed(seed);
        ParticleSystemQuad* explosion = ParticleExplosion::create();
        ParticleSystemQuad* sparkle = makeSparkle();
        uint64_t h = 0;
        for (int frame = 0; frame < 45; ++frame) {
            explosion->update(DT);
            sparkle->update(DT);
            // Multiplying by 31 before adding makes the order of the frames count. Overflow simply
            // wraps, as unsigned arithmetic defines.
            h = h * 31 + hashParticles(explosion) + hashParticles(sparkle);
        }
        // Without live particles the hashes would be equal for any seed and the comparison would
        // prove nothing.
        EXPECT_GT(explosion->getParticleCount(), 0u);
        return h;
    };
    const uint64_t first = run(1234);
    EXPECT_EQ(run(1234), first);
    EXPECT_NE(run(99), first);
}

TEST_F(ParticleTest, ColoursAboveOneAreClampedAtBirthAndStayInRange)
{
    Random::seed(7);
    // The fire trail: components written as 0..255 numbers, alpha as 1.
    ParticleMeteor* fire = ParticleMeteor::create();
    fire->setStartColor(Color4F(200.f, 200.f, 0.f, 1.f));
    fire->setEndColor(Color4F(125.f, 125.f, 125.f, 1.f));
    fire->setStartColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    fire->setEndColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    fire->setLife(1.f);
    // With no variance each particle lives exactly 1 s, so one step raises blue by 1/60, about
    // 0.017, which fits the 0.02 tolerance below.
    fire->setLifeVar(0.f);
    fire->update(DT);
    ASSERT_GT(fire->getParticleCount(), 0u);
    // Born (1, 1, 0, 1), then one step (1/60 of the way) towards (1, 1, 1, 1).
    const Color4F born = fire->getParticle(0).color;
    EXPECT_FLOAT_EQ(born.r, 1.f);
    EXPECT_FLOAT_EQ(born.g, 1.f);
    EXPECT_NEAR(born.b, 0.f, 0.02f);
    EXPECT_FLOAT_EQ(born.a, 1.f);

    // Midway through life blue has risen from 0 towards the clamped end colour 1; nothing left 0..1.
    step(fire, 30);
    bool sawMidBlue = false;
    for (size_t i = 0; i < fire->getParticleCount(); ++i) {
        const Color4F c = fire->getParticle(i).color;
        for (float v : {c.r, c.g, c.b, c.a}) {
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f);
        }
        // Particles born in later steps are less blue, so one inside the middle band is enough.
        if (c.b > 0.3f && c.b < 0.7f) sawMidBlue = true;
    }
    EXPECT_TRUE(sawMidBlue);

    // Large variances cannot push a component outside 0..1 either.
    Random::seed(8);
    ParticleExplosion* wild = ParticleExplosion::create();
    // A variance of 5 would take most components far outside 0..1 if they were stored unclamped.
    wild->setStartColorVar(Color4F(5.f, 5.f, 5.f, 5.f));
    wild->update(DT);
    for (size_t i = 0; i < wild->getParticleCount(); ++i) {
        const Color4F c = wild->getParticle(i).color;
        for (float v : {c.r, c.g, c.b, c.a}) {
            ASSERT_GE(v, 0.f);
            ASSERT_LE(v, 1.f);
        }
    }
}

TEST_F(ParticleTest, BurstEmitsItsCapacityThenFinishesAndRemovesItself)
{
    Random::seed(3);
    Node* parent = Node::create();
    // The blood burst: 50 particles, 0.2 s, lives of 0.2 +/- 0.7 s.
    ParticleExplosion* burst = ParticleExplosion::create();
    burst->setTotalParticles(50);
    burst->setDuration(0.2f);
    // Together with the next line this gives lives from -0.5 to 0.9 s. Evenly spread, about 0.9 /
    // 1.4 or 64 % are positive, some 32 of 50, which leaves room above the 20 asked for below.
    burst->setLife(0.2f);
    burst->setLifeVar(0.7f);
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst);
    EXPECT_TRUE(burst->isActive());

    burst->update(DT);
    // Negative lives (0.2 - 0.7) die on the next step; the pool never overfills.
    EXPECT_LE(burst->getParticleCount(), 50u);
    EXPECT_GT(burst->getParticleCount(), 20u);
    // Twelve more steps make 13, or about 0.217 s, just past the duration of 0.2 s.
    step(burst, 12); // 0.22 s in
    EXPECT_FALSE(burst->isActive());
    // Emission has ended but particles are still alive, so the system must stay in its parent
    // until the last one is gone.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // That makes 73 steps or 1.22 s, past the latest possible death at 0.2 + 0.9 = 1.1 s.
    step(burst, 60); // every life (at most 0.9 s) is over
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // Reset restarts a stopped system with an empty pool.
    burst->resetSystem();
    // The burst has left its parent by now; the autorelease pool still holds it, so it can be
    // started again.
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0u);
    burst->update(DT);
    EXPECT_GT(burst->getParticleCount(), 0u);
    burst->stopSystem();
    const size_t alive = burst->getParticleCount();
    // A stopped system emits nothing, so the count can only stay or fall.
    burst->update(DT);
    EXPECT_LE(burst->getParticleCount(), alive);
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveParticles)
{
    Random::seed(11);
    ParticleSystemQuad* falling = ParticleSystemQuad::createWithTotalParticles(1);
    falling->setEmissionRate(1000.f);
    falling->setLife(5.f);
    falling->setGravity(Vec2(0.f, -100.f));
    // With no initial speed the whole displacement comes from gravity, and x has to stay at 0.
    falling->setSpeed(0.f);
    falling->update(DT); // born this step, then moved by one step
    const float y0 = falling->getParticle(0).pos.y;
    step(falling, 60);
    // Free fall for 1 s under 100 px/s^2 drops 50 px; the per-frame integration overshoots by about
    // g x dt x t plus the step already taken at birth (2.5 px here), far from a missing or doubled gravity.
    EXPECT_NEAR(falling->getParticle(0).pos.y - y0, -50.f, 3.f);
    EXPECT_NEAR(falling->getParticle(0).pos.x, 0.f, 1e-4f);

    ParticleSystemQuad* orbit = ParticleSystemQuad::createWithTotalParticles(1);
    orbit->setEmitterMode(ParticleSystem::Mode::RADIUS);
    orbit->setEmissionRate(1000.f);
    orbit->setLife(2.f);
    orbit->setSourcePosition(Vec2(10.f, 20.f));
    // The radius shrinks from 100 to 0 over a life of 2 s, or 50 px each second. The rotation
    // turns the particle about the source without changing its distance, so only the radius shows
    // in the checks.
    orbit->setStartRadius(100.f);
    orbit->setEndRadius(0.f);
    orbit->setRotatePerSecond(90.f);
    orbit->update(DT);
    const Vec2 source(10.f, 20.f);
    EXPECT_NEAR(orbit->getParticle(0).pos.distance(source), 100.f, 1.5f);
    // 61 steps in all bring the radius to about 49.2, within the 1.5 allowed around 50.
    step(orbit, 60);
    EXPECT_NEAR(orbit->getParticle(0).pos.distance(source), 50.f, 1.5f);
}

// Expected positions are relative to the emitter's node after both moves, not in world
// coordinates.
struct PositionTypeCase {
    const char* name;
    ParticleSystem::PositionType type;
    Vec2 expectedInNode; // a still particle after the emitter moved (+30, 0) and its parent (0, +20)
};

class ParticlePositionType : public ParticleTest, public ::testing::WithParamInterface<PositionTypeCase> {};

TEST_P(ParticlePositionType, ParticlesKeepTheirFrame)
{
    const PositionTypeCase& c = GetParam();
    Random::seed(5);
    Node* parent = Node::create();
    parent->setPosition(100.f, 100.f);
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
    system->setPositionType(c.type);
    system->setEmissionRate(1000.f);
    system->setLife(10.f);
    parent->addChild(system);
    system->setPosition(50.f, 0.f);
    // The particle is born at (50, 0) in the parent, which is (150, 100) in the world.
    system->update(DT);
    ASSERT_EQ(system->getParticleCount(), 1u);

    // After both moves the emitter stands at (180, 120) in the world. A particle left in the world
    // is then at (150, 100) - (180, 120) = (-30, -20); one tied to the parent sees only the
    // emitter's own move, (-30, 0); one tied to the emitter stays at (0, 0).
    system->setPosition(80.f, 0.f);
    parent->setPosition(100.f, 120.f);
    const Vec2 p = system->getParticlePositionInNodeSpace(0);
    EXPECT_NEAR(p.x, c.expectedInNode.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expectedInNode.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticlePositionType,
    ::testing::Values(PositionTypeCase{"FreeStaysInWorld", ParticleSystem::PositionType::FREE, {-30.f, -20.f}},
                      PositionTypeCase{"RelativeStaysInParent", ParticleSystem::PositionType::RELATIVE, {-30.f, 0.f}},
                      PositionTypeCase{"GroupedMovesWithEmitter", ParticleSystem::PositionType::GROUPED, {0.f, 0.f}}),
    [](const ::testing::TestParamInfo<PositionTypeCase>& p) { return std::string(p.param.name); });

TEST_F(ParticleTest, StepsWithTheDirectorAndRemovesItselfDuringTheFrame)
{
    Director* director = Director::getInstance();
    // The Director is a singleton, so its state is reset before and after, to keep this scene out
    // of other tests.
    director->resetForTests();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Random::seed(21);
    ParticleExplosion* burst = ParticleExplosion::create();
    burst->setTotalParticles(30);
    burst->setLife(0.3f);
    burst->setLifeVar(0.f);
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    // Removal drops the scene's reference while the loop is running; this one keeps the burst
    // readable for the checks afterwards.
    burst->retain();

    director->mainLoop(DT);
    EXPECT_EQ(burst->getParticleCount(), 30u);
    // Paused: schedules stop, so the particles neither age nor die.
    director->pause();
    // One second passes here, more than three times the particles' life of 0.3 s, so any ageing
    // during the pause would empty the pool.
    for (int i = 0; i < 60; ++i) director->mainLoop(DT);
    EXPECT_EQ(burst->getParticleCount(), 30u);
    director->resume();
    // Half a second of running frames outlasts the 0.3 s lives, after which the system takes
    // itself out of the scene.
    for (int i = 0; i < 30; ++i) director->mainLoop(DT);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    burst->release();
    director->resetForTests();
}

TEST_F(ParticleTest, BadCountsAreRefused)
{
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(-1), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(ParticleSystem::MAX_PARTICLES + 1), nullptr);
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10);
    // The factory answers a bad count with null, whereas the setter ignores it and keeps the
    // previous capacity.
    system->setTotalParticles(-5);
    EXPECT_EQ(system->getTotalParticles(), 10);
}

} // namespace
} // namespace engine
