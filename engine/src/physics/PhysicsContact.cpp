/*
 * Turns Chipmunk's view of a touching pair into engine terms: bodies, nodes, and contact points
 * and a normal in scene coordinates. PhysicsWorld calls readPoints when a pair begins and again
 * before each pre-solve dispatch, so listeners read a copy in _data. The pre- and post-solve types
 * instead read the live arbiter, and pre-solve can also write to it.
 */
#include "engine/physics/PhysicsContact.h"

#include <chipmunk/chipmunk.h>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactPostSolve.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShape.h"
#include "PhysicsMath.h"

namespace engine {

PhysicsBody* PhysicsContact::getBodyA() const { return _shapeA ? _shapeA->getBody() : nullptr; }
PhysicsBody* PhysicsContact::getBodyB() const { return _shapeB ? _shapeB->getBody() : nullptr; }

Node* PhysicsContact::getNodeA() const
{
    PhysicsBody* body = getBodyA();
    return body ? body->getNode() : nullptr;
}

Node* PhysicsContact::getNodeB() const
{
    PhysicsBody* body = getBodyB();
    return body ? body->getNode() : nullptr;
}

void PhysicsContact::readPoints(const cpArbiter* arbiter, const AffineTransform& frameToScene)
{
    const bool identity = physics::isIdentity(frameToScene);
    const cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
    // With no points to read, _data keeps what it held before.
    if (set.count <= 0) return;
    const int count = set.count < PhysicsContactData::POINT_MAX ? set.count : PhysicsContactData::POINT_MAX;
    for (int i = 0; i < count; ++i) {
        // Chipmunk gives the deepest point on each surface; their middle is where the shapes meet.
        cpVect mid = cpvlerp(set.points[i].pointA, set.points[i].pointB, 0.5);
        if (!identity) mid = physics::applyPoint(frameToScene, mid);
        // A non-finite point ends the read before count and normal are touched.
        if (!physics::isFinite(mid)) return;
        _data.points[i] = physics::toVec2(mid);
    }
    // A single point is mirrored into the second slot, so both entries hold a real position even
    // when count is 1.
    if (count == 1) _data.points[1] = _data.points[0];
    _data.count = count;
    cpVect normal = set.normal;
    // A scaling frame changes the normal's length: (1, 0) under a scale of 2 becomes (2, 0), and
    // normalizing brings back (1, 0). A pure translation leaves directions alone.
    if (!identity && !physics::isTranslation(frameToScene)) normal = cpvnormalize(physics::applyVector(frameToScene, normal));
    if (physics::isFinite(normal)) _data.normal = physics::toVec2(normal);
}

float PhysicsContactPreSolve::getRestitution() const { return static_cast<float>(cpArbiterGetRestitution(_arbiter)); }
float PhysicsContactPreSolve::getFriction() const { return static_cast<float>(cpArbiterGetFriction(_arbiter)); }

// Chipmunk recomputes the pair's value from its two shapes on each step, so an override lasts for
// the current step and must be set again in the next pre-solve.
void PhysicsContactPreSolve::setRestitution(float restitution)
{
    if (!physics::isFinite(restitution)) {
        ENGINE_LOGE(physics::kTag, "contact setRestitution: rejected %f", restitution);
        return;
    }
    cpArbiterSetRestitution(_arbiter, restitution);
}

void PhysicsContactPreSolve::setFriction(float friction)
{
    if (!physics::isFinite(friction)) {
        ENGINE_LOGE(physics::kTag, "contact setFriction: rejected %f", friction);
        return;
    }
    cpArbiterSetFriction(_arbiter, friction);
}

float PhysicsContactPostSolve::getRestitution() const
{
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

float PhysicsContactPostSolve::getFriction() const { return static_cast<float>(cpArbiterGetFriction(_arbiter)); }

} // namespace engine
