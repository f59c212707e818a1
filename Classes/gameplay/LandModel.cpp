/*
 * Builds the lands of a level: plain ones without a picture, springs, turn markers and animated
 * moving lands. Each has a static body that reports contacts and carries boxes, items and enemies,
 * but a turn marker's body blocks nothing. The soldier is held by a second body, on a child node
 * that turnOn() adds and turnOff() removes. Set the position before the action, since a circling
 * land takes its centre from where it stands. A land whose action waits starts moving at its first
 * turnOn().
 */
#include "gameplay/LandModel.h"

#include <cmath>
#include <memory>
#include <new>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr const char* kTag = "LandModel";
/// Level distances are in tiles of 36 pixels.
constexpr float kTile = 36.f;
constexpr int kImageLongLand = 95;
constexpr int kImageShortLand = 106;
/// Degrees a circling land turns per update.
constexpr double kCircleStep = 0.4;

// Returns null when no body can be made: initWith() then fails, while turnOn() adds a stand
// without a body.
PhysicsBody* makeStaticBox(const Size& size, int category, int contactTest, int collision)
{
    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
    if (!body) return nullptr;
    body->getFirstShape()->setDensity(100.f);
    body->setDynamic(false);
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(contactTest);
    body->setCollisionBitmask(collision);
    return body;
}
} // namespace

// The size counts for lands without a picture only; a moving land takes its size from its subType.
LandModel* LandModel::create(const Size& size, int type, int subType)
{
    auto* land = new (std::nothrow) LandModel();
    if (!land) return nullptr;
    if (!land->initWith(size, type, subType)) {
        land->release();
        return nullptr;
    }
    land->autorelease();
    return land;
}

bool LandModel::initWith(const Size& size, int type, int subType)
{
    if (!Node::init()) return false;
    landType = type;
    turnedOn = false;
    if (type == OBJECT_MOVING_LAND) {
        if (!initMoveLand(subType)) return false;
    } else {
        initNormalLand(size);
    }
    initLand();

    // The body is made from landSize, so this must come after the size is set above. It reaches 4
    // pixels wider and 2 higher than the land.
    Size box(landSize.width + 4.f, landSize.height + 2.f);
    int category = CATEGORY_LAND;
    int contactTest = CATEGORY_PLAYER;
    // Boxes, items, enemies and the enemy bullets that roll rest on lands; the soldier passes through.
    int collision = CATEGORY_BOX | CATEGORY_ITEM | CATEGORY_ENEMY | CATEGORY_ENEMY_BULLET;
    // A spring of 80 by 40 gets a box of 40 by 10.
    if (type == OBJECT_SPRING) {
        // Only the spring's small middle reports the soldier, who then gets the high jump.
        box = Size(landSize.width / 2.f, landSize.height / 4.f);
    } else if (type == OBJECT_TURN_MARKER) {
        // A turn marker is a mere signal for enemies: it reports them, and mask 0 lets everything
        // through.
        category = CATEGORY_TURN_MARKER;
        contactTest = CATEGORY_ENEMY;
        collision = 0;
    }
    PhysicsBody* body = makeStaticBox(box, category, contactTest, collision);
    if (!body) return false;
    setPhysicsBody(body);
    return true;
}

void LandModel::initNormalLand(const Size& size)
{
    const Vec2 f = Util::getRescaleCapinset(true);
    landSize = size;
    // Only one axis is scaled, height first. With f.y = 0.8 a land 36 high gets landSize.height
    // 28.8 and scale y 0.8, while its width stays as given.
    if (f.y < 1.f) {
        landSize.height *= f.y;
        setScaleY(f.y);
    } else {
        landSize.width *= f.x;
        setScaleX(f.x);
    }
    setContentSize(landSize);
}

bool LandModel::initMoveLand(int subType)
{
    int image = 0;
    if (subType == 1) {
        image = kImageLongLand;
        landSize = Size(160.f, 90.f);
    } else if (subType == 2) {
        image = kImageShortLand;
        landSize = Size(80.f, 60.f);
    } else {
        // There is no picture (and so no size) for any other kind of moving land.
        ENGINE_LOGE(kTag, "moving land of subType %d refused: only 1 and 2 exist", subType);
        return false;
    }
    Sprite* sprite = MySprite::create(image, Rect(0.f, 0.f, landSize.width, landSize.height));
    if (!sprite) return false;
    Util::reScaleSprite(sprite);
    // The scale sits on the sprite and not on the land, so landSize takes it in here. The body and
    // setPositionLand() then work with the size seen on screen.
    landSize = Size(landSize.width * sprite->getScaleX(), landSize.height * sprite->getScaleY());
    setContentSize(landSize);
    createAnimMLand(sprite, subType);
    sprite->setPosition(Vec2(landSize.width / 2.f, landSize.height / 2.f));
    addChild(sprite);
    return true;
}

void LandModel::createAnimMLand(Sprite* sprite, int subType)
{
    const int image = subType == 1 ? kImageLongLand : kImageShortLand;
    const float w = subType == 1 ? 160.f : 80.f;
    const float h = subType == 1 ? 90.f : 60.f;
    Vector<SpriteFrame*> frames;
    // Cell 0 is the still picture the sprite was made with; cells 1 to 3 loop every 0.6 s.
    for (int i = 1; i <= 3; ++i) {
        if (SpriteFrame* frame = MySprite::createSpriteFrame(image, Rect(w * static_cast<float>(i), 0.f, w, h)))
            frames.pushBack(frame);
    }
    if (frames.empty()) return;
    if (Animate* animate = Animate::create(Animation::createWithSpriteFrames(frames, 0.2f)))
        sprite->runAction(RepeatForever::create(animate));
}

void LandModel::setPositionLand(const Vec2& mapPosition)
{
    Vec2 p = mapPosition;
    // A moving land has no scale of its own, because only its sprite was scaled, so the factors
    // come from Util. Other lands use the scale set by initNormalLand().
    if (landType == OBJECT_MOVING_LAND) {
        const Vec2 f = Util::getRescaleCapinset(true);
        p.x *= f.x;
        p.y *= f.y;
    } else {
        p.x *= getScaleX();
        p.y *= getScaleY();
    }
    // The map gives the lower left corner and the node is placed by its centre: (100, 50) for a
    // land of 80 by 60 becomes (140, 80).
    setPosition(Vec2(p.x + landSize.width / 2.f, p.y + landSize.height / 2.f));
}

// A waiting action is only stored here; turnOn() starts it.
void LandModel::setAction(const actionGame& action)
{
    moveAction = action;
    if (!moveAction.isWait) runActionMove();
}

// Type 2 goes back and forth along its legs and type 1 circles. With another type, or no legs, the
// land stands still.
void LandModel::runActionMove()
{
    if (moveAction.typeAction == 2) {
        Vector<FiniteTimeAction*> moves = createMoveActions(moveAction);
        if (moves.empty()) return;
        runAction(RepeatForever::create(Sequence::create(moves)));
    } else if (moveAction.typeAction == 1) {
        runCircle();
    }
}

// beginPos is the way to the centre in tiles, and the radius comes from x alone. With (2, 0) the
// centre is 72 pixels to the right, the radius 72 and the start angle 180, which is where the land
// already stands. Positive x turns it clockwise, negative x counter-clockwise.
void LandModel::runCircle()
{
    const float bx = moveAction.beginPos.x;
    const float by = moveAction.beginPos.y;
    const Vec2 centre = getPosition() + Vec2(bx * kTile, by * kTile);
    const int radius = static_cast<int>(std::fabs(bx) * kTile);
    const bool counterClockwise = bx < 0.f;
    float angle = bx > 0.f ? 180.f : 0.f;
    // The call keeps its angle between runs: RepeatForever restarts the same CallFunc each update.
    auto turn = [this, centre, radius, counterClockwise, angle]() mutable {
        // At 0.4 degrees per update a full circle takes 900 updates.
        angle = static_cast<float>(counterClockwise ? angle + kCircleStep : angle - kCircleStep);
        const double rad = angle * M_PI / 180.0;
        setPosition(Vec2(centre.x + static_cast<float>(std::cos(rad) * radius),
                         centre.y + static_cast<float>(std::sin(rad) * radius)));
    };
    runAction(RepeatForever::create(Sequence::create(CallFunc::create(turn))));
}

void LandModel::turnOn()
{
    // The flag keeps repeated calls from stacking a second stand. A spring never gets one, so the
    // soldier cannot stand on it.
    if (turnedOn || landType == OBJECT_SPRING) return;
    turnedOn = true;
    Node* stand = Node::create();
    stand->setContentSize(landSize);
    // Sized in the land's own (aspect-scaled) space, so that the world sees exactly landSize.
    PhysicsBody* body = makeStaticBox(Size(landSize.width / getScaleX(), landSize.height / getScaleY()),
                                      CATEGORY_LAND_STAND, CATEGORY_PLAYER, CATEGORY_PLAYER);
    if (body) stand->setPhysicsBody(body);
    stand->setPosition(Vec2(landSize.width / 2.f, landSize.height / 2.f));
    addChild(stand, 0, TAG_STAND_BODY);
    // Clearing isWait makes this a single start: a later turnOn() adds no second movement on top
    // of the first.
    if (landType == OBJECT_MOVING_LAND && moveAction.isWait) {
        moveAction.isWait = false;
        runActionMove();
    }
}

// Takes away only what holds the soldier; a land that has begun to move keeps moving.
void LandModel::turnOff()
{
    if (!turnedOn) return;
    turnedOn = false;
    removeChildByTag(TAG_STAND_BODY, true);
}

// Builds one round trip whose steps add up to zero, so repeating it forever does not shift the
// land. An empty list means no movement.
Vector<FiniteTimeAction*> createMoveActions(const actionGame& action)
{
    Vector<FiniteTimeAction*> list;
    if (action.beginPos == Vec2::zero()) return list;
    // The speed is the divisor of each leg's duration, so 0 has to be refused before a leg is
    // built.
    if (action.speed < 1) {
        ENGINE_LOGE(kTag, "movement with speed %d refused: tiles per second must be 1 or more", action.speed);
        return list;
    }
    const auto forth = [&](const Vec2& leg) -> FiniteTimeAction* {
        // The leg's length in tiles over the speed: (3, 4) at speed 2 takes 5 / 2 = 2.5 s and
        // moves 108 by 144 pixels.
        const float t = std::sqrt(leg.x * leg.x + leg.y * leg.y) / static_cast<float>(action.speed);
        return MoveBy::create(t, Vec2(leg.x * kTile, leg.y * kTile));
    };
    const auto back = [&](const Vec2& leg) -> FiniteTimeAction* {
        const float t = std::sqrt(leg.x * leg.x + leg.y * leg.y) / static_cast<float>(action.speed);
        return MoveBy::create(t, Vec2(-leg.x * kTile, -leg.y * kTile));
    };
    list.pushBack(forth(action.beginPos));
    list.pushBack(back(action.beginPos));
    // The first zero leg ends the path, so an endPos without a midPos is ignored.
    if (action.midPos == Vec2::zero()) return list;
    // Further legs go into the middle of the list, so the way back mirrors the way out: begin,
    // mid, back mid, back begin.
    list.insert(1, forth(action.midPos));
    list.insert(2, back(action.midPos));
    if (action.endPos == Vec2::zero()) return list;
    // Position 2 is the turning point between mid and its return. The full list is begin, mid,
    // end, back end, back mid, back begin.
    list.insert(2, forth(action.endPos));
    list.insert(3, back(action.endPos));
    return list;
}
