#pragma once

struct cpArbiter;

namespace engine {

/// What the step did to a contact, for post-solve listeners. Valid only during the callback.
class PhysicsContactPostSolve {
public:
    float getRestitution() const;
    float getFriction() const;

private:
    friend class PhysicsWorld;
    explicit PhysicsContactPostSolve(const cpArbiter* arbiter) : _arbiter(arbiter) {}

    const cpArbiter* _arbiter;
};

} // namespace engine
