#pragma once

namespace engine {

class Scene;

/// The simulation owned by a physics scene. Created by Scene::initWithPhysics, destroyed with it.
class PhysicsWorld {
public:
    static PhysicsWorld* construct(Scene* scene);
    virtual ~PhysicsWorld();
    /// One frame: one step of dt x speed (speed 0: no step, no contacts). Called by the director
    /// after schedules and actions.
    void update(float dt);

protected:
    explicit PhysicsWorld(Scene* scene) : _scene(scene) {}
    Scene* _scene;
};

} // namespace engine
