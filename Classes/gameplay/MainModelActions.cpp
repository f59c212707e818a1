// The soldier's actions: walking, jumping, shooting, items, hits, death and revive.

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ParticleExplosion.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/BulletModel.h"
#include "gameplay/MainModel.h"
#include "utils/GameConstants.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
/// Node tags the play screen gives the soldier: in the world layer, or riding a moving land (its parent).
constexpr int kTagInWorld = 10;
constexpr int kTagRiding = 9;
constexpr float kStep = 7.f;
/// How far behind the farthest point reached the soldier may walk back (one screen width).
constexpr float kBackLimit = 1200.f;
/// The left edge of the world, measured from the soldier's left side.
constexpr float kLeftEdge = 5.f;
constexpr float kJumpSpeed = 600.f;
constexpr float kSpringSpeed = 1000.f;
constexpr int kSoundLanding = 13;
constexpr int kSoundFirstWeapon = 4;
constexpr int kActionRecoil = 5;
constexpr int kTagBlood = 6;
constexpr int kImgHeart = 80;
constexpr int kImgBlood = 103;
constexpr int kShieldTicks = 240;
constexpr int kRebornOffset = 25;
} // namespace

bool MainModel::setMove(int dir)
{
    PhysicsBody* physics = body();
    if (deadFlag || !physics || !physics->isEnabled()) return false;
    if (dir == 0) {
        moving = false;
        physics->setVelocity(Vec2(0.f, physics->getVelocity().y));
        return false;
    }
    if (dir != 1 && dir != -1) return false;
    moving = true;
    const bool right = dir == 1;
    if (faceRight != right) {
        // Mirrors the body and, with it, the gun.
        bodySprite->setScaleX(-bodySprite->getScaleX());
        faceRight = right;
    }
    if (collisionWall == dir) return false;
    const float x = getPositionX();
    if (right) {
        setPositionX(x + kStep);
        const float nx = getPositionX();
        if (nx > static_cast<float>(maxX) && getTag() == kTagInWorld && enableMaxX) maxX = static_cast<int>(nx);
        return true;
    }
    const float left = x - getContentSize().width / 2.f;
    const float limit = static_cast<float>(maxX) - kBackLimit;
    const bool inWorld = left >= kLeftEdge && left > limit && getTag() == kTagInWorld;
    // While riding, only the ridden land's position counts against the limit.
    const bool riding = getTag() == kTagRiding && getParent() && getParent()->getPositionX() > limit;
    if (!inWorld && !riding) return false;
    setPositionX(x - kStep);
    return true;
}

void MainModel::jump(bool normal)
{
    if (deadFlag) return;
    PhysicsBody* physics = body();
    if (normal) {
        if (jumping) return;
        jumping = true;
        if (physics) physics->setVelocity(Vec2(physics->getVelocity().x, kJumpSpeed));
        return;
    }
    // A spring launches even in mid-air.
    jumping = true;
    frameTick = 0;
    if (physics) physics->setVelocity(Vec2(physics->getVelocity().x, kSpringSpeed));
}

void MainModel::enableJump()
{
    if (!jumping) return;
    AppManager::getInstance()->playSoundEff(kSoundLanding);
    jumping = false;
    frameTick = 0;
    if (PhysicsBody* physics = body()) physics->setVelocity(Vec2(physics->getVelocity().x, 0.f));
}

void MainModel::shoot()
{
    if (curHealth < 1 || deadFlag || fireCooldown > 0) return;
    fireCooldown = getFireInterval(bulletType, bulletLevel);
    const double reach = 0.65 * static_cast<double>(getContentSize().width);
    const Vec2 muzzle(static_cast<float>(getPositionX() + (faceRight ? reach : -reach)), getPositionY() - 5.f);
    const float base = faceRight ? 0.f : 180.f;
    setEffectShoot();
    AppManager::getInstance()->playSoundEff(kSoundFirstWeapon + bulletType);

    Node* parent = getParent();
    auto fire = [&](float degrees, const Vec2& at) {
        BulletModel* bullet = BulletModel::create(true, bulletType, bulletLevel, degrees);
        if (!bullet || !parent) return;
        bullet->setPosition(at);
        parent->addChild(bullet);
    };
    switch (bulletType) {
    case WEAPON_L: {
        const int n = bulletLevel / 2 + 3;
        const float first = base - static_cast<float>(n - 1) * 7.5f;
        for (int i = 0; i < n; ++i) fire(first + 12.f * static_cast<float>(i), muzzle);
        break;
    }
    case WEAPON_B: {
        const int n = Random::uniformInt(bulletLevel > 3 ? 2 : 1, bulletLevel + 1);
        for (int i = 0; i < n; ++i) {
            const int dx = Random::uniformInt(-20, 15);
            const int dy = Random::uniformInt(-20, 20);
            fire(base, muzzle + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
        }
        break;
    }
    default: fire(base, muzzle); break;
    }
}

void MainModel::setEffectShoot()
{
    if (!gunSprite) return;
    gunSprite->stopActionByTag(kActionRecoil);
    Action* recoil = Sequence::create(RotateTo::create(0.15f, -15.f), RotateTo::create(0.15f, 0.f));
    recoil->setTag(kActionRecoil);
    gunSprite->runAction(recoil);
}

void MainModel::setEffGun()
{
    if (!gunSprite || gunSprite->getActionByTag(kActionRecoil)) return;
    gunSprite->setRotation(gunTilt ? 2.f : -2.f);
    gunTilt = !gunTilt;
}

void MainModel::eatItem(int kind)
{
    if (kind >= ITEM_WEAPON_F && kind <= ITEM_WEAPON_B)
        setBulletType(kind - ITEM_WEAPON_F);
    else if (kind == ITEM_LIFE)
        itemHealth();
}

void MainModel::itemHealth()
{
    ++curHealth;
    ParticleExplosion* hearts = ParticleExplosion::createWithTotalParticles(10);
    if (!hearts) return;
    hearts->setPositionType(ParticleSystem::PositionType::GROUPED);
    hearts->setTexture(MySprite::getTexttureCacle(kImgHeart));
    hearts->setPosVar(Vec2(50.f, 20.f));
    const Color4F red(1.f, 0.f, 0.f, 1.f);
    hearts->setStartColor(red);
    hearts->setStartColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    hearts->setEndColor(red);
    hearts->setEndColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    hearts->setSpeed(0.f);
    hearts->setSpeedVar(0.f);
    hearts->setAngle(0.f);
    hearts->setAngleVar(0.f);
    hearts->setStartSize(0.f);
    hearts->setStartSizeVar(0.f);
    hearts->setEndSize(30.f);
    hearts->setEndSizeVar(20.f);
    hearts->setDuration(0.5f);
    hearts->setLife(1.f);
    hearts->setLifeVar(0.5f);
    hearts->setGravity(Vec2(0.f, 100.f));
    hearts->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
    hearts->setAutoRemoveOnFinish(false);
    addChild(hearts);
    hearts->runAction(Sequence::create(DelayTime::create(2.f), RemoveSelf::create()));
}

void MainModel::beShoot(int damage, const Vec2& from, int kind)
{
    if (deadFlag) return;
    // The shield does not protect from death zones.
    if (kind != 1 && shieldTime > 0) return;
    curHealth -= damage;
    if (kind == 1) {
        // Back onto the edge the soldier fell from, 25 pixels inside it.
        if (seperatePosition.x < rebornPosition.x) {
            rebornOffsetX = kRebornOffset;
            rebornPosition.x = seperatePosition.x;
        } else if (seperatePosition.x > rebornPosition.x) {
            rebornOffsetX = -kRebornOffset;
        }
        die(0);
        return;
    }
    if (kind == 2)
        rebornOffsetX = 0;
    else
        rebornOffsetX = rebornPosition.x < from.x ? -kRebornOffset : kRebornOffset;
    die(getPositionX() < from.x ? 1 : -1);
}

void MainModel::die(int dir)
{
    deadFlag = true;
    setEffectBleed();
    PhysicsBody* physics = body();
    if (curHealth <= 0) {
        if (physics) physics->setEnabled(false);
        setVisible(false);
        return;
    }
    // The knock-back goes up and back whichever side the hit came from.
    if (dir != 0 && physics) physics->setVelocity(Vec2(-50.f, 400.f));
    bodySprite->runAction(Sequence::create(Repeat::create(RotateBy::create(0.2f, 220.f), 5), CallFunc::create([this] {
                                               if (PhysicsBody* b = body()) b->setEnabled(false);
                                               setVisible(false);
                                           }),
                                           DelayTime::create(0.2f), CallFunc::create([this] {
                                               if (curHealth > 0) reborn(0);
                                           })));
}

void MainModel::preloadPictures()
{
    for (int id : {kImgBlood, kImgHeart}) MySprite::getTexttureCacle(id);
}

void MainModel::setEffectBleed()
{
    if (auto* blood = dynamic_cast<ParticleSystem*>(getChildByTag(kTagBlood))) {
        blood->resetSystem();
        return;
    }
    ParticleExplosion* blood = ParticleExplosion::createWithTotalParticles(50);
    if (!blood) return;
    blood->setPositionType(ParticleSystem::PositionType::FREE);
    blood->setSpeedVar(40.f);
    blood->setAngle(0.f);
    blood->setAngleVar(360.f);
    blood->setStartSize(20.f);
    blood->setStartSizeVar(40.f);
    blood->setEndSize(10.f);
    blood->setEndSizeVar(10.f);
    blood->setLife(0.2f);
    blood->setLifeVar(0.7f);
    blood->setGravity(Vec2(0.f, 0.f));
    blood->setPosVar(Vec2(15.f, 15.f));
    blood->setDuration(0.2f);
    blood->setEndSpinVar(200.f);
    blood->setTexture(MySprite::getTexttureCacle(kImgBlood));
    blood->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
    // Kept for the later deaths, which restart it.
    blood->setAutoRemoveOnFinish(false);
    addChild(blood, 0, kTagBlood);
}

void MainModel::reborn(int lives)
{
    setBulletType(WEAPON_F);
    curHealth += lives;
    if (lives > 0) stopAllActions();
    setVisible(true);
    setRotation(0.f);
    setPosition(Vec2(rebornPosition.x + static_cast<float>(rebornOffsetX), rebornPosition.y));
    rebornOffsetX = 0;
    deadFlag = false;
    enableJump();
    setRebornSheild();
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                   if (PhysicsBody* b = body()) {
                                       b->setEnabled(true);
                                       b->setVelocity(Vec2(0.f, 0.f));
                                   }
                               })));
    // From here the soldier may walk back up to a screen width again.
    if (getPositionX() <= static_cast<float>(maxX)) maxX = static_cast<int>(getPositionX() - 100.f);
}

void MainModel::setRebornSheild()
{
    shieldTime = kShieldTicks;
    shieldSprite->setVisible(true);
    shieldSprite->stopAllActions();
    shieldSprite->runAction(RepeatForever::create(
        Repeat::create(Sequence::create(FadeTo::create(0.3f, 100), FadeTo::create(0.3f, 255)), 10)));
}
