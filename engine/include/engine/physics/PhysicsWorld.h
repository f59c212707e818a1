#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

struct cpArbiter;
struct cpCollisionHandler;
struct cpSpace;

namespace engine {

class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsContactPostSolve;
class PhysicsContactPreSolve;
class Ref;
class Scene;

/// The simulation owned by a physics scene (Chipmunk space). Created by Scene::initWithPhysics,
/// destroyed with it; it retains the bodies it simulates.
///
/// One frame (update): one step of dt x speed; speed 0 means no step and no contacts. Before the step
/// every body takes its node's transform when the node or an ancestor changed; after it dynamic
/// bodies move their nodes. Contacts go to the physics-contact listeners whose nodes run in this
/// scene. Bodies added, removed, enabled or disabled during the step are applied when it ends, and the
/// nodes and bodies touched by a callback stay alive until then.
///
/// Simulation frame: the space is simulated in the coordinate space of the reference node (see
/// setReferenceNode), or in scene coordinates when there is none. Whatever the frame, everything the
/// physics API takes or reports is in scene coordinates: body positions, rotations and velocities,
/// gravity, shape world points and point queries, contact points and normals.
class PhysicsWorld {
public:
    static PhysicsWorld* construct(Scene* scene);
    virtual ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One frame: one step of dt x speed (speed 0: no step, no contacts). Called by the director
    /// after schedules and actions.
    void update(float dt);

    /// Pixels per second squared; default (0, -98).
    void setGravity(const Vec2& gravity);
    const Vec2& getGravity() const { return _gravity; }
    /// Time scale of the simulation; 0 stops it (the game's pause). Negative values are rejected.
    void setSpeed(float speed);
    float getSpeed() const { return _speed; }

    /// Makes `node`'s own coordinate space the frame the space is simulated in; null (the default)
    /// simulates in scene coordinates. The play screen gives its world layer: the camera scrolls by
    /// moving that layer, and in its space a scroll moves no body, so resting bodies stay exactly
    /// where they are, nothing is pushed by the scroll and no body is teleported each step.
    ///  - Bodies whose node is under `node` (at any depth, also riding a moving land or after a
    ///    reparent) are simulated in its space.
    ///  - Bodies whose node is not under it (a wall that stands in the scene and does not scroll) are
    ///    carried along: each step they take their node's place in the frame anew; only their node's
    ///    own moves give them a velocity.
    ///  - The node is retained until another one is given or the world ends. Call it before or after
    ///    the bodies enter; bodies already simulated are moved into the new frame (velocities kept in
    ///    scene terms). Not allowed from inside a contact callback (logged, ignored).
    ///  - Meant for a node that only translates in the scene (a uniform scale or a rotation also work;
    ///    velocity limits then count in the frame's pixels). A node whose transform cannot be inverted
    ///    is not taken (logged).
    void setReferenceNode(Node* node);
    Node* getReferenceNode() const { return _reference; }
    /// From the simulation frame to scene coordinates: the reference node's transform now (as it
    /// was when the current step started, during a step); identity without a reference node.
    AffineTransform getFrameToSceneTransform() const;

    Scene* getScene() const { return _scene; }
    /// Bodies in the simulation now.
    const Vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    /// True while a step or its contact callbacks run.
    bool isLocked() const { return _lockDepth > 0; }

protected:
    explicit PhysicsWorld(Scene* scene);
    Scene* _scene;

private:
    friend class PhysicsBody;
    /// Chipmunk's C callbacks, defined next to the contact handling.
    friend struct PhysicsWorldCallbacks;

    void step(double dt);

    // Frame handling (PhysicsWorldFrame.cpp).
    /// Fixes the frame transforms and the per-step transform cache for the step about to run.
    void beginFrameCache();
    void endFrameCache();
    /// Frame transform of `parent`'s space (the space a body's node is positioned in). Each node's
    /// transform is computed once per step and cached until a callback could have moved a node.
    AffineTransform parentToFrame(const Node* parent);
    AffineTransform sceneToFrame() const;
    /// Chipmunk gravity: the scene gravity in the frame.
    void applyGravityToSpace();
    /// Which of Chipmunk's per-contact callbacks are needed this step: those a listener asks for.
    void selectCallbacks();
    // Membership, called by PhysicsBody.
    void addBodyNow(PhysicsBody* body);
    void removeBodyNow(PhysicsBody* body);
    /// Shapes added to a body already in the space.
    void addMissingShapes(PhysicsBody* body);
    /// Queues a membership change until the step ends; keeps the body and its node alive until then.
    void deferMembership(PhysicsBody* body);
    void flushDeferred();
    /// Keeps `object` alive until the current step has ended.
    void keepAlive(Ref* object);
    void releaseKeptAlive();

    // Contact handling (PhysicsWorldContacts.cpp).
    bool onBegin(cpArbiter* arbiter);
    bool onPreSolve(cpArbiter* arbiter);
    void onPostSolve(cpArbiter* arbiter);
    void onSeparate(cpArbiter* arbiter);
    /// Decides a contact whose begin has not been decided; false: ignore the collision until separation.
    bool decideBegin(PhysicsContact* contact, cpArbiter* arbiter);
    /// Sends one contact event to the listeners; returns their ANDed answer.
    bool dispatch(PhysicsContact& contact, PhysicsContactPreSolve* preSolve, const PhysicsContactPostSolve* postSolve);
    /// Whether listeners may hear about this pair right now.
    bool mayReport(const PhysicsContact& contact) const;
    void holdPair(const PhysicsContact& contact);
    /// Every contact leaving the Deferred state goes through here (the pre-solve callback stays on
    /// while any contact waits for its begin decision).
    void leaveDeferred(PhysicsContact* contact);

    cpSpace* _space = nullptr;
    Vec2 _gravity{0.f, -98.f};
    float _speed = 1.f;
    int _lockDepth = 0;
    bool _destroying = false;
    Vector<PhysicsBody*> _bodies;
    Vector<PhysicsBody*> _deferred;
    std::vector<Ref*> _keptAlive;
    std::unordered_set<PhysicsContact*> _contacts;
    int _deferredContacts = 0;

    /// The space's one wildcard handler; its pre- and post-solve entries change per step.
    cpCollisionHandler* _handler = nullptr;

    Node* _reference = nullptr;
    // Frame transforms fixed for the current step.
    bool _frameFixed = false;
    AffineTransform _frameToScene;
    AffineTransform _sceneToFrame;
    bool _cacheActive = false;
    std::unordered_map<const Node*, AffineTransform> _parentToFrame;
};

} // namespace engine
