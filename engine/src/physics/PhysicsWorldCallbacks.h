#pragma once

#include <chipmunk/chipmunk.h>

namespace engine {

/// Chipmunk's collision callbacks for a world's space; each forwards to the PhysicsWorld stored as the
/// space's user data. One wildcard handler covers every pair, so the masks are decided in one place
/// (the begin callback) and not in Chipmunk's shape filters, which would drop contact-only pairs.
struct PhysicsWorldCallbacks {
    static void install(cpSpace* space);
    static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static cpBool preSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void postSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void separate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
};

} // namespace engine
