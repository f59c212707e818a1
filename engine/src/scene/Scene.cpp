/*
 * Builds a node that covers the director's window, with a physics world attached on request. Both
 * factories construct in two steps: a failed init deletes the object and gives null, while success
 * hands it to the autorelease pool, so a caller that keeps the scene must retain it.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene::Scene() { addKind(Kind::Scene); }

Scene::~Scene()
{
    delete _physicsWorld;
    _physicsWorld = nullptr;
}

Scene* Scene::create()
{
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* Scene::createWithPhysics()
{
    Scene* scene = new Scene();
    if (!scene->initWithPhysics()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init()
{
    if (!Node::init()) return false;
    // Pivot in the middle for whole-screen effects; the position stays the lower-left corner.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::anchorMiddle());
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics()
{
    if (!init()) return false;
    // The size and anchor are set by now, because init() runs before the world receives this
    // scene.
    _physicsWorld = PhysicsWorld::construct(this);
    return _physicsWorld != nullptr;
}

} // namespace engine
