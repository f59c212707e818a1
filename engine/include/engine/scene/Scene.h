#pragma once

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

/// Root of a displayed tree; the Director runs one at a time. Its content size is the design
/// size and its position is its lower-left corner. A physics scene owns its PhysicsWorld (created by
/// initWithPhysics, destroyed with the scene), which the Director steps once a frame.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithPhysics();
    bool init() override;
    virtual bool initWithPhysics();
    ~Scene() override;

    /// Null for a scene without physics.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

protected:
    Scene();

    PhysicsWorld* _physicsWorld = nullptr;
};

} // namespace engine
