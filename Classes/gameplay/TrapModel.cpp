/*
 * Builds a trap of one of five kinds as a scene node. initWith picks the builder for the kind,
 * which stores the scale factor and the scaled size, adds the pictures and static bodies, and may
 * start the movement. setInitPosition reads that scale and size, so it works only on a trap that
 * has been built. Movement comes from the stored action as a list of moves: it either loops
 * forever on the trap or on its beam, or, for a waiting bridge, runs once per accepted call of
 * runActionMove().
 */
#include "gameplay/TrapModel.h"

#include <algorithm>
#include <new>

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"
#include "gameplay/LandModel.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr const char* kTag = "TrapModel";
constexpr int kImageSaw = 120;
constexpr int kImageEmitter = 121;
constexpr int kImageBeam = 122;
constexpr int kImageBridge1 = 100;
constexpr int kImageBridge2 = 101;

/// Static, material 0/0/0 with shape density 100, as every gameplay body.
void setUpStatic(PhysicsBody* body, int category, int contactTest, int collision)
{
    body->getFirstShape()->setDensity(100.f);
    // A static body is not moved by forces or gravity, so a trap moves only through the actions
    // run on its node.
    body->setDynamic(false);
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(contactTest);
    body->setCollisionBitmask(collision);
}

void attachBox(Node* node, const Size& size, int category, int contactTest, int collision)
{
    if (PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f))) {
        setUpStatic(body, category, contactTest, collision);
        node->setPhysicsBody(body);
    }
}
} // namespace

TrapModel* TrapModel::create(const Size& size, int subType, const actionGame& action, float degrees)
{
    auto* trap = new (std::nothrow) TrapModel();
    if (!trap) return nullptr;
    if (!trap->initWith(size, subType, action, degrees)) {
        trap->release();
        return nullptr;
    }
    // The pool drops this first reference later, so the caller must add the trap to a parent or
    // retain it.
    trap->autorelease();
    return trap;
}

bool TrapModel::initWith(const Size& size, int subType, const actionGame& action, float degrees)
{
    if (!Node::init()) return false;
    if (subType < 1 || subType > 5) {
        // Such a trap would have neither picture nor body: nothing to place.
        ENGINE_LOGE(kTag, "trap of subType %d refused: kinds are 1 to 5", subType);
        return false;
    }
    trapType = subType;
    scaleFactor = Vec2(1.f, 1.f);
    switch (subType) {
    // The only kind that takes its size from the record; the others measure their pictures. The
    // action is not stored, so this zone keeps the default one.
    case 1:
        initLaser1(size);
        break;
    case 2:
        // Stored before the builder runs, because the builder reads it to decide whether to start
        // moving.
        moveAction = action;
        initLaser2(degrees);
        break;
    case 3:
        moveAction = action;
        initSaw();
        setLocalZOrder(3);
        break;
    // Only 4 and 5 get here, since other numbers were refused above; the flag selects the first
    // bridge picture for 4.
    default:
        moveAction = action;
        initBridge(subType == 4);
        break;
    }
    if (degrees != 0.f) setRotation(degrees);
    return true;
}

void TrapModel::initLaser1(const Size& size)
{
    const Vec2 f = Util::getRescaleCapinset(true);
    trapSize = size;
    // Only one axis is corrected. With factors (1, 0.8) a 100 x 50 zone becomes 100 x 40 and
    // scaleFactor becomes (1, 0.8), which setInitPosition later applies to the position too.
    if (f.y < 1.f) {
        trapSize.height *= f.y;
        scaleFactor.y = f.y;
    } else {
        trapSize.width *= f.x;
        scaleFactor.x = f.x;
    }
    setContentSize(trapSize);
    // With collision mask 0 the touch is reported but nothing is pushed back, so the soldier
    // passes through the zone.
    attachBox(this, trapSize, CATEGORY_TRAP, CATEGORY_PLAYER, 0);
}

void TrapModel::initLaser2(float /*degrees*/)
{
    partSprite = MySprite::create(kImageBeam);
    Util::reScaleSprite(partSprite);
    scaleFactor = Vec2(partSprite->getScaleX(), partSprite->getScaleY());
    const Size beam = partSprite->getContentSize();
    trapSize = Size(beam.width * scaleFactor.y, beam.height * scaleFactor.y);
    setContentSize(trapSize);
    // The beam's top edge lies at the node's y 0 and the beam hangs below it: one 200 high is
    // centred at -100. The emitter stands above that line.
    partSprite->setPosition(Vec2(trapSize.width / 2.f, -trapSize.height / 2.f));
    addChild(partSprite, 1);
    // The body belongs to the beam sprite, not to the trap, so it travels with the beam while the
    // emitter stays in place.
    attachBox(partSprite, trapSize, CATEGORY_TRAP, CATEGORY_PLAYER, 0);

    // The emitter is a solid block (the brick category) for everything that collides with bricks.
    Sprite* emitter = MySprite::create(kImageEmitter);
    emitter->setPosition(Vec2(trapSize.width / 2.f, emitter->getContentSize().height / 2.f));
    addChild(emitter, 2);
    const Size emitterSize(emitter->getContentSize().width * emitter->getScaleX(),
                           emitter->getContentSize().height * emitter->getScaleY());
    attachBox(emitter, emitterSize, CATEGORY_BRICK, CATEGORY_PLAYER, -1);

    // A typeAction of 0 or less means no movement. The wait flag is not consulted here, so a beam
    // with a path moves from the start.
    if (moveAction.typeAction > 0) runActionMove(partSprite);
    setLocalZOrder(-1);
}

void TrapModel::initSaw()
{
    const Vec2 f = Util::getRescaleCapinset(true);
    if (f.y < 1.f) {
        scaleFactor.y = f.y;
        setScaleY(f.y);
    } else {
        scaleFactor.x = f.x;
        setScaleX(f.x);
    }
    Sprite* saw = MySprite::create(kImageSaw);
    const Size picture = saw->getContentSize();
    trapSize = Size(picture.width * scaleFactor.y, picture.height * scaleFactor.y);
    setContentSize(trapSize);
    saw->setPosition(Vec2(trapSize.width / 2.f, trapSize.height / 2.f));
    addChild(saw);
    // Half the shorter side is the radius, which keeps the circle within trapSize: 80 x 60 gives
    // 30.
    if (PhysicsBody* body = PhysicsBody::createCircle(std::min(trapSize.width, trapSize.height) / 2.f,
                                                      PhysicsMaterial(0.f, 0.f, 0.f))) {
        setUpStatic(body, CATEGORY_TRAP, CATEGORY_PLAYER, 0);
        setPhysicsBody(body);
    }
    // Only the picture spins, one full turn every 0.4 s. The path below runs on the trap itself,
    // so picture and circle travel together.
    saw->runAction(RepeatForever::create(RotateBy::create(0.2f, 180.f)));
    if (moveAction.typeAction > 0) runActionMove(this);
}

void TrapModel::initBridge(bool first)
{
    partSprite = MySprite::create(first ? kImageBridge1 : kImageBridge2);
    Util::reScaleSprite(partSprite);
    scaleFactor = Vec2(partSprite->getScaleX(), partSprite->getScaleY());
    const Size picture = partSprite->getContentSize();
    trapSize = Size(picture.width * scaleFactor.y, picture.height * scaleFactor.y);
    setContentSize(trapSize);
    partSprite->setPosition(Vec2(trapSize.width / 2.f, trapSize.height / 2.f));
    addChild(partSprite);
    // Solid for the soldier (who stands on it), items and enemies.
    attachBox(this, trapSize, CATEGORY_TRAP, CATEGORY_PLAYER, CATEGORY_PLAYER | CATEGORY_ITEM | CATEGORY_ENEMY);
    // A waiting bridge stays still until runActionMove() is called; any other bridge with a path
    // loops from the start.
    if (moveAction.typeAction > 0 && !moveAction.isWait) runActionMove(this);
}

// Kinds 1, 4 and 5 are shifted by half their size, from corner to centre. A bridge of 60 x 20 with
// scale (1, 0.8) and record position (100, 50) is scaled to (100, 40) and ends at (130, 50).
void TrapModel::setInitPosition(const Vec2& position)
{
    Vec2 p(position.x * scaleFactor.x, position.y * scaleFactor.y);
    if (trapType == 1 || trapType == 4 || trapType == 5) {
        p.x += trapSize.width / 2.f;
        p.y += trapSize.height / 2.f;
    }
    setPosition(p);
}

void TrapModel::runActionMove(Node* node)
{
    Vector<FiniteTimeAction*> moves = createMoveActions(moveAction);
    // An action that yields no moves starts nothing, leaving the node where it is.
    if (moves.empty() || !node) return;
    node->runAction(RepeatForever::create(Sequence::create(moves)));
}

void TrapModel::runActionMove()
{
    // The tag acts as the lock: a running trip is found by it, and once the sequence ends the
    // action is gone and the next call can start a new trip.
    if (!moveAction.isWait || getActionByTag(TAG_TRIP)) return;
    Vector<FiniteTimeAction*> moves = createMoveActions(moveAction);
    if (moves.empty()) return;
    Action* trip = Sequence::create(moves);
    trip->setTag(TAG_TRIP);
    runAction(trip);
}
