#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld* PhysicsWorld::construct(Scene* scene) { return new PhysicsWorld(scene); }
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::update(float) {}

} // namespace engine
