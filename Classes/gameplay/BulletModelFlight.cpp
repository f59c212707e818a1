// Flights of the bullets, the M fragments and the particle effects some boss bullets carry.

#include <cmath>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleMeteor.h"
#include "engine/scene/SpriteFrame.h"
#include "gameplay/BulletModel.h"
#include "utils/GameConstants.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
// Kept as a double so that along() works out the angle in double precision and rounds to float
// just once, at the end.
constexpr double kPi = 3.14159265358979323846;
constexpr int kImgGrenade = 118;
constexpr int kImgParticleMain = 102;
constexpr int kImgBossSpark = 10;
/// Speed and flight of the ordinary enemies' shot; the grenade's roll.
constexpr float kEnemyShotDistance = 600.f;
// 600 px in 1.3 s is about 460 px per second.
constexpr float kEnemyShotTime = 1.3f;
constexpr float kGrenadeRoll = 100.f;
constexpr float kGrenadeLife = 15.f;

/// (cos a, sin a) x distance, a in degrees, in double precision.
Vec2 along(float degrees, double distance)
{
    const double a = static_cast<double>(degrees) * kPi / 180.0;
    return Vec2(static_cast<float>(std::cos(a) * distance), static_cast<float>(std::sin(a) * distance));
}

/// The boss spark colours, also the fire trail's: components given as written (0..255, an alpha of 1), as boss 6's
/// fire takes them; the particle system saturates what lies above 1, so they burn yellow to white.
constexpr Color4F kSparkStart{200.f, 200.f, 0.f, 1.f};
constexpr Color4F kSparkEnd{125.f, 125.f, 125.f, 1.f};

// The values in which the two spark effects differ; everything else about them is fixed in
// makeSparks.
struct SparkSettings {
    int particles;
    float speed;
    float startSize, startSizeVar, endSize, endSizeVar;
    float radialAccel;
    Vec2 posVar;
};

// Builds the system without placing or attaching it: the caller sets the position and adds it as a
// child. Null when the engine gives no particle system.
ParticleMeteor* makeSparks(const SparkSettings& s)
{
    ParticleMeteor* sparks = ParticleMeteor::createWithTotalParticles(s.particles);
    if (!sparks) return nullptr;
    sparks->setPositionType(ParticleSystem::PositionType::RELATIVE);
    sparks->setStartColor(kSparkStart);
    sparks->setEndColor(kSparkEnd);
    sparks->setSpeed(s.speed);
    sparks->setSpeedVar(0.f);
    sparks->setAngle(0.f);
    sparks->setAngleVar(360.f);
    sparks->setStartSize(s.startSize);
    sparks->setStartSizeVar(s.startSizeVar);
    sparks->setEndSize(s.endSize);
    sparks->setEndSizeVar(s.endSizeVar);
    sparks->setLife(0.4f);
    sparks->setLifeVar(0.8f);
    sparks->setRadialAccel(s.radialAccel);
    sparks->setRadialAccelVar(0.f);
    sparks->setTangentialAccelVar(200.f);
    sparks->setGravity(Vec2(0.f, 0.f));
    sparks->setTexture(MySprite::getTexttureCacle(kImgBossSpark));
    sparks->setPosVar(s.posVar);
    return sparks;
}
} // namespace

// Flies straight for a time fixed by the type, so a larger range makes the bullet faster and not
// longer-lived. With range 1 and 180 degrees the move is 550 px to the left.
void BulletModel::moveTypeMain(float degrees, float range)
{
    const Vec2 delta = along(degrees, static_cast<double>(kMainDistance) * static_cast<double>(range));
    runAction(Sequence::create(MoveBy::create(getBulletFlyTime(bulletType), delta), CallFunc::create([this] {
                                   // An M bullet splits at the end of its range as it does on a hit.
                                   if (bulletType == WEAPON_M) createSubBL();
                                   // Must stay last: createSubBL needs the parent and position
                                   // that the removal takes away, and the removal may drop the
                                   // last reference to this bullet.
                                   removeFromParent();
                               })));
}

// Spreads the fragments evenly from 0 degrees, whatever direction this bullet had. They carry a
// type other than WEAPON_M, so they do not split again at the end of their own range.
void BulletModel::createSubBL()
{
    Node* parent = getParent();
    if (!parent) return;
    // Integer division: level 1 gives 5 fragments, levels 2 and 3 give 6, level 4 gives 7. With
    // seven, 7 x 51 = 357, so the last gap is 54 degrees.
    const int n = bulletLevel / 2 + 5;
    // Integer spread: seven fragments are 51 degrees apart.
    const int spread = 360 / n;
    for (int i = 0; i < n; ++i) {
        BulletModel* fragment = create(true, BULLET_M_FRAGMENT, bulletLevel, static_cast<float>(i * spread));
        if (!fragment) continue;
        // The position is in the parent's space, so it holds only because the fragment joins the
        // same parent.
        fragment->setPosition(getPosition());
        parent->addChild(fragment);
    }
}

// Type 0 flies a straight line by action. The grenade takes only the sign of v.x from its angle
// and starts level at 100 px per second to that side; an x of exactly 0 counts as left.
void BulletModel::moveTypeEnemies(float degrees)
{
    const Vec2 v = along(degrees, kEnemyShotDistance);
    if (bulletType == 0) {
        runAction(Sequence::create(MoveBy::create(kEnemyShotTime, v), RemoveSelf::create()));
        return;
    }
    // The grenade: gravity and the lands shape its path.
    if (PhysicsBody* physics = getPhysicsBody()) physics->setVelocity(Vec2(v.x > 0.f ? kGrenadeRoll : -kGrenadeRoll, 0.f));
    // Ends a grenade that has hit nothing; its path comes from the physics body, so no move action
    // marks its end.
    runAction(Sequence::create(DelayTime::create(kGrenadeLife), RemoveSelf::create()));
}

// A type without a flight returns before any action starts, so it gets neither a movement nor a
// timed removal here.
void BulletModel::moveTypeBoss(float degrees)
{
    float distance = 0.f;
    float duration = 0.f;
    if (!getBossFlight(bulletType, distance, duration)) return;
    const Vec2 v = along(degrees, distance);
    PhysicsBody* physics = getPhysicsBody();
    switch (bulletType) {
    // An arc: the bullet covers v in the given time while rising 500 px above the straight path at
    // the middle.
    case 2: runAction(Sequence::create(JumpBy::create(duration, v, 500.f, 1), RemoveSelf::create())); break;
    case 9:
    case 11: runAction(Sequence::create(JumpBy::create(duration, v, 1000.f, 1), RemoveSelf::create())); break;
    // Here the flight's distance serves as a speed: v.x goes to the body as pixels per second, and
    // the fixed 3 s below replace the duration.
    case 3:
        // Thrown sideways; it falls under gravity.
        if (physics) physics->setVelocity(Vec2(v.x, 0.f));
        runAction(Sequence::create(DelayTime::create(3.f), RemoveSelf::create()));
        break;
    // Action and body work together: the action shifts the bullet by half of v.x during the flight
    // time, while the body is thrown up and to the same side. The bullet lives for the flight time
    // plus 5 s.
    case 13:
        runAction(Sequence::create(MoveBy::create(duration, Vec2(v.x / 2.f, 0.f)), DelayTime::create(5.f),
                                   RemoveSelf::create()));
        if (physics) physics->setVelocity(Vec2(v.x > 0.f ? 100.f : -100.f, 400.f));
        break;
    default: runAction(Sequence::create(MoveBy::create(duration, v), RemoveSelf::create())); break;
    }
}

// Cuts cells of 71 x 55 from one row, at x = 0, 71, 142, 213 and 284; at 0.1 s each, one spin
// takes 0.5 s. Cells that cannot be made are left out, and null comes back when there are none.
Animate* BulletModel::getEffectBomb()
{
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < 5; ++i) {
        if (SpriteFrame* frame = MySprite::createSpriteFrame(kImgGrenade, Rect(i * 71.f, 0.f, 71.f, 55.f)))
            frames.pushBack(frame);
    }
    if (frames.empty()) return nullptr;
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    return Animate::create(animation);
}

// The fire is a child of the bullet, so `at` is in the bullet's own space and the fire ends with
// the bullet.
void BulletModel::addFire(const Vec2& at)
{
    ParticleMeteor* fire = ParticleMeteor::createWithTotalParticles(100);
    if (!fire) return;
    fire->setPositionType(ParticleSystem::PositionType::GROUPED);
    fire->setStartColor(kSparkStart);
    fire->setEndColor(kSparkEnd);
    fire->setSpeed(150.f);
    fire->setSpeedVar(20.f);
    fire->setAngle(0.f);
    fire->setAngleVar(15.f);
    fire->setStartSize(40.f);
    fire->setStartSizeVar(5.f);
    fire->setEndSize(16.f);
    fire->setEndSizeVar(16.f);
    fire->setLife(0.f);
    fire->setLifeVar(0.4f);
    fire->setGravity(Vec2(0.f, 0.f));
    fire->setTexture(MySprite::getTexttureCacle(kImgParticleMain));
    fire->setPosition(at);
    addChild(fire);
}

// The negative radial acceleration pulls the sparks back towards their centre after they fly out.
void BulletModel::addEffectBL8()
{
    ParticleMeteor* sparks = makeSparks({250, 400.f, 25.f, 25.f, 30.f, 50.f, -1000.f, Vec2(20.f, 20.f)});
    if (!sparks) return;
    // Half the unscaled content size is the middle of the picture in the bullet's own space,
    // whatever its scale.
    sparks->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
    addChild(sparks);
}

void BulletModel::addEffectBL9()
{
    ParticleMeteor* sparks = makeSparks({200, 200.f, 15.f, 10.f, 15.f, 20.f, -800.f, Vec2(10.f, 10.f)});
    if (!sparks) return;
    sparks->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
    addChild(sparks);
}
