// The frame side of PhysicsWorld: the reference node, the per-step transform cache and gravity.

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "PhysicsMath.h"

namespace engine {

using physics::applyVector;
using physics::isIdentity;
using physics::kTag;

namespace {

bool invertible(const AffineTransform& t)
{
    const float det = t.determinant();
    return std::isfinite(det) && det != 0.f && std::isfinite(t.tx) && std::isfinite(t.ty);
}

} // namespace

AffineTransform PhysicsWorld::getFrameToSceneTransform() const
{
    if (_frameFixed) return _frameToScene;
    return _reference ? _reference->getNodeToWorldTransform() : AffineTransform::identity();
}

AffineTransform PhysicsWorld::sceneToFrame() const
{
    if (_frameFixed) return _sceneToFrame;
    return _reference ? _reference->getWorldToNodeTransform() : AffineTransform::identity();
}

void PhysicsWorld::setReferenceNode(Node* node)
{
    if (node == _reference) return;
    if (isLocked()) {
        ENGINE_LOGE(kTag, "setReferenceNode: called from inside a physics callback; ignored");
        return;
    }
    if (node && !invertible(node->getNodeToWorldTransform())) {
        ENGINE_LOGE(kTag, "setReferenceNode: the node's transform cannot be inverted; frame unchanged");
        return;
    }
    // Velocities survive the change in scene terms; places come from the nodes again.
    const AffineTransform oldToScene = getFrameToSceneTransform();
    std::vector<cpVect> sceneVelocities;
    sceneVelocities.reserve(_bodies.size());
    for (PhysicsBody* body : _bodies) sceneVelocities.push_back(applyVector(oldToScene, cpBodyGetVelocity(body->_cpBody)));
    if (node) node->retain();
    if (_reference) _reference->release();
    _reference = node;
    const AffineTransform toFrame = sceneToFrame();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody* body = _bodies.at(i);
        cpBodySetVelocity(body->_cpBody, applyVector(toFrame, sceneVelocities[i]));
        body->syncFromNode(true, 0.0);
    }
    applyGravityToSpace();
}

void PhysicsWorld::beginFrameCache()
{
    _frameFixed = false;
    AffineTransform toScene = getFrameToSceneTransform();
    if (!invertible(toScene)) {
        // A reference node squashed to nothing: keep the last usable frame rather than dividing by 0.
        ENGINE_LOGE(kTag, "the reference node's transform cannot be inverted; the last frame is kept");
        toScene = _frameToScene;
    }
    _frameToScene = toScene;
    _sceneToFrame = isIdentity(toScene) ? toScene : toScene.inverse();
    _frameFixed = true;
    _parentToFrame.clear();
    _cacheActive = true;
    applyGravityToSpace();
}

void PhysicsWorld::endFrameCache()
{
    _cacheActive = false;
    _parentToFrame.clear();
    _frameFixed = false;
}

AffineTransform PhysicsWorld::parentToFrame(const Node* parent)
{
    if (parent == _reference) return AffineTransform::identity();
    // Above the root is the scene's space.
    if (!parent) return sceneToFrame();
    if (_cacheActive) {
        auto found = _parentToFrame.find(parent);
        if (found != _parentToFrame.end()) return found->second;
    }
    const AffineTransform t = parentToFrame(parent->getParent()).concat(parent->getNodeToParentTransform());
    if (_cacheActive) _parentToFrame.emplace(parent, t);
    return t;
}

void PhysicsWorld::applyGravityToSpace()
{
    cpSpaceSetGravity(_space, applyVector(sceneToFrame(), physics::toCp(_gravity)));
}

} // namespace engine
