#include "engine/physics/PhysicsBody.h"

namespace engine {

void PhysicsBody::onAttach(Node* node) { _node = node; }
void PhysicsBody::onDetach() { _node = nullptr; }
void PhysicsBody::onNodeEnter() {}
void PhysicsBody::onNodeExit() {}

} // namespace engine
