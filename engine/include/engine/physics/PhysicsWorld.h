#pragma once

#include <unordered_set>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

struct cpArbiter;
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
/// every body takes its node's world transform when the node or an ancestor changed; after it dynamic
/// bodies move their nodes. Contacts go to the physics-contact listeners whose nodes run in this
/// scene. Bodies added, removed, enabled or disabled during the step are applied when it ends, and the
/// nodes and bodies touched by a callback stay alive until then.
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

    cpSpace* _space = nullptr;
    Vec2 _gravity{0.f, -98.f};
    float _speed = 1.f;
    int _lockDepth = 0;
    bool _destroying = false;
    Vector<PhysicsBody*> _bodies;
    Vector<PhysicsBody*> _deferred;
    std::vector<Ref*> _keptAlive;
    std::unordered_set<PhysicsContact*> _contacts;
};

} // namespace engine
