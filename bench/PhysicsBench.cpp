// Cost of one physics step of a busy play scene: a scrolling world layer holding a brick floor, boxes
// and pick-ups resting on it, enemies walking and bullets flying through everything, with a contact
// listener installed. Arguments: the number of bodies (300 is a busy screen, 3,000 a stress case).
// Reported in microseconds per step.
#include <benchmark/benchmark.h>

#include <cmath>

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

Node* addBody(Node* layer, const Vec2& position, const Size& size, bool dynamic, int category, int test,
              int collision)
{
    Node* node = Node::create();
    node->setContentSize(size);
    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
    body->getFirstShape()->setDensity(100.f);
    body->setDynamic(dynamic);
    body->setRotationEnable(false);
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(test);
    body->setCollisionBitmask(collision);
    node->setPhysicsBody(body);
    node->setPosition(position);
    layer->addChild(node);
    return node;
}

/// Bodies in a fixed mix: a fifth floor bricks, the rest boxes, items, enemies and bullets in turn.
void buildScene(Node* layer, int count)
{
    const int bricks = count / 5;
    for (int i = 0; i < bricks; ++i)
        addBody(layer, Vec2(40.f * static_cast<float>(i), 20.f), Size(40.f, 40.f), false, 4, 225, -1);
    const float width = 40.f * static_cast<float>(bricks);
    for (int i = 0; i < count - bricks; ++i) {
        const float x = std::fmod(37.f * static_cast<float>(i), width);
        const float y = 80.f + 50.f * static_cast<float>(i % 8);
        switch (i % 4) {
        case 0:
            addBody(layer, Vec2(x, y), Size(40.f, 40.f), true, 8, 225, -1);
            break;
        case 1:
            addBody(layer, Vec2(x, y), Size(30.f, 30.f), true, 16, 1, 14);
            break;
        case 2:
            addBody(layer, Vec2(x, y), Size(60.f, 100.f), true, 32, 207, 6)
                ->getPhysicsBody()
                ->setVelocity(Vec2(i % 8 < 4 ? 80.f : -80.f, 0.f));
            break;
        default: {
            Node* bullet = addBody(layer, Vec2(x, y), Size(12.f, 12.f), true, 64, 60, 0);
            bullet->getPhysicsBody()->setGravityEnable(false);
            bullet->getPhysicsBody()->setVelocity(Vec2(600.f, 0.f));
            break;
        }
        }
    }
}

void BM_PhysicsStep(benchmark::State& state)
{
    Director* director = Director::getInstance();
    director->resetForTests();
    Scene* scene = Scene::createWithPhysics();
    director->runWithScene(scene);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity(Vec2(0.f, -1000.f));
    Node* layer = Node::create();
    scene->addChild(layer);
    int begins = 0;
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&begins](PhysicsContact&) {
        ++begins;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    buildScene(layer, static_cast<int>(state.range(0)));
    // Let the heaps settle so the measured steps are the steady state of a running level.
    for (int i = 0; i < 60; ++i) director->mainLoop(kDt);

    float scroll = 0.f;
    for (auto _ : state) {
        scroll -= 2.f;
        layer->setPositionX(scroll);
        world->update(kDt);
    }
    state.counters["bodies"] = static_cast<double>(world->getAllBodies().size());
    state.counters["begins"] = begins;
    director->resetForTests();
}

BENCHMARK(BM_PhysicsStep)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
