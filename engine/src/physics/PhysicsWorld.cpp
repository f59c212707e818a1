#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Node.h"
#include "PhysicsMath.h"
#include "PhysicsWorldCallbacks.h"

namespace engine {

using physics::isFinite;
using physics::kTag;
using physics::toCp;

namespace {

/// Rounds of deferred changes applied after a step; each round's separate callbacks may ask for more.
constexpr int kMaxFlushRounds = 16;

} // namespace

PhysicsWorld* PhysicsWorld::construct(Scene* scene) { return new PhysicsWorld(scene); }

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene)
{
    _space = cpSpaceNew();
    cpSpaceSetUserData(_space, this);
    cpSpaceSetGravity(_space, toCp(_gravity));
    _handler = PhysicsWorldCallbacks::install(_space);
}

PhysicsWorld::~PhysicsWorld()
{
    // Nobody hears contacts of a world being torn down; bodies just leave it.
    _destroying = true;
    while (!_bodies.empty()) removeBodyNow(_bodies.back());
    for (PhysicsBody* body : _deferred) {
        body->_pending = false;
        body->_leftDuringStep = false;
        body->_world = nullptr;
    }
    _deferred.clear();
    for (PhysicsContact* contact : _contacts) delete contact;
    _contacts.clear();
    cpSpaceFree(_space);
    releaseKeptAlive();
    if (_reference) _reference->release();
}

void PhysicsWorld::setGravity(const Vec2& gravity)
{
    if (!isFinite(gravity)) {
        ENGINE_LOGE(kTag, "setGravity: rejected (%f, %f)", gravity.x, gravity.y);
        return;
    }
    _gravity = gravity;
    applyGravityToSpace();
}

void PhysicsWorld::setSpeed(float speed)
{
    if (!isFinite(speed) || speed < 0.f) {
        ENGINE_LOGE(kTag, "setSpeed: rejected %f", speed);
        return;
    }
    _speed = speed;
}

void PhysicsWorld::update(float dt)
{
    if (!isFinite(dt) || dt < 0.f) {
        ENGINE_LOGE(kTag, "update: rejected frame time %f", dt);
        return;
    }
    if (isLocked()) {
        ENGINE_LOGE(kTag, "update: called from inside a physics callback; ignored");
        return;
    }
    if (_speed == 0.f || dt == 0.f) return;
    const double scaled = static_cast<double>(dt) * _speed;
    if (!std::isfinite(scaled)) {
        ENGINE_LOGE(kTag, "update: frame time %f x speed %f is not finite; no step", dt, _speed);
        return;
    }
    step(scaled);
}

void PhysicsWorld::step(double dt)
{
    beginFrameCache();
    selectCallbacks();
    for (PhysicsBody* body : _bodies) {
        body->syncFromNode(false, dt);
        body->recordBeforeStep();
    }
    ++_lockDepth;
    cpSpaceStep(_space, dt);
    // A body that left during the step keeps its node where the callback put it.
    for (PhysicsBody* body : _bodies)
        if (!body->_leftDuringStep) body->syncToNode();
    --_lockDepth;
    endFrameCache();
    flushDeferred();
    releaseKeptAlive();
}

void PhysicsWorld::addBodyNow(PhysicsBody* body)
{
    if (!body->_dynamic) {
        cpBodySetVelocity(body->_cpBody, cpvzero);
        cpBodySetAngularVelocity(body->_cpBody, 0.0);
    } else {
        // Outside the space a body keeps its velocity in scene terms.
        cpBodySetVelocity(body->_cpBody, physics::applyVector(sceneToFrame(), cpBodyGetVelocity(body->_cpBody)));
    }
    body->syncFromNode(true, 0.0);
    cpSpaceAddBody(_space, body->_cpBody);
    body->_inSpace = true;
    _bodies.pushBack(body);
    addMissingShapes(body);
}

void PhysicsWorld::addMissingShapes(PhysicsBody* body)
{
    for (PhysicsShape* shape : body->_shapes)
        for (cpShape* cp : shape->chipmunkShapes())
            if (!cpShapeGetSpace(cp)) cpSpaceAddShape(_space, cp);
}

void PhysicsWorld::removeBodyNow(PhysicsBody* body)
{
    // Erasing may drop the last reference while the body's own code is still on the stack.
    body->retain();
    // Removing shapes fires separate for their contacts; what listeners change meanwhile waits.
    ++_lockDepth;
    for (PhysicsShape* shape : body->_shapes)
        for (cpShape* cp : shape->chipmunkShapes())
            if (cpShapeGetSpace(cp) == _space) cpSpaceRemoveShape(_space, cp);
    cpSpaceRemoveBody(_space, body->_cpBody);
    --_lockDepth;
    body->leaveFrame(getFrameToSceneTransform());
    body->_inSpace = false;
    if (!body->_pending) body->_world = nullptr;
    _bodies.eraseObject(body);
    body->autorelease();
    if (!isLocked() && !_destroying) flushDeferred();
}

void PhysicsWorld::deferMembership(PhysicsBody* body)
{
    if (body->_pending) return;
    body->_pending = true;
    _deferred.pushBack(body);
    if (body->_node) keepAlive(body->_node);
}

void PhysicsWorld::flushDeferred()
{
    for (int round = 0; round < kMaxFlushRounds && !_deferred.empty(); ++round) {
        Vector<PhysicsBody*> batch;
        batch.swap(_deferred);
        for (PhysicsBody* body : batch) {
            body->_pending = false;
            body->_leftDuringStep = false;
        }
        for (PhysicsBody* body : batch) body->applyMembership();
    }
    if (!_deferred.empty())
        ENGINE_LOGW(kTag, "%zu body changes still pending after %d rounds; they wait for the next step",
                    _deferred.size(), kMaxFlushRounds);
}

void PhysicsWorld::keepAlive(Ref* object)
{
    object->retain();
    _keptAlive.push_back(object);
}

void PhysicsWorld::releaseKeptAlive()
{
    // Releasing may destroy nodes, whose bodies then leave the world and may keep more objects alive.
    while (!_keptAlive.empty()) {
        std::vector<Ref*> objects;
        objects.swap(_keptAlive);
        for (Ref* object : objects) object->release();
    }
}

} // namespace engine
