#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// A rigid body attached to one node. (Shapes, masks and materials are added by the physics module.)
class PhysicsBody : public Ref {
public:
    // Hooks the scene graph calls; the physics module implements them.
    /// The body was attached to `node` (Node::setPhysicsBody); the node's anchor moves to its middle.
    void onAttach(Node* node);
    /// The body is being detached from its node (replaced, null set, or the node is destroyed).
    void onDetach();
    /// The owning node entered a running scene.
    void onNodeEnter();
    /// The owning node left its running scene.
    void onNodeExit();

    Node* getNode() const { return _node; }

protected:
    PhysicsBody() = default;
    Node* _node = nullptr;
};

} // namespace engine
