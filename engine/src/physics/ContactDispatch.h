#pragma once

namespace engine {

class PhysicsContact;
class PhysicsContactPreSolve;
class PhysicsContactPostSolve;

/// What one physics contact event carries from the world to its listeners (the user data of the
/// custom event). Listeners AND their answers into `result`.
struct ContactDispatch {
    PhysicsContact* contact = nullptr;
    PhysicsContactPreSolve* preSolve = nullptr;
    const PhysicsContactPostSolve* postSolve = nullptr;
    bool result = true;
};

namespace physics {

// What the physics-contact listeners that exist now ask for; the world skips the rest.
/// Any listener with any callback.
bool anyContactListener();
bool anyPreSolveListener();
bool anyPostSolveListener();

} // namespace physics

} // namespace engine
