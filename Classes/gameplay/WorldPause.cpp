/*
 * Looks up the running scene's physics world at each call, so no pointer to it can go stale when
 * scenes change.
 */
#include "gameplay/WorldPause.h"

#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

void setWorldSpeed(float speed)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) world->setSpeed(speed);
}

void resumeWorld()
{
    setWorldSpeed(1.f);
    engine::Director::getInstance()->resume();
}
