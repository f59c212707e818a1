#pragma once

struct cpArbiter;

namespace engine {

/// Lets a pre-solve listener change how the current step resolves a contact. Valid only during the
/// callback that receives it.
class PhysicsContactPreSolve {
public:
    float getRestitution() const;
    float getFriction() const;
    /// Bounce of this pair from now on (0 = none).
    void setRestitution(float restitution);
    void setFriction(float friction);
    /// Skips the collision response for this step (same as returning false from the callback).
    void ignore() { _ignored = true; }
    bool isIgnored() const { return _ignored; }

private:
    friend class PhysicsWorld;
    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

    cpArbiter* _arbiter;
    bool _ignored = false;
};

} // namespace engine
