// What the physics layer costs over Chipmunk on its own. One play-like scene is built twice in this
// process: once straight on Chipmunk (shape filters from the masks, one begin handler deciding the
// masks, simulated in the world layer's coordinates) and once through the engine (nodes in a world
// layer the camera scrolls every step, the layer as the physics world's reference node, one begin
// listener). Both hold a brick floor, floating lands, boxes and pick-ups resting on them, enemies
// walking and bullets flying through everything; bullets and enemies that leave the level are put
// back at its other end, as the game recycles them.
//
// After both scenes settle, windows of steps run alternately on each; every pair of windows gives
// one ratio (engine time / Chipmunk time), so drifts of the machine hit both sides alike. Reported
// per body count (300: a busy screen, 3,000: a stress case): microseconds per step on each side, the
// median ratio and the spread of the ratios. Run the release build:
//   cmake --build --preset release --target bench_physicsbench && build/release/bench/bench_physicsbench
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kGravity = -1000.f;
constexpr float kDensity = 100.f;
constexpr int kSettleSteps = 120;
constexpr int kWindows = 25;

/// One body of the scene, with the masks the game gives that kind.
struct BodySpec {
    Vec2 position;
    Size size;
    bool dynamic = false;
    int category = -1;
    int contactTest = 0;
    int collision = -1;
    bool gravity = true;
    Vec2 velocity;
    /// Put back at the other end when it leaves the level.
    bool recycled = false;
};

BodySpec makeBody(Vec2 position, Size size, bool dynamic, int category, int contactTest, int collision)
{
    BodySpec s;
    s.position = position;
    s.size = size;
    s.dynamic = dynamic;
    s.category = category;
    s.contactTest = contactTest;
    s.collision = collision;
    return s;
}

struct Level {
    std::vector<BodySpec> bodies;
    float width = 0.f;
};

/// A fifth of the bodies floor bricks, a tenth floating lands, the rest boxes, items, enemies and
/// bullets in turn (bullets and enemies the most, as in a fight).
Level makeLevel(int count)
{
    Level level;
    const int bricks = count / 5;
    const int lands = count / 10;
    level.width = 40.f * static_cast<float>(bricks);
    for (int i = 0; i < bricks; ++i)
        level.bodies.push_back(makeBody(Vec2(40.f * static_cast<float>(i), 20.f), Size(40.f, 40.f), false, 4, 225, -1));
    for (int i = 0; i < lands; ++i)
        level.bodies.push_back(makeBody(Vec2(std::fmod(97.f * static_cast<float>(i), level.width), 260.f + 120.f * (i % 3)),
                                    Size(120.f, 20.f), false, 2, 1, 184));
    for (int i = 0; i < count - bricks - lands; ++i) {
        const float x = std::fmod(37.f * static_cast<float>(i), level.width);
        const float y = 80.f + 50.f * static_cast<float>(i % 8);
        switch (i % 10) {
        case 0:
        case 1:
            level.bodies.push_back(makeBody(Vec2(x, y), Size(40.f, 40.f), true, 8, 225, -1));
            break;
        case 2:
            level.bodies.push_back(makeBody(Vec2(x, y), Size(30.f, 30.f), true, 16, 1, 14));
            break;
        case 3:
        case 4:
        case 5: {
            BodySpec enemy = makeBody(Vec2(x, y), Size(60.f, 100.f), true, 32, 207, 6);
            enemy.velocity = Vec2(i % 20 < 10 ? 80.f : -80.f, 0.f);
            enemy.recycled = true;
            level.bodies.push_back(enemy);
            break;
        }
        default: {
            BodySpec bullet = makeBody(Vec2(x, y), Size(12.f, 12.f), true, i % 2 ? 64 : 128, i % 2 ? 60 : 13, 0);
            bullet.gravity = false;
            bullet.velocity = Vec2(i % 3 ? 600.f : -600.f, 0.f);
            bullet.recycled = true;
            level.bodies.push_back(bullet);
            break;
        }
        }
    }
    return level;
}

float wrapped(float x, float width)
{
    if (x > width + 100.f) return -100.f;
    if (x < -100.f) return width + 100.f;
    return x;
}

// ---- Chipmunk alone ----

struct RawBody {
    cpBody* body;
    const BodySpec* desc;
};

int rawBegins = 0;

cpBool rawBegin(cpArbiter* arbiter, cpSpace*, cpDataPointer)
{
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    const auto* sa = static_cast<const BodySpec*>(cpShapeGetUserData(a));
    const auto* sb = static_cast<const BodySpec*>(cpShapeGetUserData(b));
    const bool report = (sa->category & sb->contactTest) && (sb->category & sa->contactTest);
    const bool collide = (sa->dynamic || sb->dynamic) && (sa->category & sb->collision) &&
                         (sb->category & sa->collision);
    if (report) ++rawBegins;
    if (collide) return cpTrue;
    cpArbiterIgnore(arbiter);
    return cpFalse;
}

void noGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) { cpBodyUpdateVelocity(body, cpvzero, damping, dt); }

class RawScene {
public:
    explicit RawScene(const Level& level) : _width(level.width)
    {
        _space = cpSpaceNew();
        cpSpaceSetGravity(_space, cpv(0.0, kGravity));
        cpSpaceAddDefaultCollisionHandler(_space)->beginFunc = rawBegin;
        for (const BodySpec& desc : level.bodies) {
            const double mass = static_cast<double>(kDensity) * desc.size.width * desc.size.height;
            cpBody* body = desc.dynamic ? cpBodyNew(mass, INFINITY) : cpBodyNewKinematic();
            cpBodySetPosition(body, cpv(desc.position.x, desc.position.y));
            cpBodySetVelocity(body, cpv(desc.velocity.x, desc.velocity.y));
            if (!desc.gravity) cpBodySetVelocityUpdateFunc(body, noGravity);
            cpSpaceAddBody(_space, body);
            cpShape* shape = cpBoxShapeNew(body, desc.size.width, desc.size.height, 0.0);
            cpShapeSetUserData(shape, const_cast<BodySpec*>(&desc));
            cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, static_cast<uint32_t>(desc.category),
                                                     static_cast<uint32_t>(desc.collision | desc.contactTest)));
            cpShapeSetFriction(shape, 0.0);
            cpShapeSetElasticity(shape, 0.0);
            cpSpaceAddShape(_space, shape);
            _shapes.push_back(shape);
            _bodies.push_back({body, &desc});
        }
    }

    ~RawScene()
    {
        for (cpShape* shape : _shapes) {
            cpSpaceRemoveShape(_space, shape);
            cpShapeFree(shape);
        }
        for (const RawBody& raw : _bodies) {
            cpSpaceRemoveBody(_space, raw.body);
            cpBodyFree(raw.body);
        }
        cpSpaceFree(_space);
    }
    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;

    void step()
    {
        for (const RawBody& raw : _bodies) {
            if (!raw.desc->recycled) continue;
            const cpVect p = cpBodyGetPosition(raw.body);
            const float x = wrapped(static_cast<float>(p.x), _width);
            if (x != static_cast<float>(p.x)) cpBodySetPosition(raw.body, cpv(x, p.y));
        }
        cpSpaceStep(_space, kDt);
    }

private:
    cpSpace* _space;
    float _width;
    std::vector<RawBody> _bodies;
    std::vector<cpShape*> _shapes;
};

// ---- Through the engine ----

class EngineScene {
public:
    explicit EngineScene(const Level& level) : _width(level.width)
    {
        Director* director = Director::getInstance();
        director->resetForTests();
        _scene = Scene::createWithPhysics();
        director->runWithScene(_scene);
        _world = _scene->getPhysicsWorld();
        _world->setGravity(Vec2(0.f, kGravity));
        _layer = Node::create();
        _scene->addChild(_layer);
        _world->setReferenceNode(_layer);
        auto* listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](PhysicsContact&) {
            ++_begins;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _layer);
        for (const BodySpec& desc : level.bodies) {
            Node* node = Node::create();
            node->setContentSize(desc.size);
            PhysicsBody* body = PhysicsBody::createBox(desc.size, PhysicsMaterial(0.f, 0.f, 0.f));
            body->getFirstShape()->setDensity(kDensity);
            body->setDynamic(desc.dynamic);
            body->setRotationEnable(false);
            body->setGravityEnable(desc.gravity);
            body->setCategoryBitmask(desc.category);
            body->setContactTestBitmask(desc.contactTest);
            body->setCollisionBitmask(desc.collision);
            body->setVelocity(desc.velocity);
            node->setPhysicsBody(body);
            node->setPosition(desc.position);
            _layer->addChild(node);
            if (desc.recycled) _recycled.push_back(node);
        }
        // The first frame puts the bodies in the space.
        director->mainLoop(kDt);
    }

    ~EngineScene() { Director::getInstance()->resetForTests(); }
    EngineScene(const EngineScene&) = delete;
    EngineScene& operator=(const EngineScene&) = delete;

    void step()
    {
        for (Node* node : _recycled) {
            const float x = wrapped(node->getPositionX(), _width);
            if (x != node->getPositionX()) node->setPositionX(x);
        }
        // The camera follows the action: the layer scrolls every step.
        _scroll -= 2.f;
        if (_scroll < -_width) _scroll = 0.f;
        _layer->setPositionX(_scroll);
        _world->update(kDt);
    }

    int begins() const { return _begins; }
    size_t bodies() const { return _world->getAllBodies().size(); }

private:
    Scene* _scene;
    PhysicsWorld* _world;
    Node* _layer;
    float _width;
    float _scroll = 0.f;
    int _begins = 0;
    std::vector<Node*> _recycled;
};

template <typename SceneT>
double timeWindow(SceneT& scene, int steps)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) scene.step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_PhysicsOverChipmunk(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int windowSteps = count >= 3000 ? 30 : 200;
    const Level level = makeLevel(count);
    RawScene raw(level);
    EngineScene engineScene(level);
    for (int i = 0; i < kSettleSteps; ++i) {
        raw.step();
        engineScene.step();
    }
    rawBegins = 0;
    const int beginsBefore = engineScene.begins();
    std::vector<double> ratios;
    double rawTotal = 0.0;
    double engineTotal = 0.0;
    for (auto _ : state) {
        const double rawUs = timeWindow(raw, windowSteps);
        const double engineUs = timeWindow(engineScene, windowSteps);
        rawTotal += rawUs;
        engineTotal += engineUs;
        ratios.push_back(engineUs / rawUs);
        state.SetIterationTime(engineUs * 1e-6);
    }
    std::sort(ratios.begin(), ratios.end());
    const double steps = static_cast<double>(windowSteps) * static_cast<double>(ratios.size());
    state.counters["bodies"] = static_cast<double>(engineScene.bodies());
    state.counters["raw_us_per_step"] = rawTotal / steps;
    state.counters["engine_us_per_step"] = engineTotal / steps;
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
    // Both sides should hear about the same contacts (float positions make them drift slightly).
    state.counters["raw_begins"] = rawBegins;
    state.counters["engine_begins"] = engineScene.begins() - beginsBefore;
}

BENCHMARK(BM_PhysicsOverChipmunk)
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(kWindows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
