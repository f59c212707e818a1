/*
 * Ties a scene node to a Chipmunk body and carries movement both ways. Before a step,
 * syncFromNode() places the body where the node is and recordBeforeStep() notes that state; after
 * it, syncToNode() writes a dynamic body's movement back, while a kinematic body just follows its
 * node. Changes that decide whether the body is simulated go through updateMembership(), which
 * acts at once or defers while the world is locked. The body lives in the world's frame, and the
 * public getters and setters convert to and from scene coordinates.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <limits>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "PhysicsMath.h"

namespace engine {

using physics::applyPoint;
using physics::applyVector;
using physics::isFinite;
using physics::isIdentity;
using physics::isTranslation;
using physics::kTag;
using physics::toCp;
using physics::toVec2;

namespace {

constexpr double kRadToDeg = 180.0 / M_PI;

// Scales the velocity down and keeps its direction: (6, 8) has speed 10, so a limit of 5 halves it
// to (3, 4). An infinite limit means none. The division can't meet a zero speed, because speed
// must first exceed a limit above 0.
void clampVelocity(cpBody* body, float limit)
{
    if (!(limit < std::numeric_limits<float>::infinity())) return;
    const cpVect v = cpBodyGetVelocity(body);
    const double speed = cpvlength(v);
    if (speed > limit) cpBodySetVelocity(body, limit > 0.f ? cpvmult(v, limit / speed) : cpvzero);
}

PhysicsBody* ownerOf(cpBody* body) { return static_cast<PhysicsBody*>(cpBodyGetUserData(body)); }

void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt)
{
    PhysicsBody* self = ownerOf(body);
    // With gravity off, only the gravity is replaced by zero; damping still slows the body.
    cpBodyUpdateVelocity(body, self->isGravityEnabled() ? gravity : cpvzero, damping, dt);
    // A followed (kinematic) body's velocity is its node's move, which the solver needs to carry and
    // push what touches it; a limit there would let it sink into what stands on it.
    if (cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC) clampVelocity(body, self->getVelocityLimit());
}

void updatePosition(cpBody* body, cpFloat dt)
{
    // Contact impulses of the last step land in the velocity after the velocity update, so the limit
    // is applied again before the body moves: a limit of 0 then really holds it.
    clampVelocity(body, ownerOf(body)->getVelocityLimit());
    cpBodyUpdatePosition(body, dt);
}

// Kinematic bodies go exactly where their node is (set before each step) and keep the velocity of
// that move only for the solver; Chipmunk must not integrate them a second time.
void followNode(cpBody*, cpFloat) {}

// Gives null for a null node, for a node outside a scene and for a scene without a physics world.
PhysicsWorld* worldOf(const Node* node)
{
    Scene* scene = node ? node->getScene() : nullptr;
    return scene ? scene->getPhysicsWorld() : nullptr;
}

/// Splits a node-to-scene transform into rotation (radians, counter-clockwise) and signed scales.
/// A mirror goes into the x scale, so a node flipped with a negative x scale keeps angle 0.
void decompose(const AffineTransform& t, double& angle, double& scaleX, double& scaleY)
{
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    const double len = std::hypot(t.a, t.b);
    // The x axis has collapsed, so it has no direction to measure; returning here also avoids
    // dividing by a zero scaleX below.
    if (len == 0.0) {
        angle = 0.0;
        scaleX = 0.0;
        scaleY = std::hypot(t.c, t.d);
        return;
    }
    // A negative determinant means a mirror. For a = -1, b = 0, d = 1 the determinant is -1, which
    // gives scaleX -1, angle 0 and scaleY 1. A flip in y (a = 1, d = -1) comes out as an x flip
    // turned by half a circle.
    if (det < 0.0) {
        scaleX = -len;
        angle = std::atan2(-t.b, -t.a);
    } else {
        scaleX = len;
        angle = std::atan2(t.b, t.a);
    }
    scaleY = det / scaleX;
}

/// Rotation of a transform in radians, counter-clockwise (0 for a mirror-free translation).
double angleOf(const AffineTransform& t)
{
    double angle = 0.0, scaleX = 1.0, scaleY = 1.0;
    decompose(t, angle, scaleX, scaleY);
    return angle;
}

} // namespace

PhysicsBody::PhysicsBody() : _velocityLimit(std::numeric_limits<float>::infinity())
{
    // The mass of 1 only makes the body valid until updateMass() sets the real values; an infinite
    // moment means it can't turn.
    _cpBody = cpBodyNew(1.0, INFINITY);
    cpBodySetUserData(_cpBody, this);
    cpBodySetVelocityUpdateFunc(_cpBody, updateVelocity);
    cpBodySetPositionUpdateFunc(_cpBody, updatePosition);
}

PhysicsBody::~PhysicsBody()
{
    ENGINE_ASSERT(!_inSpace && !_pending, "a body was destroyed while its world still held it");
    // A shape retained elsewhere can outlive this body, so its back pointer is cleared first and
    // addShape() can accept it on another body.
    for (PhysicsShape* shape : _shapes) shape->_body = nullptr;
    _shapes.clear();
    cpBodyFree(_cpBody);
}

PhysicsBody* PhysicsBody::create()
{
    auto* body = new PhysicsBody();
    // With no shapes yet, this gives a mass of 1 and an infinite moment.
    body->updateMass();
    body->autorelease();
    return body;
}

namespace {

PhysicsBody* bodyWith(PhysicsShape* shape)
{
    // A shape factory that returns null makes the whole create call return null instead of a body
    // without shapes.
    if (!shape) return nullptr;
    PhysicsBody* body = PhysicsBody::create();
    body->addShape(shape);
    return body;
}

} // namespace

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset)
{
    return bodyWith(PhysicsShape::createCircle(radius, material, offset));
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset)
{
    return bodyWith(PhysicsShape::createBox(size, material, offset));
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset)
{
    return bodyWith(PhysicsShape::createEdgeBox(size, material, border, offset));
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                            float border)
{
    return bodyWith(PhysicsShape::createEdgePolygon(points, count, material, border));
}

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape)
{
    if (!shape) return nullptr;
    // A shape belongs to one body at a time; a refused shape is left untouched and the caller gets
    // null.
    if (shape->_body) {
        ENGINE_LOGE(kTag, "addShape: the shape already belongs to a body (tag %d)", shape->_body->_tag);
        return nullptr;
    }
    _shapes.pushBack(shape);
    shape->attachTo(this);
    updateMass();
    // A body already in its space must have the new shape added there too, at once or after the
    // step if the world is locked.
    if (_inSpace) updateMembership();
    return shape;
}

void PhysicsBody::setDynamic(bool dynamic)
{
    if (dynamic == _dynamic) return;
    _dynamic = dynamic;
    _typeDirty = true;
    // Chipmunk doesn't allow a type change during a step. _typeDirty stays set, and
    // applyMembership() makes the change when the world works off its queue.
    if (_inSpace && _world && _world->isLocked()) {
        _world->deferMembership(this);
        return;
    }
    applyType();
}

void PhysicsBody::applyType()
{
    _typeDirty = false;
    if (_dynamic) {
        cpBodySetType(_cpBody, CP_BODY_TYPE_DYNAMIC);
        cpBodySetPositionUpdateFunc(_cpBody, updatePosition);
        // The velocity a followed node's last move gave it is not the body's own: start at rest.
        cpBodySetVelocity(_cpBody, cpvzero);
        cpBodySetAngularVelocity(_cpBody, 0.0);
        // Must follow cpBodySetType(): updateMass() writes to Chipmunk only when the body is
        // dynamic there, and the change of type discards the earlier mass and moment.
        updateMass();
    } else {
        cpBodySetType(_cpBody, CP_BODY_TYPE_KINEMATIC);
        cpBodySetPositionUpdateFunc(_cpBody, followNode);
    }
}

void PhysicsBody::setMass(float mass)
{
    if (!isFinite(mass) || mass <= 0.f) {
        ENGINE_LOGE(kTag, "setMass: rejected %f (tag %d)", mass, _tag);
        return;
    }
    // From now on the shapes no longer decide the total mass, only how it is shared out for the
    // moment.
    _massOverridden = true;
    _mass = mass;
    updateMass();
}

float PhysicsBody::getMass() const { return _effectiveMass; }

float PhysicsBody::getMoment() const
{
    return _dynamic ? static_cast<float>(cpBodyGetMoment(_cpBody)) : std::numeric_limits<float>::infinity();
}

// Mass is the sum of density times area, or the value from setMass(), or 1 if the sum is zero or
// not finite. The moment adds up each shape's part by its share: parts of 3 and 1 with a set mass
// of 8 count as 6 and 2. If all densities are 0, the shapes share equally.
void PhysicsBody::updateMass()
{
    double total = 0.0;
    for (PhysicsShape* shape : _shapes) total += static_cast<double>(shape->getDensity()) * shape->getArea();
    const double mass = _massOverridden ? _mass : (total > 0.0 && std::isfinite(total) ? total : 1.0);
    _effectiveMass = static_cast<float>(mass);
    double moment = INFINITY;
    if (_rotationEnabled && !_shapes.empty()) {
        moment = 0.0;
        for (PhysicsShape* shape : _shapes) {
            const double part = static_cast<double>(shape->getDensity()) * shape->getArea();
            const double share = total > 0.0 ? part / total : 1.0 / static_cast<double>(_shapes.size());
            moment += shape->momentFor(mass * share);
        }
        // The negated test also catches NaN. An unusable moment becomes infinite, so the body
        // keeps moving but doesn't turn.
        if (!(moment > 0.0) || !std::isfinite(moment)) moment = INFINITY;
    }
    // The effective mass is already stored, so getMass() is right for a kinematic body too, but
    // Chipmunk accepts mass only on a dynamic one. Both checks are needed because a deferred
    // setDynamic() leaves the two types different for a while.
    if (!_dynamic || cpBodyGetType(_cpBody) != CP_BODY_TYPE_DYNAMIC) return;
    cpBodySetMass(_cpBody, mass);
    cpBodySetMoment(_cpBody, moment);
}

void PhysicsBody::setRotationEnable(bool enable)
{
    _rotationEnabled = enable;
    // An infinite moment stops new impulses from turning the body but not a spin it already has,
    // so that is cleared here.
    if (!enable) cpBodySetAngularVelocity(_cpBody, 0.0);
    updateMass();
}

void PhysicsBody::setGravityEnable(bool enable) { _gravityEnabled = enable; }

void PhysicsBody::setVelocity(const Vec2& velocity)
{
    if (!isFinite(velocity)) {
        ENGINE_LOGE(kTag, "setVelocity: rejected (%f, %f) (tag %d)", velocity.x, velocity.y, _tag);
        return;
    }
    cpVect v = toCp(velocity);
    if (PhysicsWorld* world = getWorld()) {
        const AffineTransform toScene = world->getFrameToSceneTransform();
        // A shift of the frame doesn't change a vector, so the inverse is worked out only when the
        // frame is turned or scaled.
        if (!isTranslation(toScene)) v = applyVector(toScene.inverse(), v);
    }
    cpBodySetVelocity(_cpBody, v);
}

Vec2 PhysicsBody::getVelocity() const
{
    const cpVect v = cpBodyGetVelocity(_cpBody);
    if (PhysicsWorld* world = getWorld()) {
        const AffineTransform toScene = world->getFrameToSceneTransform();
        if (!isTranslation(toScene)) return toVec2(applyVector(toScene, v));
    }
    return toVec2(v);
}

void PhysicsBody::setVelocityLimit(float limit)
{
    // Infinity passes this check and removes the limit; 0 passes too and holds the body still.
    if (std::isnan(limit) || limit < 0.f) {
        ENGINE_LOGE(kTag, "setVelocityLimit: rejected %f (tag %d)", limit, _tag);
        return;
    }
    _velocityLimit = limit;
}

void PhysicsBody::setEnabled(bool enabled)
{
    if (enabled == _enabled) return;
    _enabled = enabled;
    updateMembership();
}

void PhysicsBody::setCategoryBitmask(int bitmask)
{
    _categoryBitmask = bitmask;
    updateFilters();
}

void PhysicsBody::setContactTestBitmask(int bitmask)
{
    _contactTestBitmask = bitmask;
    updateFilters();
}

void PhysicsBody::setCollisionBitmask(int bitmask)
{
    _collisionBitmask = bitmask;
    updateFilters();
}

void PhysicsBody::updateFilters()
{
    for (PhysicsShape* shape : _shapes) shape->applyFilter();
}

Vec2 PhysicsBody::getPosition() const
{
    const cpVect p = cpBodyGetPosition(_cpBody);
    PhysicsWorld* world = getWorld();
    // Without a world the stored position is returned as it is, which relies on leaveFrame()
    // having turned it into scene coordinates.
    return toVec2(world ? applyPoint(world->getFrameToSceneTransform(), p) : p);
}

float PhysicsBody::getRotation() const
{
    double angle = cpBodyGetAngle(_cpBody);
    if (PhysicsWorld* world = getWorld()) {
        const AffineTransform toScene = world->getFrameToSceneTransform();
        if (!isTranslation(toScene)) angle += angleOf(toScene);
    }
    // Chipmunk counts radians counter-clockwise and nodes count degrees clockwise, hence the
    // minus: an angle of pi/2 gives -90.
    return static_cast<float>(-angle * kRadToDeg);
}

// Rewrites position, velocity and angle from the frame into scene coordinates, so that the getters
// still answer in scene terms once no world converts for them. For a pure shift only the position
// changes.
void PhysicsBody::leaveFrame(const AffineTransform& frameToScene)
{
    if (isIdentity(frameToScene)) return;
    cpBodySetPosition(_cpBody, applyPoint(frameToScene, cpBodyGetPosition(_cpBody)));
    if (isTranslation(frameToScene)) return;
    cpBodySetVelocity(_cpBody, applyVector(frameToScene, cpBodyGetVelocity(_cpBody)));
    cpBodySetAngle(_cpBody, cpBodyGetAngle(_cpBody) + angleOf(frameToScene));
}

void PhysicsBody::onAttach(Node* node)
{
    _node = node;
    if (!node) return;
    // syncFromNode() puts the body's centre at the node's anchor point, so the anchor has to be
    // the middle.
    node->setAnchorPoint(Vec2::anchorMiddle());
    _attachScaleX = node->getScaleX();
    _attachScaleY = node->getScaleY();
    // These values are divisors in syncFromNode(). The scale at attachment is the shapes'
    // reference: attached at 2 and later scaled to 3, a node gives its shapes a factor of 1.5.
    if (_attachScaleX == 0.f || !isFinite(_attachScaleX) || _attachScaleY == 0.f || !isFinite(_attachScaleY)) {
        ENGINE_LOGW(kTag, "body attached to a node of scale (%f, %f); shapes are sized as for scale 1",
                    _attachScaleX, _attachScaleY);
        _attachScaleX = 1.f;
        _attachScaleY = 1.f;
    }
    // Forces the next sync to place the body in full, without reading the jump as a velocity.
    _synced = false;
}

void PhysicsBody::onDetach()
{
    _nodeRunning = false;
    _node = nullptr;
    updateMembership();
}

void PhysicsBody::onNodeEnter()
{
    if (_nodeRunning) return;
    _nodeRunning = true;
    updateMembership();
}

void PhysicsBody::onNodeExit()
{
    if (!_nodeRunning) return;
    _nodeRunning = false;
    updateMembership();
}

void PhysicsBody::updateMembership()
{
    // A body holds its world only while it is in its space or has a change queued there.
    if (!_world) {
        if (!wantsSimulation()) return;
        _world = worldOf(_node);
        if (!_world) return;
    }
    if (_world->isLocked()) {
        if (_inSpace && !wantsSimulation()) _leftDuringStep = true;
        // Chipmunk can't add or remove bodies while it steps, so the world is left to call back
        // for the change later.
        _world->deferMembership(this);
        return;
    }
    applyMembership();
}

void PhysicsBody::applyMembership()
{
    PhysicsWorld* world = _world;
    if (!world) return;
    // A type change held back by a locked world is made first, so the body enters or stays in the
    // space with the right type.
    if (_typeDirty) applyType();
    if (wantsSimulation()) {
        if (!_inSpace) world->addBodyNow(this);
        else world->addMissingShapes(this);
    } else if (_inSpace) {
        world->removeBodyNow(this);
    } else if (!_pending) {
        // With no place in the space and nothing queued, the world pointer is dropped, so a later
        // updateMembership() looks the world up afresh from the node.
        _world = nullptr;
    }
}

void PhysicsBody::applyShapeScale(float scaleX, float scaleY)
{
    _shapeScaleX = scaleX;
    _shapeScaleY = scaleY;
    for (PhysicsShape* shape : _shapes) shape->applyScale(scaleX, scaleY);
}

void PhysicsBody::syncFromNode(bool teleport, double dt)
{
    if (!_node || !_world) return;
    Node* parent = _node->getParent();
    const AffineTransform& local = _node->getNodeToParentTransform();
    const AffineTransform parentInFrame = _world->parentToFrame(parent);
    const AffineTransform inFrame = parentInFrame.concat(local);
    // Noted before any early return, because syncToNode() compares against it to see whether the
    // node was moved during the step.
    _nodeVersionBeforeStep = _node->getTransformVersion();
    // An unmoved node leaves the body's position alone, so a dynamic body keeps its exact
    // simulated state instead of one rounded through the node's floats.
    if (!teleport && _synced && inFrame == _lastInFrame) {
        if (!_dynamic) {
            // Setting a velocity wakes the body in Chipmunk: only when there is one to clear.
            const cpVect v = cpBodyGetVelocity(_cpBody);
            if (v.x != 0.0 || v.y != 0.0 || cpBodyGetAngularVelocity(_cpBody) != 0.0) {
                cpBodySetVelocity(_cpBody, cpvzero);
                cpBodySetAngularVelocity(_cpBody, 0.0);
            }
        }
        return;
    }
    const Vec2 anchor = _node->getAnchorPointInPoints();
    const Vec2 centre = inFrame.apply(anchor);
    double angle = 0.0, scaleX = 1.0, scaleY = 1.0;
    decompose(inFrame, angle, scaleX, scaleY);
    // Everything is checked before the body is touched, and _lastInFrame stays old on failure, so
    // the next sync tries again.
    if (!isFinite(centre) || !std::isfinite(angle) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        ENGINE_LOGE(kTag, "node of body (tag %d) has a non-finite transform; the body stays where it was", _tag);
        return;
    }
    const float kx = static_cast<float>(scaleX / _attachScaleX);
    const float ky = static_cast<float>(scaleY / _attachScaleY);
    if (!isFinite(kx) || !isFinite(ky)) {
        ENGINE_LOGE(kTag, "node of body (tag %d) has a non-finite scale; the body keeps its shapes", _tag);
        return;
    }
    const Vec2 anchorInParent = local.apply(anchor);
    if (!teleport && !_dynamic && _synced && dt > 0.0) {
        // Only the node's own move counts as velocity: when an ancestor moves (a land carrying it, or
        // the camera moving a layer that is not the frame), everything in it moves together and
        // nothing should be pushed.
        const Vec2 move = parentInFrame.applyVector(anchorInParent - _lastAnchorInParent);
        // A move of 2 units with dt 1/60 gives 120 units per second. A teleport or a first sync
        // sets no velocity, and a turning node passes on its angle but no spin.
        cpBodySetVelocity(_cpBody, cpvmult(toCp(move), 1.0 / dt));
        cpBodySetAngularVelocity(_cpBody, 0.0);
    }
    cpBodySetPosition(_cpBody, toCp(centre));
    cpBodySetAngle(_cpBody, angle);
    if (kx != _shapeScaleX || ky != _shapeScaleY) applyShapeScale(kx, ky);
    _lastInFrame = inFrame;
    _lastAnchorInParent = anchorInParent;
    _synced = true;
}

void PhysicsBody::syncToNode()
{
    if (!_node || !_dynamic || !_world) return;
    // Game code moved the node during the step (a callback): its placement wins; the next step takes it.
    if (_node->getTransformVersion() != _nodeVersionBeforeStep) return;
    const cpVect p = cpBodyGetPosition(_cpBody);
    const double angle = cpBodyGetAngle(_cpBody);
    // A body at rest doesn't write to its node, so the node's transform stays unchanged.
    if (p.x == _xBeforeStep && p.y == _yBeforeStep && angle == _angleBeforeStep) return;
    if (!isFinite(p) || !std::isfinite(angle)) {
        ENGINE_LOGE(kTag, "simulation gave body (tag %d) a non-finite position; node left in place", _tag);
        return;
    }
    const AffineTransform parentInFrame = _world->parentToFrame(_node->getParent());
    const bool direct = isIdentity(parentInFrame);
    const AffineTransform frameToParent = direct ? parentInFrame : parentInFrame.inverse();
    const Vec2 framePoint = toVec2(p);
    if (_node->isIgnoreAnchorPointForPosition()) {
        // The position is the lower-left corner, not the centre: move it by the body's displacement.
        const Vec2 moved = framePoint - toVec2(cpv(_xBeforeStep, _yBeforeStep));
        _node->setPosition(_node->getPosition() + frameToParent.applyVector(moved));
    } else {
        _node->setPosition(direct ? framePoint : frameToParent.apply(framePoint));
    }
    // Only the change of angle is applied, so full turns in the node's own rotation survive and
    // the parent's rotation needn't be removed: 0.1 rad more takes about 5.73 degrees off.
    if (_rotationEnabled && angle != _angleBeforeStep)
        _node->setRotation(_node->getRotation() - static_cast<float>((angle - _angleBeforeStep) * kRadToDeg));
    const AffineTransform& local = _node->getNodeToParentTransform();
    // Storing the result makes the next syncFromNode() see an unmoved node; otherwise it would
    // take this write for a move by game code and reset the body from it.
    _lastInFrame = parentInFrame.concat(local);
    _lastAnchorInParent = local.apply(_node->getAnchorPointInPoints());
}

// Has to run after syncFromNode() and before the step: syncToNode() measures movement from these
// values and would otherwise count the node's own move as simulated.
void PhysicsBody::recordBeforeStep()
{
    const cpVect p = cpBodyGetPosition(_cpBody);
    _xBeforeStep = p.x;
    _yBeforeStep = p.y;
    _angleBeforeStep = cpBodyGetAngle(_cpBody);
}

} // namespace engine
