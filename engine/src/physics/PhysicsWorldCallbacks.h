#pragma once

#include <chipmunk/chipmunk.h>

namespace engine {

/// Chipmunk's collision callbacks for a world's space; each forwards to the PhysicsWorld stored as the
/// space's user data. One wildcard handler covers every pair. Shape filters (category = category bits,
/// mask = collision | contact-test bits) only cull pairs that can neither collide nor report; the begin
/// callback decides the rest by the masks. Pre- and post-solve are installed only for the steps in
/// which a listener wants them (or a contact waits for its begin decision).
struct PhysicsWorldCallbacks {
    /// Returns the handler whose pre- and post-solve entries the world switches per step.
    static cpCollisionHandler* install(cpSpace* space);
    static void usePreSolve(cpCollisionHandler* handler, bool ours);
    static void usePostSolve(cpCollisionHandler* handler, bool ours);
    static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static cpBool preSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void postSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void separate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
};

} // namespace engine
