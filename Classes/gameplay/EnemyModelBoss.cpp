// The boss frame (creation, placement, the attack cycle) and bosses 1 to 3: their set-up and attacks.
// Bosses 4 to 6 are in EnemyModelBoss456.cpp.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/EnemyModel.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr const char* kTag = "EnemyModel";
constexpr int kSoundBulletBoss = 10;
constexpr int kSoundRocket = 17;

// The hit outline takes hits from the player and the player's bullets only, and stops nothing.
constexpr int kOutlineContactTest = CATEGORY_PLAYER | CATEGORY_PLAYER_BULLET; // 65

void playBossSound(int id) { AppManager::getInstance()->playSoundEff(id); }

// Scales points given as fractions of the half-size, measured from the centre: with halves 100 and
// 50 the point (0.3, 0.8) becomes (30, 40). Callers check the result for null before they set
// masks on it.
PhysicsBody* edgeBody(const std::vector<Vec2>& unit, float halfWidth, float halfHeight)
{
    std::vector<Vec2> points;
    points.reserve(unit.size());
    for (const Vec2& p : unit) points.emplace_back(p.x * halfWidth, p.y * halfHeight);
    return PhysicsBody::createEdgePolygon(points.data(), static_cast<int>(points.size()), PhysicsMaterial(0.f, 0.f, 0.f),
                                          1.f);
}
} // namespace

// Builds the boss of the current level as an autoreleased node, so the caller has to retain it or
// add it to a parent. The order matters: the scale is set before the initBoss call, because
// setUpBossPicture reads it to work out the content size on which the outline, the gun and the
// placement depend.
EnemyModel* EnemyModel::createBoss()
{
    static const int kHealthByMap[] = {1000, 2000, 3000, 3500, 4000, 4500};
    const int map = AppManager::getInstance()->getLevel();
    if (map < 1 || map > 6) {
        // No boss exists for this map; a boss without set-up would have health 0 and win the map at once.
        ENGINE_LOGE(kTag, "createBoss: no boss for map %d; the record is skipped", map);
        return nullptr;
    }
    auto* boss = new EnemyModel();
    boss->bossFlag = true;
    boss->enemyType = map;
    boss->life = 1;
    bool ok = boss->init();
    if (ok) {
        Util::reScaleSprite(boss);
        // The range check above keeps map - 1 inside the table: map 4 reads index 3 and gets 3500.
        boss->health = boss->maxHealth = kHealthByMap[map - 1];
        switch (map) {
        case 1: ok = boss->initBoss1(); break;
        case 2: ok = boss->initBoss2(); break;
        case 3: ok = boss->initBoss3(); break;
        case 4: ok = boss->initBoss4(); break;
        case 5: ok = boss->initBoss5(); break;
        default: ok = boss->initBoss6(); break;
        }
    }
    if (!ok) {
        ENGINE_LOGE(kTag, "createBoss: the boss of map %d could not be built", map);
        // The object still holds the one reference from new, since autorelease has not run yet, so
        // it is given up here.
        boss->release();
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

// Makes the content size the picture's size times the node's scale, so it is already in the
// parent's units: a picture 400 wide at scale 0.8 gives 320. Each initBoss method calls this
// first, because the outline and the child positions are taken from that size.
void EnemyModel::setUpBossPicture(Sprite* picture, float pictureYOffset)
{
    bodySprite = picture;
    const Size content = picture->getContentSize();
    const Size size(content.width * getScaleX(), content.height * getScaleY());
    setContentSize(size);
    picture->setPosition(Vec2(size.width / 2, size.height / 2 + pictureYOffset));
    addChild(picture);
}

// Fits the hit outline to the content size, so setUpBossPicture must have run. The count has to
// match the array, which is copied up to that index. If no body is made, set-up goes on and the
// boss has no hit outline.
void EnemyModel::attachBossOutline(const Vec2* unitPoints, int count)
{
    const Size size = getContentSize();
    PhysicsBody* body =
        edgeBody(std::vector<Vec2>(unitPoints, unitPoints + count), size.width / 2, size.height / 2);
    if (!body) return;
    body->setDynamic(false);
    body->setRotationEnable(false);
    body->setVelocityLimit(0.f);
    body->setCategoryBitmask(CATEGORY_ENEMY);
    body->setContactTestBitmask(kOutlineContactTest);
    body->setCollisionBitmask(0);
    setPhysicsBody(body);
}

// Adds a child with a physics body of its own, apart from the hit outline on the boss. Its
// category is CATEGORY_BRICK, so contacts with it can be told from hits on the CATEGORY_ENEMY
// outline. Contact and collision masks are left to the caller because they differ between bosses.
// With a null body the child is still added, without physics.
Node* EnemyModel::addBossSolid(const Size& size, Vec2 position, PhysicsBody* body)
{
    Node* part = Node::create();
    part->setContentSize(size);
    part->setPosition(position);
    if (body) {
        body->setDynamic(false);
        body->setRotationEnable(false);
        body->setCategoryBitmask(CATEGORY_BRICK);
        part->setPhysicsBody(body);
    }
    addChild(part, 0, kTagBossSolid);
    return part;
}

bool EnemyModel::initBoss1()
{
    setUpBossPicture(MySprite::create(0), -3.f);
    static const Vec2 kOutline[] = {{0.f, 1.f},     {0.3f, 0.8f},   {0.45f, 0.1f},  {0.4f, -0.2f},
                                    {0.2f, -0.35f}, {-0.1f, -0.3f}, {-0.2f, -0.2f}, {-0.3f, 0.1f},
                                    {-0.4f, 0.65f}, {-0.28f, 0.9f}, {-0.1f, 1.f}};
    attachBossOutline(kOutline, 11);

    const Size size = getContentSize();
    // The outline below is scaled by half of this reduced height, so y = -1 and y = 1 are the
    // lower and upper edges of the part, not of the boss.
    const Size partSize(size.width, size.height * 0.5f);
    PhysicsBody* solid = edgeBody({{-0.85f, -1.f},
                                   {-0.85f, -0.1f},
                                   {-0.5f, 0.7f},
                                   {-0.1f, 0.1f},
                                   {0.2f, 0.2f},
                                   {0.15f, 0.7f},
                                   {0.4f, 0.8f},
                                   {0.8f, 0.7f},
                                   {1.f, -1.f}},
                                  partSize.width / 2, partSize.height / 2);
    if (solid) {
        solid->setContactTestBitmask(kOutlineContactTest);
        solid->setCollisionBitmask(-1);
    }
    addBossSolid(partSize, Vec2(size.width / 2, 45.f), solid);

    gunSprite = MySprite::create(11);
    // The pivot lies three quarters along the picture, so turning swings the longer left end. Its
    // height must agree with shootTypeBoss1, which measures from 0.2 of the height above the
    // centre: 0.5 + 0.2 = 0.7.
    gunSprite->setAnchorPoint(Vec2(0.75f, 0.5f));
    gunSprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.7f));
    addChild(gunSprite, 2, 1);
    return true;
}

bool EnemyModel::initBoss2()
{
    setUpBossPicture(MySprite::create(1), -3.f);
    static const Vec2 kOutline[] = {{-0.48f, 0.1f}, {-0.48f, -0.25f}, {-0.4f, -0.25f}, {-0.4f, 0.1f}};
    attachBossOutline(kOutline, 4);

    const Size size = getContentSize();
    // The content size already includes the scale, and a child is scaled again by its parent.
    // Dividing takes the scale out once: 320 / 0.8 = 400, which shows as 320.
    const Size partSize(size.width / getScaleX(), size.height / getScaleY());
    PhysicsBody* solid = edgeBody({{-0.9f, 0.1f},
                                   {-0.9f, 0.45f},
                                   {-0.65f, 0.45f},
                                   {-0.65f, 0.85f},
                                   {1.f, 0.8f},
                                   {1.f, -1.f},
                                   {-0.55f, -1.f},
                                   {-0.55f, -0.3f},
                                   {-0.2f, -0.3f},
                                   {-0.2f, 0.1f}},
                                  partSize.width / 2, partSize.height / 2);
    if (solid) {
        solid->setContactTestBitmask(kOutlineContactTest);
        // -1 has every bit set, so the solid part collides with all categories.
        solid->setCollisionBitmask(-1);
    }
    addBossSolid(partSize, Vec2(size.width / 2, size.height / 2), solid);
    return true;
}

bool EnemyModel::initBoss3()
{
    setUpBossPicture(MySprite::create(2), -3.f);
    static const Vec2 kOutline[] = {{-0.5f, 0.f}, {-0.5f, 0.45f}, {0.1f, 0.45f}, {0.1f, 0.f}};
    attachBossOutline(kOutline, 4);

    const Size size = getContentSize();
    const Size partSize(size.width / getScaleX(), size.height / getScaleY());
    // The points leave a recess open to the left: between y = 0 and y = 0.47 the wall steps back
    // to x = 0.2. The hit outline, x from -0.5 to 0.1 and y from 0 to 0.45, lies within it and is
    // reached through that opening.
    PhysicsBody* solid = edgeBody(
        {{1.f, -1.f}, {-0.85f, -1.f}, {-0.85f, 0.f}, {0.2f, 0.f}, {0.2f, 0.47f}, {-0.9f, 0.47f}, {-0.9f, 0.9f}, {1.f, 0.9f}},
        partSize.width / 2, partSize.height / 2);
    if (solid) {
        solid->setContactTestBitmask(kOutlineContactTest);
        solid->setCollisionBitmask(-1);
    }
    addBossSolid(partSize, Vec2(size.width / 2, size.height / 2), solid);
    return true;
}

// Takes the unscaled point on which the boss stands and lifts the node by half its height, so the
// content size must be set already. With scale 0.5, p.y = 100 and a height of 200 the centre lands
// at 50 + 100 = 150, or at 135 for boss 5.
void EnemyModel::setPositionBoss(Vec2 p)
{
    p.x *= getScaleX();
    p.y *= getScaleY();
    p.y += getContentSize().height / 2;
    if (enemyType == 5) p.y -= 15.f;
    setPosition(p);
}

void EnemyModel::updateBoss(float dt, Vec2 target)
{
    const Vec2 position = getPosition();
    // Only the horizontal distance counts. Beyond it the countdown stands still, but an attack
    // that is already running goes on, as its actions do not pass through here.
    if (health <= 0 || life <= 0 || std::fabs(target.x - position.x) > kBossWakeDistance) return;
    if (shootTimer < 60) {
        // The cast drops the fraction: at 60 frames a second dt * 61 is about 1.017, so the timer
        // gains one a frame and shootCount falls by one roughly every second.
        shootTimer = static_cast<int>(static_cast<float>(shootTimer) + dt * 61.f);
    } else {
        shootTimer = 0;
        --shootCount;
    }

    if (shootCount == 0) {
        // Leaving zero makes the attack start once. While it runs the count only sinks further
        // below zero, so this branch cannot be entered again until the count is set anew.
        shootCount = -1;
        switch (enemyType) {
        case 1: shootTypeBoss1(target); break;
        case 2: shootTypeBoss2(); break;
        case 3: shootTypeBoss3(target); break;
        case 4: shootTypeBoss4(target); break;
        case 5: shootTypeBoss5(target); break;
        case 6: shootTypeBoss6(target); break;
        default: break;
        }
        return;
    }
    if (shootCount <= 0) return;
    if (enemyType == 1 && gunSprite) {
        float a = aimAngle(position, target);
        if (target.y > position.y) a = -a;
        gunSprite->setRotation(a + 180.f);
    } else if (enemyType == 4 || enemyType == 5) {
        if (position.x > target.x) {
            // Facing changes only while shootCount is positive, that is between attacks. Boss 5
            // relies on this, since its rocket angle is worked out once for the facing at the
            // start.
            direction = 1;
            setScaleX(1.f);
        } else {
            direction = -1;
            setScaleX(-1.f);
        }
    }
}

FiniteTimeAction* EnemyModel::pattern(int repeats, float delay, std::function<void(int)> call)
{
    auto calls = std::make_shared<int>(0);
    CallFunc* step = CallFunc::create([calls, call] { call((*calls)++); });
    return Repeat::create(Sequence::create(step, DelayTime::create(delay)), static_cast<unsigned int>(repeats));
}

// The last call of each pattern must get here, or shootCount stays below zero, where updateBoss
// starts nothing. All actions on the node are stopped, so bosses 1 to 3 cannot keep a lasting
// action of their own.
void EnemyModel::endAttackBoss123()
{
    wait();
    stopAllActions();
}

Vec2 EnemyModel::lowerLeftCorner() const
{
    const Size size = getContentSize();
    return getPosition() - Vec2(size.width / 2, size.height / 2);
}

// Only the point is scaled, because the corner is already in the parent's units. Corner (100, 50),
// point (200, 100) and scale 0.5 give (200, 100).
Vec2 EnemyModel::bossPointInParent(Vec2 corner, Vec2 point) const
{
    return corner + Vec2(point.x * getScaleX(), point.y * getScaleY());
}

void EnemyModel::shootTypeBoss1(Vec2 target)
{
    const int r = Random::uniformInt(1, 3);
    const Vec2 m = getPosition() + Vec2(0.f, getContentSize().height * 0.2f);
    constexpr double kRad = M_PI / 180.0;
    if (r == 1) {
        // Sweep: the gun turns 12 degrees a shot, each bullet leaving its tip 180 px from the pivot.
        runAction(pattern(8, 0.3f, [this, m](int call) {
            playBossSound(kSoundBulletBoss);
            // c runs from -30 to 54. At -30 the offset puts the bullet about 156 px left of the
            // pivot and 90 px below it, and the angle passed, -150, is the direction of that same
            // offset.
            const float c = -30.f + 12.f * static_cast<float>(call);
            const Vec2 o(static_cast<float>(180.0 * std::cos(c * kRad)), static_cast<float>(180.0 * std::sin(c * kRad)));
            if (gunSprite) gunSprite->setRotation(c);
            fireIntoParent(1, -c - 180.f, Vec2(m.x - o.x, m.y + o.y));
            if (call == 7) endAttackBoss123();
        }));
    } else if (r == 2) {
        // The aim is taken once, so all four bullets follow one line even if the player moves. At
        // a = 0 the bullet starts 180 px left of the pivot and its angle is -180, straight left.
        float a = aimAngle(getPosition(), target) + 180.f;
        if (target.y > getPositionY()) a = -a;
        const Vec2 p(static_cast<float>(m.x - 180.0 * std::cos(a * kRad)),
                     static_cast<float>(m.y + 180.0 * std::sin(a * kRad)));
        runAction(pattern(4, 0.2f, [this, a, p](int call) {
            playBossSound(kSoundBulletBoss);
            if (gunSprite) gunSprite->setRotation(a);
            fireIntoParent(1, -a - 180.f, p);
            if (call == 3) endAttackBoss123();
        }));
    } else {
        // Mortar: the gun points straight up and the shells arc away from 180 px above the pivot.
        runAction(pattern(8, 0.3f, [this, m](int call) {
            playBossSound(kSoundBulletBoss);
            // The angle passed is independent of the gun's: c goes from -60 to 10, so the shells
            // get -120 to -190 in steps of 10.
            const float c = -60.f + 10.f * static_cast<float>(call);
            if (gunSprite) gunSprite->setRotation(90.f);
            fireIntoParent(2, -c - 180.f, Vec2(m.x, m.y + 180.f));
            if (call == 7) endAttackBoss123();
        }));
    }
}

void EnemyModel::shootTypeBoss2()
{
    const int r = Random::uniformInt(1, 3);
    const Vec2 corner = lowerLeftCorner();
    if (r == 1) {
        runAction(pattern(4, 0.5f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            // The angles passed are -120, -135, -150 and -165, so the paired shots rise from
            // steeply down to nearly level, towards the left.
            const float c = -60.f + 15.f * static_cast<float>(call);
            fireIntoParent(3, -c - 180.f, bossPointInParent(corner, shootPosBoss2[1]));
            fireIntoParent(3, -c - 180.f, bossPointInParent(corner, shootPosBoss2[2]));
            if (call == 3) endAttackBoss123();
        }));
    } else if (r == 2) {
        runAction(pattern(4, 0.4f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            fireIntoParent(4, 180.f, bossPointInParent(corner, shootPosBoss2[3]));
            if (call == 3) endAttackBoss123();
        }));
    } else {
        runAction(pattern(4, 0.2f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            // Three bullets a call over four calls make 12, at 15, 35 and 55 degrees below
            // straight left.
            for (float degrees : {195.f, 215.f, 235.f})
                fireIntoParent(4, degrees, bossPointInParent(corner, shootPosBoss2[0]));
            if (call == 3) endAttackBoss123();
        }));
    }
}

void EnemyModel::shootTypeBoss3(Vec2 target)
{
    const int r = Random::uniformInt(1, 5);
    const Vec2 corner = lowerLeftCorner();
    switch (r) {
    case 1:
        runAction(pattern(4, 0.5f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            const float c = -60.f + 15.f * static_cast<float>(call);
            fireIntoParent(3, -c - 180.f, bossPointInParent(corner, shootPosBoss3[1]));
            fireIntoParent(3, -c - 180.f, bossPointInParent(corner, shootPosBoss3[0]));
            if (call == 3) endAttackBoss123();
        }));
        break;
    case 2:
        runAction(pattern(4, 0.4f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            fireIntoParent(4, 180.f, bossPointInParent(corner, shootPosBoss3[3]));
            if (call == 3) endAttackBoss123();
        }));
        break;
    case 3:
        runAction(pattern(4, 0.2f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            for (float degrees : {180.f, 200.f, 220.f})
                fireIntoParent(4, degrees, bossPointInParent(corner, shootPosBoss3[2]));
            if (call == 3) endAttackBoss123();
        }));
        break;
    case 4:
        runAction(pattern(4, 0.4f, [this, corner](int call) {
            playBossSound(kSoundBulletBoss);
            // c takes -10, 5, 20 and 35, so the shots climb from 10 degrees below straight left
            // (-170) to 35 above it (-215).
            const float c = -10.f + 15.f * static_cast<float>(call);
            fireIntoParent(1, -c - 180.f, bossPointInParent(corner, shootPosBoss3[2]));
            if (call == 3) endAttackBoss123();
        }));
        break;
    default: {
        // The rocket: fired at once, no action, so the next attack comes a full countdown later.
        playBossSound(kSoundRocket);
        float a = aimAngle(getPosition(), target);
        if (target.y > getPositionY()) a = -a;
        fireIntoParent(12, -a, bossPointInParent(corner, shootPosBoss3[4]));
        // No pattern runs here whose last call could restart the countdown, so it is done
        // directly; there is no action to stop either.
        wait();
        break;
    }
    }
}
