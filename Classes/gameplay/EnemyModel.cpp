// Ordinary enemies: creation by kind, the blink-in, the per-update step (timer, walking, flying, facing),
// hits, death, revival, removal and turning. Firing is in EnemyModelShoot.cpp, the effects in
// EnemyModelEffects.cpp, the bosses in EnemyModelBoss*.cpp.
#include "gameplay/EnemyModel.h"

#include <cmath>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/ItemModel.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr const char* kTag = "EnemyModel";

// Sound ids of the death.
constexpr int kSoundEnemyDie = 14;
constexpr int kSoundBreakBox = 3;

// One row per kind. A kind that is not dynamic is neither pulled by gravity nor pushed by impacts,
// which suits the flyer, moved by setPosition, and the turrets.
struct KindInfo {
    int imageId;
    int firstCell; // cell of the sheet shown at birth; -1 for a whole picture
    double base;   // maxHealth = int(base x (map x 0.5 + k))
    double k;
    bool dynamic;
    int gunImageId; // -1: no gun
};

// Null for a kind outside the table.
const KindInfo* kindInfo(int kind)
{
    static const KindInfo k0{115, 0, 80, 1, true, -1};
    static const KindInfo k1{114, 0, 35, 1, true, -1};
    static const KindInfo k2{113, 0, 25, 1, true, -1};
    // Shares its sheet with kind 2; at 7 columns a row, cell 7 is the first cell of the second
    // row.
    static const KindInfo k3{113, 7, 15, 0.5, true, -1};
    static const KindInfo k4{117, 0, 35, 1, true, -1};
    static const KindInfo k5{116, 0, 20, 1, false, -1};
    static const KindInfo k10{96, -1, 60, 0.5, false, 98};
    static const KindInfo k11{96, -1, 60, 0.5, false, 97};
    switch (kind) {
    case 0: return &k0;
    case 1: return &k1;
    case 2: return &k2;
    case 3: return &k3;
    case 4: return &k4;
    case 5: return &k5;
    case 10: return &k10;
    case 11: return &k11;
    default: return nullptr;
    }
}

// Physics of an ordinary enemy: lands and bricks stop it; player, lands, bricks, boxes and both kinds of
// bullet report contacts.
constexpr int kEnemyContactTest = CATEGORY_PLAYER | CATEGORY_LAND | CATEGORY_BRICK | CATEGORY_BOX |
                                  CATEGORY_PLAYER_BULLET | CATEGORY_ENEMY_BULLET; // 207
// Player, boxes and bullets are missing here: touching them is reported, but they do not stop the
// enemy.
constexpr int kEnemyCollision = CATEGORY_LAND | CATEGORY_BRICK;                     // 6
} // namespace

EnemyModel::~EnemyModel()
{
    // The pictures' actions hold callbacks into this node; without a clean-up removal they would outlive it.
    if (bodySprite) bodySprite->stopAllActions();
    if (gunSprite) gunSprite->stopAllActions();
}

// The kind must be set before initEnemy, which looks up the table with it. On failure release()
// drops the only reference and so deletes the enemy.
EnemyModel* EnemyModel::createEnemy(int kind, int lives, actionGame move)
{
    auto* enemy = new EnemyModel();
    enemy->enemyType = kind;
    enemy->life = lives;
    enemy->action = move;
    if (!enemy->init() || !enemy->initEnemy()) {
        ENGINE_LOGE(kTag, "createEnemy: no enemy of kind %d exists; the record is skipped", kind);
        enemy->release();
        return nullptr;
    }
    enemy->born();
    enemy->autorelease();
    return enemy;
}

bool EnemyModel::initEnemy()
{
    const KindInfo* info = kindInfo(enemyType);
    if (!info) return false;
    const int map = AppManager::getInstance()->getLevel();
    // The fraction is cut off: kind 3 on map 2 gets 15 x (1 + 0.5) = 22.5, so 22; kind 0 on map 2
    // gets 80 x 2 = 160.
    maxHealth = static_cast<int>(info->base * (map * 0.5 + info->k));

    bodySprite = info->firstCell >= 0 ? MySprite::create(info->imageId, getEnemyFrameRect(info->firstCell, enemyType))
                                      : MySprite::create(info->imageId);
    if (!bodySprite) return false;
    if (info->gunImageId >= 0) {
        gunSprite = MySprite::create(info->gunImageId);
        // The gun turns about a point a quarter of its width from its left end, not about its
        // middle.
        gunSprite->setAnchorPoint(Vec2(0.25f, 0.5f));
        bodySprite->addChild(gunSprite, 1, 1);
    }

    // Must come before the size is measured: the node's size and the physics box are the scaled
    // picture, as it appears on screen.
    Util::reScaleSprite(bodySprite);
    const Size picture = bodySprite->getContentSize();
    const Size size(picture.width * bodySprite->getScaleX(), picture.height * bodySprite->getScaleY());
    setContentSize(size);
    bodySprite->setPosition(Vec2(size.width * 0.5f, static_cast<float>(size.height * 0.5 - 3.0)));
    addChild(bodySprite);
    if (gunSprite) gunSprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));

    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(100.f, 0.f, 0.f));
    if (!body) return false;
    body->setDynamic(info->dynamic);
    body->setRotationEnable(false);
    body->setCategoryBitmask(CATEGORY_ENEMY);
    body->setContactTestBitmask(kEnemyContactTest);
    body->setCollisionBitmask(kEnemyCollision);
    setPhysicsBody(body);
    // Stays off until the blink-in ends, so a new enemy has no contacts yet.
    body->setEnabled(false);
    return true;
}

// Used for the first appearance and for each revival, which therefore starts at full health and at
// the initial position. The timer is still -1 during the four fades of 0.5 s, so update() does
// nothing until the callback sets it to 0.
void EnemyModel::born()
{
    health = maxHealth;
    bodySprite->setVisible(true);
    if (gunSprite) gunSprite->setVisible(true);
    setPosition(initPosition);
    bodySprite->runAction(Sequence::create(FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 255),
                                           FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 255),
                                           CallFunc::create([this] {
                                               if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(true);
                                               shootTimer = 0;
                                           })));
}

// Scales the level position by the picture's scale and lifts it by half the picture's height. With
// scale 0.5 and a picture 80 high, (100, 200) becomes (50, 120). The result is kept because born()
// returns the enemy there.
void EnemyModel::setInitPosition(Vec2 p)
{
    if (bodySprite) {
        p.x *= bodySprite->getScaleX();
        p.y = (p.y + bodySprite->getContentSize().height / 2) * bodySprite->getScaleY();
    }
    setPosition(p);
    initPosition = p;
}

// Three states of shootCount steer this: above 0 the enemy moves and counts down, at 0 it fires or
// skips the shot, and at -1 it stands still until wait() reloads the count.
void EnemyModel::update(float dt, Vec2 target)
{
    const int t = shootTimer;
    if (t >= 60) {
        shootTimer = 0;
        // Kinds 0 and 1 are left out, so their count stays above 0 and they walk without ever
        // firing.
        if (shootCount > 0 && enemyType > 1) --shootCount;
    } else if (t >= 0) {
        // At 60 updates a second the step is about 1.02, cut to 1. A factor of exactly 60 could
        // fall just below 1 on a slightly short dt, and the cut would leave the timer standing.
        shootTimer = static_cast<int>(static_cast<float>(t) + dt * 61.f);
    } else {
        return; // blinking in or dead
    }

    const Vec2 position = getPosition();
    if (shootCount == 0 && enemyType >= 2) {
        // Set before the shot, so the next updates neither fire again nor move the enemy while the
        // shot runs.
        shootCount = -1;
        // A player more than 1200 px away along x is not shot at; the countdown simply starts
        // again.
        if (std::fabs(position.x - target.x) > 1200.f)
            wait();
        else
            shoot(target);
        return;
    }
    // What follows runs on timer values 0, 3, 6 and so on, about 20 times a second at 60 updates,
    // which sets the pace of both the pictures and the movement.
    if (shootCount < 1 || shootTimer % 3 != 0) return;

    // Runs through 0..6, the seven cells of one row.
    if (++frameIndex > 6) frameIndex = 0;
    switch (enemyType) {
    case 0:
    case 1:
    case 2:
        bodySprite->setTextureRect(getEnemyFrameRect(frameIndex, enemyType));
        walk(dt);
        break;
    case 3:
        direction = target.x < position.x ? -1 : 1;
        bodySprite->setFlippedX(direction < 0);
        break;
    case 4:
        bodySprite->setTextureRect(getEnemyFrameRect(frameIndex, enemyType));
        direction = target.x < position.x ? -1 : 1;
        break;
    case 5:
        bodySprite->setTextureRect(getEnemyFrameRect(frameIndex, enemyType));
        direction = target.x < position.x ? -1 : 1;
        bodySprite->setFlippedX(direction < 0);
        fly(dt, target);
        break;
    case 10: {
        // aimAngle gives the same 0..180 for a target above and below, so the sign tells them
        // apart: 45 degrees up and to the right becomes -45.
        float a = aimAngle(position, target);
        if (target.y > position.y) a = -a;
        gunSprite->setRotation(a);
        break;
    }
    case 11:
        direction = target.x < position.x ? -1 : 1;
        gunSprite->setRotation(direction < 0 ? 180.f : 0.f);
        break;
    default:
        break;
    }
}

// dt is that of one update although the step is taken on every third timer value: at speed 1 and
// 60 updates a second it is 2.5 px a step, roughly 50 px a second.
void EnemyModel::walk(float dt)
{
    const float step = static_cast<float>(action.speed * 150) * dt * static_cast<float>(direction);
    setPositionX(getPositionX() + step);
}

// Keeps to the right of the player: with the target at x = 1000 it moves left beyond 1500, right
// below 1450, and holds x in between. Within 150 px of the target's height it drifts upwards at a
// rate that does not depend on its speed.
void EnemyModel::fly(float dt, Vec2 target)
{
    const float speed = static_cast<float>(action.speed);
    Vec2 p = getPosition();
    if (p.x > target.x + 500.f)
        p.x -= speed * 150.f * dt;
    else if (p.x < target.x + 450.f)
        p.x += speed * 150.f * dt;
    if (p.y > target.y + 150.f)
        p.y -= speed * 50.f * dt;
    else if (p.y < target.y - 150.f)
        p.y += speed * 50.f * dt;
    else
        p.y += dt * 50.f * 0.5f;
    setPosition(p);
}

// Reloads the countdown; one count is one timer cycle, so a 3 means about three seconds to the
// next shot. This also ends the standstill at -1.
void EnemyModel::wait()
{
    if (bossFlag) {
        shootCount = enemyType == 1 ? 5 : 6;
        return;
    }
    switch (enemyType) {
    case 2:
    case 4: shootCount = 3; break;
    case 3:
    case 5:
    case 10:
    case 11: shootCount = 4; break;
    default: break; // kinds 0 and 1 never count down
    }
}

void EnemyModel::beShoot(int damage)
{
    health -= damage;
    // Dying comes before the flash because die() stops every action on the picture and would
    // cancel a flash already started.
    if (health <= 0) die();
    setEffectBeShoot(bodySprite);
}

void EnemyModel::die()
{
    if (bodySprite) bodySprite->stopAllActions();
    // Makes update() return at once, so a dead enemy neither moves nor fires until born() has
    // finished its blink-in.
    shootTimer = -1;
    // A rifleman's firing animation runs on the body picture and ends with the reload; the stop above
    // cancels it, and without this reload the enemy would come back with the countdown stuck at -1 and
    // never move or fire again.
    if (!bossFlag && shootCount == -1 && (enemyType == 2 || enemyType == 3)) wait();

    if (bodySprite) {
        // The body stays on while the explosion plays and goes off after it. The picture is
        // hidden, not removed, because born() shows it again.
        bodySprite->runAction(Sequence::create(CallFunc::create([this] {
                                                   if (gunSprite) gunSprite->setVisible(false);
                                                   if (bossFlag) removeChildByTag(kTagBossSolid, true);
                                               }),
                                               explosionOrPause(), CallFunc::create([this] {
                                                   if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
                                                   bodySprite->setVisible(false);
                                               })));
    }
    // Turrets, kinds 10 and 11, leave no coins and play no death sounds here.
    if (bossFlag)
        startBossBurst();
    else if (enemyType != 10 && enemyType != 11)
        dropCoins();
    --life;
}

void EnemyModel::dropCoins()
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundEnemyDie);
    app->playSoundEff(kSoundBreakBox);
    const int n = Random::uniformInt(1, 3);
    for (int i = 0; i < n; ++i) {
        // One value of five gives gold, so each coin is gold with a chance of 20 percent.
        const int r = Random::uniformInt(0, 4);
        ItemModel* coin = ItemModel::create(r == 0 ? ITEM_GOLD_COIN : ITEM_SILVER_COIN);
        // Coins go into the enemy's own parent, at its position; without a parent the sounds still
        // play but no coin appears.
        if (!coin || !getParent()) continue;
        coin->setPosition(getPosition());
        getParent()->addChild(coin);
    }
}

// The wait runs on the node and not on the picture, so the stop in die() does not cancel it. The
// tag lets a second call during the wait see it and return, which avoids a double revival.
void EnemyModel::reborn(int delay)
{
    if (getActionByTag(kTagReborn)) return;
    Action* revival =
        Sequence::create(DelayTime::create(static_cast<float>(delay)), CallFunc::create([this] { born(); }));
    revival->setTag(kTagReborn);
    runAction(revival);
}

void EnemyModel::remove()
{
    // The two seconds leave room for the 0.8 s explosion. The removal comes last because it may
    // destroy the enemy.
    runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { removeFromParent(); })));
}

void EnemyModel::setBack()
{
    if (enemyType < 0 || enemyType > 2 || bossFlag) return;
    direction = -direction;
    // The pictures face right, so they are mirrored for a direction of -1.
    bodySprite->setFlippedX(direction <= 0);
}
