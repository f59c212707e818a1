// Ordinary enemies' firing patterns by kind and the riflemen's firing animation.
#include <functional>
#include <memory>
#include <utility>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "gameplay/BulletModel.h"
#include "gameplay/EnemyModel.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr int kBulletShot = 0;
constexpr int kBulletGrenade = -1;
// The riflemen's sheet, whose second row holds the firing cells 8..10.
constexpr int kRiflemanSheet = 113;
} // namespace

// Each handled kind ends its attack in wait(), at once or when its animation or volley is over. A
// dead enemy and an unlisted kind fire nothing and do not reach wait().
void EnemyModel::shoot(Vec2 target)
{
    if (health < 1) return;
    const Vec2 muzzle = getPosition();
    // Bullets leave at 0 degrees when facing right and 180 otherwise.
    const float a0 = direction > 0 ? 0.f : 180.f;
    switch (enemyType) {
    case 2:
        fireIntoParent(kBulletShot, a0, muzzle);
        setEffectShoot();
        break;
    case 3:
        // A fan of three: -15, 0 and 15 degrees facing right, 165, 180 and 195 facing left.
        for (float degrees : {a0 - 15.f, a0, a0 + 15.f}) {
            fireIntoParent(kBulletShot, degrees, muzzle);
            setEffectShoot();
        }
        break;
    case 4: {
        Sprite* grenade = fire(getParent(), kBulletGrenade, a0, muzzle);
        // fire() returns null when the enemy has no parent or no bullet could be made.
        if (grenade && direction < 0) grenade->setFlippedX(true);
        wait();
        break;
    }
    case 5: {
        float a = aimAngle(muzzle, target);
        // aimAngle() leaves out the sign, so a target above makes it negative here. The bullet
        // takes the opposite sign: for a target 100 right and 100 up, a is -45 and the bullet gets
        // 45.
        if (target.y > muzzle.y) a = -a;
        // The counter is shared, so it lasts from one run of the call to the next. Four runs 0.1 s
        // apart make three shots and then wait(). The muzzle is copied, so all three leave from
        // where the enemy stood at the start.
        auto left = std::make_shared<int>(3);
        auto volley = CallFunc::create([this, left, a, muzzle] {
            if (*left > 0) {
                --*left;
                fireIntoParent(kBulletShot, -a, muzzle);
            } else {
                wait();
            }
        });
        runAction(Repeat::create(Sequence::create(volley, DelayTime::create(0.1f)), 4));
        break;
    }
    case 10: {
        float a = aimAngle(muzzle, target);
        if (target.y > muzzle.y) a = -a;
        // The gun sprite turns by a while the bullet gets -a, as their angles run in opposite
        // senses.
        gunSprite->setRotation(a);
        fireIntoParent(kBulletShot, -a, muzzle);
        wait();
        break;
    }
    case 11: {
        // State of the sweep: six shots 15 degrees apart cover 75 degrees, and the seventh run
        // calls wait().
        struct Sweep {
            int left = 6;
            float angle = 0.f;
        };
        auto sweep = std::make_shared<Sweep>();
        float step;
        // The step turns the sweep toward the target's side. Facing right with the target above,
        // the gun goes 0, -15 and on to -75, and the bullets 0 to 75. Facing left the comparison
        // is mirrored, because the gun starts from 180.
        if (direction > 0) {
            sweep->angle = 0.f;
            step = target.y > muzzle.y ? -1.f : 1.f;
        } else {
            sweep->angle = 180.f;
            step = target.y < muzzle.y ? -1.f : 1.f;
        }
        auto shot = CallFunc::create([this, sweep, step, muzzle] {
            if (sweep->left > 0) {
                --sweep->left;
                gunSprite->setRotation(sweep->angle);
                fireIntoParent(kBulletShot, -sweep->angle, muzzle);
                sweep->angle += 15.f * step;
            } else {
                wait();
            }
        });
        runAction(Repeat::create(Sequence::create(shot, DelayTime::create(0.1f)), 7));
        break;
    }
    default:
        break;
    }
}

// Plays three cells of 0.2 s on the body and calls wait() after them. Without an animation wait()
// is called at once, so the firing cycle still goes on.
void EnemyModel::setEffectShoot()
{
    Vector<SpriteFrame*> frames;
    for (int cell = 8; cell <= 10; ++cell) {
        if (SpriteFrame* frame = MySprite::createSpriteFrame(kRiflemanSheet, getEnemyFrameRect(cell, enemyType)))
            frames.pushBack(frame);
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.2f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    CallFunc* reload = CallFunc::create([this] { wait(); });
    if (animate)
        bodySprite->runAction(Sequence::create(animate, reload));
    else
        bodySprite->runAction(reload);
}

namespace {
// One observer serves all enemies. Being a static inside the function, it is built at first use
// and does not depend on the start-up order of other globals.
std::function<void(const EnemyModel::Shot&)>& shotObserver()
{
    static std::function<void(const EnemyModel::Shot&)> observer;
    return observer;
}
} // namespace

void EnemyModel::setShotObserver(std::function<void(const Shot&)> observer) { shotObserver() = std::move(observer); }

// Position is in the given parent's space. The observer hears of a shot only after the bullet has
// joined the parent, so failed shots are not reported.
Sprite* EnemyModel::fire(Node* parent, int type, float degrees, Vec2 position)
{
    if (!parent) return nullptr;
    BulletModel* bullet = BulletModel::create(false, type, 1, degrees);
    if (!bullet) return nullptr;
    bullet->setPosition(position);
    parent->addChild(bullet);
    if (shotObserver()) shotObserver()(Shot{type, degrees, position, parent});
    return bullet;
}

void EnemyModel::fireIntoParent(int type, float degrees, Vec2 position) { fire(getParent(), type, degrees, position); }

// The bullet becomes a child of the enemy, so the point is in the enemy's own space and the bullet
// is carried along as the enemy moves.
void EnemyModel::fireIntoSelf(int type, float degrees, Vec2 point) { fire(this, type, degrees, point); }
