/*
 * Drives collision tests end to end: the fixture builds a running scene, hooks the begin,
 * pre-solve and separate callbacks, and logs them before handing over to a test's own script. A
 * test places bodies with addBox, advances time with frames, then reads `events` directly or
 * through count and countFor. The fixture does not empty the log between frames calls, so counts
 * cover the whole test so far.
 */
#pragma once

// A physics scene run by the real Director at a fixed 1/60 s, with one contact listener that records
// every event and lets a test script the callbacks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using namespace engine;

constexpr float kDt = 1.f / 60.f;

/// Masks and kind of one gameplay body, as the game gives them.
struct BodyKind {
    const char* name;
    int category;
    // Reporting needs a match both ways: each body's contactTest must share a bit with the other's
    // category. Enemy 207 & land 2 is non-zero, but land 1 & enemy 32 is 0, so that pair stays
    // silent.
    int contactTest;
    // Collision needs the same two-way match. Item 14 & land 2 and land 184 & item 16 are both
    // non-zero, so an item rests on land; -1 has all bits set and leaves the choice to the other
    // body.
    int collision;
    bool dynamic;
};

// Categories are copied when the callback runs, so changing a body's mask later does not alter the
// log. The node pointers serve for identity checks and own nothing.
struct Recorded {
    PhysicsContact::EventCode code;
    int categoryA;
    int categoryB;
    Node* nodeA;
    Node* nodeB;
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->resetForTests();
        scene = Scene::createWithPhysics();
        world = scene->getPhysicsWorld();
        // With no gravity, an unscripted box moves only when a collision pushes it.
        world->setGravity(Vec2(0.f, 0.f));
        Director::getInstance()->runWithScene(scene);
        layer = Node::create();
        scene->addChild(layer);
        listener = EventListenerPhysicsContact::create();
        // The event is logged first, so a script that returns false still leaves a record. Without
        // a script the answer is true and the masks alone decide.
        listener->onContactBegin = [this](PhysicsContact& c) {
            record(c);
            return onBegin ? onBegin(c) : true;
        };
        listener->onContactPreSolve = [this](PhysicsContact& c, PhysicsContactPreSolve& s) {
            record(c);
            return onPreSolve ? onPreSolve(c, s) : true;
        };
        listener->onContactSeparate = [this](PhysicsContact& c) {
            record(c);
            if (onSeparate) onSeparate(c);
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }

    // The listener's lambdas capture `this`, so the Director is reset while the fixture still
    // exists.
    void TearDown() override { Director::getInstance()->resetForTests(); }

    void record(const PhysicsContact& c)
    {
        events.push_back({c.getEventCode(), c.getBodyA()->getCategoryBitmask(), c.getBodyB()->getCategoryBitmask(),
                          c.getNodeA(), c.getNodeB()});
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kDt);
    }

    /// A node of the given size at `position` in `parent`, carrying a box body with that kind's masks.
    Node* addBox(const BodyKind& kind, const Vec2& position, const Size& size = Size(40.f, 40.f),
                 Node* parent = nullptr)
    {
        Node* node = Node::create();
        node->setContentSize(size);
        PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
        body->getFirstShape()->setDensity(100.f);
        body->setDynamic(kind.dynamic);
        body->setGravityEnable(false);
        // Without rotation a pushed box stays axis-aligned, so its shift shows up in its position
        // alone.
        body->setRotationEnable(false);
        body->setCategoryBitmask(kind.category);
        body->setContactTestBitmask(kind.contactTest);
        body->setCollisionBitmask(kind.collision);
        // Kind and masks are set before the body joins the node and the node joins the scene, so
        // the first step already sees them.
        node->setPhysicsBody(body);
        node->setPosition(position);
        (parent ? parent : layer)->addChild(node);
        return node;
    }

    int count(PhysicsContact::EventCode code) const
    {
        int n = 0;
        for (const Recorded& r : events) n += r.code == code ? 1 : 0;
        return n;
    }

    /// Events about the pair of these two nodes, in either order.
    int countFor(PhysicsContact::EventCode code, const Node* a, const Node* b) const
    {
        int n = 0;
        for (const Recorded& r : events)
            n += (r.code == code && ((r.nodeA == a && r.nodeB == b) || (r.nodeA == b && r.nodeB == a))) ? 1 : 0;
        return n;
    }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    Node* layer = nullptr;
    EventListenerPhysicsContact* listener = nullptr;
    std::vector<Recorded> events;
    std::function<bool(PhysicsContact&)> onBegin;
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onPreSolve;
    std::function<void(PhysicsContact&)> onSeparate;
};

} // namespace physics_test
