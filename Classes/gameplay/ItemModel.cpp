/*
 * Builds level items from a kind number and runs their motion and their end. The kind chooses the
 * picture first, then the animation, and last a physics body whose type and masks decide what the
 * item touches. A trigger's deliver() sends a carrier into the same parent, and fall() swaps that
 * carrier for a pick-up. Items leave through beEat(), except a carrier that reaches the end of its
 * flight, which removes itself. The kind is shared state: fall() overwrites it, and this is what
 * stops a second drop.
 */
#include "gameplay/ItemModel.h"

#include <cmath>
#include <new>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "frame/AppManager.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr const char* kTag = "ItemModel";
constexpr int kImageTrigger = 25;
constexpr int kImageCarrier = 105;
constexpr int kImageGold = 78;
constexpr int kImageSilver = 107;
constexpr int kSoundDrop = 15;
constexpr int kSoundEat = 12;
/// Pixels the carrier flies before it gives up.
constexpr float kCarrierRange = 5000.f;
/// Below this vertical speed (pixels per second) after coming down, a pick-up stands on something.
constexpr float kStandingSpeed = 1.f;
/// Share of a standing pick-up's sideways speed kept from one update to the next: a coin landing at the
/// launch's fastest 141 px/s slides about 12 px more.
constexpr float kStandingDamping = 0.8f;

struct Picture {
    int image;
    Rect rect; // empty: the whole picture
};

// Also serves as the check of the kind: false means there is no such item, `out` stays untouched
// and initItem() refuses.
bool pictureOf(int kind, Picture& out)
{
    switch (kind) {
    case ITEM_TRACKING_ON: out = {kImageTrigger, Rect(0.f, 0.f, 100.f, 900.f)}; return true;
    case ITEM_TRACKING_OFF: out = {kImageTrigger, Rect(0.f, 0.f, 10.f, 900.f)}; return true;
    case ITEM_BATTLE_ZONE:
    case ITEM_CALL_CARRIER: out = {kImageTrigger, Rect(0.f, 0.f, 100.f, 800.f)}; return true;
    case ITEM_CARRIER: out = {kImageCarrier, Rect(0.f, 0.f, 92.f, 108.f)}; return true;
    case ITEM_WEAPON_F: out = {90, Rect()}; return true;
    case ITEM_WEAPON_L: out = {91, Rect()}; return true;
    case ITEM_WEAPON_M: out = {92, Rect()}; return true;
    case ITEM_WEAPON_A: out = {88, Rect()}; return true;
    case ITEM_WEAPON_R: out = {93, Rect()}; return true;
    case ITEM_WEAPON_B: out = {89, Rect()}; return true;
    case ITEM_LIFE: out = {87, Rect()}; return true;
    case ITEM_SILVER_COIN: out = {kImageSilver, Rect(0.f, 0.f, 50.f, 50.f)}; return true;
    case ITEM_GOLD_COIN: out = {kImageGold, Rect(0.f, 0.f, 50.f, 50.f)}; return true;
    default: return false;
    }
}

void runFramesForever(Sprite* sprite, int image, float w, float h, const std::initializer_list<float>& xs)
{
    Vector<SpriteFrame*> frames;
    for (float x : xs) {
        if (SpriteFrame* frame = MySprite::createSpriteFrame(image, Rect(x, 0.f, w, h))) frames.pushBack(frame);
    }
    // With no frames the sprite simply keeps its still picture.
    if (frames.empty()) return;
    if (Animate* animate = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)))
        sprite->runAction(RepeatForever::create(animate));
}
} // namespace

void ItemModel::preloadPictures()
{
    for (int id : {kImageGold, kImageSilver, kImageCarrier}) MySprite::getTexttureCacle(id);
}

ItemModel* ItemModel::create(int kind)
{
    auto* item = new (std::nothrow) ItemModel();
    if (!item) return nullptr;
    // A refused item was not yet autoreleased, so release() gives up the one reference held here.
    if (!item->initItem(kind)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The order matters: the picture gives the content size, the rescale sets the scale, and the
// body's box is the product of the two. The body must be attached before move() can launch a coin.
bool ItemModel::initItem(int kind)
{
    Picture picture;
    if (!pictureOf(kind, picture)) {
        ENGINE_LOGE(kTag, "item of kind %d refused: kinds are -4 to 9", kind);
        return false;
    }
    Texture2D* texture = MySprite::getTexttureCacle(picture.image);
    // A missing picture does not cost the level its item: a placeholder stands in and the item
    // still works.
    if (!texture) texture = MySprite::placeholderTexture();
    const bool ok = picture.rect.size.width > 0.f ? initWithTexture(texture, picture.rect) : initWithTexture(texture);
    if (!ok) return false;
    itemType = kind;
    deltaX = 0;
    zoneRadius = 0;
    if (kind == ITEM_CARRIER) setAnimDeliver();
    if (kind == ITEM_SILVER_COIN || kind == ITEM_GOLD_COIN) setAnimCoin();
    Util::reScaleSprite(this);

    const Size size(getContentSize().width * getScaleX(), getContentSize().height * getScaleY());
    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
    if (!body) return false;
    body->getFirstShape()->setDensity(100.f);
    body->getFirstShape()->setFriction(1.f);
    body->setMass(1.f);
    body->setRotationEnable(false);
    body->setCategoryBitmask(CATEGORY_ITEM);
    // Triggers (kinds below 0) stay where they are put. The others are dynamic and held to 500
    // pixels per second.
    if (kind < 0) {
        body->setDynamic(false);
    } else {
        body->setVelocityLimit(500.f);
    }
    // Only pick-ups need update(), which brakes their slide; triggers and the carrier do without.
    if (kind > 0) scheduleUpdate();
    if (kind == ITEM_CARRIER) {
        // deliver() sets the carrier's position on each update, so gravity must not pull at it.
        // Collision mask 0 lets it pass through everything, while the contact mask still reports
        // player bullets.
        body->setGravityEnable(false);
        body->setContactTestBitmask(CATEGORY_PLAYER_BULLET);
        body->setCollisionBitmask(0);
    } else {
        body->setContactTestBitmask(CATEGORY_PLAYER);
        // Pick-ups fall and rest on lands, bricks and boxes.
        body->setCollisionBitmask(CATEGORY_LAND | CATEGORY_BRICK | CATEGORY_BOX);
    }
    setPhysicsBody(body);
    if (kind == ITEM_SILVER_COIN || kind == ITEM_GOLD_COIN) move();
    return true;
}

void ItemModel::move()
{
    PhysicsBody* body = getPhysicsBody();
    if (!body) return;
    // The range around 90 degrees always sends the item upwards: at least 50 * sin 45, about 35
    // px/s, and at most 200 * cos 45, about 141 px/s, sideways.
    const int degrees = Random::uniformInt(45, 135);
    const int speed = Random::uniformInt(50, 200);
    const double a = degrees * M_PI / 180.0;
    body->setVelocity(Vec2(static_cast<float>(std::cos(a) * speed), static_cast<float>(std::sin(a) * speed)));
}

void ItemModel::update(float dt)
{
    Sprite::update(dt);
    PhysicsBody* body = getPhysicsBody();
    // beEat() disables the body, so an item on its way out is left alone.
    if (!body || !body->isEnabled()) return;
    Vec2 v = body->getVelocity();
    // Standing: no vertical speed now, and none upwards before (the top of a pop is not a landing).
    const bool standing = std::fabs(v.y) < kStandingSpeed && lastVelocityY < kStandingSpeed;
    // Stored before the early return, so the next update also has a value to compare with while
    // the item is in the air.
    lastVelocityY = v.y;
    if (!standing || v.x == 0.f) return;
    // A slide of 100 px/s goes to 80, 64, 51.2 and so on. Below 1 it is set to 0, as multiplying
    // alone would never quite end it.
    v.x = std::fabs(v.x) < kStandingSpeed ? 0.f : v.x * kStandingDamping;
    body->setVelocity(v);
}

void ItemModel::setAnimCoin()
{
    // The sprite already shows the cell at 0, so the loop begins with the second cell and ends
    // with the first. Six cells of 0.1 s make a turn of 0.6 s.
    runFramesForever(this, itemType == ITEM_GOLD_COIN ? kImageGold : kImageSilver, 50.f, 50.f,
                     {50.f, 100.f, 150.f, 200.f, 250.f, 0.f});
}

void ItemModel::setAnimDeliver() { runFramesForever(this, kImageCarrier, 92.f, 108.f, {92.f, 184.f, 276.f, 0.f}); }

void ItemModel::deliver()
{
    Node* parent = getParent();
    if (!parent) return;
    ItemModel* carrier = ItemModel::create(ITEM_CARRIER);
    if (!carrier) return;
    // Only x depends on the trigger; the flight height is the same wherever the trigger stands.
    const Vec2 start(getPositionX() - 800.f, 450.f);
    carrier->setPosition(start);
    parent->addChild(carrier);

    Vec2 base = start;
    const float startX = start.x;
    int angle = 0;
    const Vec2 stepBy(6.f, 0.f);
    // Captured state persists: RepeatForever restarts the same call every update.
    auto fly = [carrier, base, startX, angle, stepBy]() mutable {
        // Tested before each step of 6 pixels: after 834 steps the distance is 5004, so the next
        // call ends the flight.
        if (base.x - startX > kCarrierRange) {
            carrier->stopAllActions();
            if (PhysicsBody* body = carrier->getPhysicsBody()) body->setEnabled(false);
            carrier->removeFromParent();
            return;
        }
        // Counts one degree per update from 0 to 360 and starts again, so a full bob takes 361
        // updates.
        angle = angle >= 360 ? 0 : angle + 1;
        // The height comes from the fixed base.y, not from the last position, so the bobbing does
        // not add up to a drift. At 90 degrees the carrier is at 650, at 270 degrees at 250.
        carrier->setPosition(Vec2(base.x + stepBy.x,
                                  base.y + static_cast<float>(std::sin(angle * M_PI / 180.0) * 200.0)));
        base.x += stepBy.x;
    };
    carrier->runAction(RepeatForever::create(Sequence::create(CallFunc::create(fly))));
}

void ItemModel::fall(int choice)
{
    Node* parent = getParent();
    // A carrier that already fell (or flew off) drops nothing more.
    if (!parent || itemType != ITEM_CARRIER) return;
    int kind = choice;
    if (choice == 0)
        kind = Random::uniformInt(ITEM_WEAPON_L, ITEM_WEAPON_B);
    else if (choice == -1)
        kind = Random::uniformInt(ITEM_WEAPON_L, ITEM_LIFE);
    // Taking on the dropped kind blocks a second fall. It also makes beEat() play the eating sound
    // for the carrier when that kind is above 0.
    itemType = kind;
    AppManager::getInstance()->playSoundEff(kSoundDrop);
    if (ItemModel* drop = ItemModel::create(kind)) {
        drop->setPosition(getPosition());
        parent->addChild(drop);
    }
    // Comes last, because the drop needs the carrier's position and the parent read above.
    beEat();
}

void ItemModel::beEat()
{
    if (itemType > 0) AppManager::getInstance()->playSoundEff(kSoundEat);
    stopAllActions();
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    removeFromParent();
}

void ItemModel::setDeltaX(int value)
{
    if (value != 0) deltaX = value;
}

void ItemModel::setRadius(int value)
{
    if (value != 0) zoneRadius = value;
}
