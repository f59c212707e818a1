/*
 * Builds a static, invisible block whose body matches the size after aspect correction. The size
 * is corrected before the body is made, because the body takes its measures from it.
 */
#include "gameplay/BrickModel.h"

#include <new>

#include "engine/physics/PhysicsBody.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"

using namespace engine;

BrickModel* BrickModel::create(const Size& size)
{
    auto* brick = new (std::nothrow) BrickModel();
    if (!brick) return nullptr;
    if (!brick->initBrick(size)) {
        brick->release();
        return nullptr;
    }
    brick->autorelease();
    return brick;
}

bool BrickModel::initBrick(const Size& size)
{
    if (!Node::init()) return false;
    const Vec2 f = Util::getRescaleCapinset(true);
    Size corrected = size;
    // Just one axis is corrected. A factor of (1, 0.8) turns 100 by 50 into 100 by 40; with both
    // factors at 1 the other branch changes nothing.
    if (f.y < 1.f) {
        corrected.height *= f.y;
        setScaleY(f.y);
    } else {
        corrected.width *= f.x;
        setScaleX(f.x);
    }
    setContentSize(corrected);
    PhysicsBody* body = PhysicsBody::createBox(corrected, PhysicsMaterial(0.f, 0.f, 0.f));
    if (!body) return false;
    body->getFirstShape()->setDensity(100.f);
    body->getFirstShape()->setRestitution(0.f);
    // Static, so gravity and pushes don't move it.
    body->setDynamic(false);
    body->setCategoryBitmask(CATEGORY_BRICK);
    body->setContactTestBitmask(CATEGORY_PLAYER | CATEGORY_ENEMY | CATEGORY_PLAYER_BULLET | CATEGORY_ENEMY_BULLET);
    body->setCollisionBitmask(-1);
    setPhysicsBody(body);
    return true;
}
