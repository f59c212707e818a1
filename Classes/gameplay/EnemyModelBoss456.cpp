// Bosses 4 to 6: set-up, sideways moves and floating, boss 6's particle eyes and head, and their attacks.
// Each attack is one action tagged 5 on the boss node; its end stops that action only.
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/ParticleMeteor.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/EnemyModel.h"
#include "utils/GameConstants.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr int kSoundBulletBoss = 10;
constexpr int kSoundRocket = 17;
// The ids for bosses 4 and 5 serve both the first picture and the walk frames in playBossWalk, so
// each must name a sheet whose cells lie side by side from x = 0.
constexpr int kImageBoss4 = 3;
constexpr int kImageBoss5 = 4;
constexpr int kImageBoss6 = 5;
constexpr int kImageParticleFire = 104;
constexpr int kParticleZ = 3;

// The unnamed namespace gives this helper and edgeBody internal linkage, so the functions of the
// same name for bosses 1 to 3 do not clash with them when linking.
void playBossSound(int id) { AppManager::getInstance()->playSoundEff(id); }

PhysicsBody* edgeBody(const std::vector<Vec2>& unit, float halfWidth, float halfHeight)
{
    std::vector<Vec2> points;
    points.reserve(unit.size());
    for (const Vec2& p : unit) points.emplace_back(p.x * halfWidth, p.y * halfHeight);
    return PhysicsBody::createEdgePolygon(points.data(), static_cast<int>(points.size()), PhysicsMaterial(0.f, 0.f, 0.f),
                                          1.f);
}

// The particle systems' colours are given as written (components above 1 saturate).
constexpr Color4F kFireStart{200.f, 200.f, 0.f, 1.f};
constexpr Color4F kFireEnd{125.f, 125.f, 125.f, 1.f};
} // namespace

bool EnemyModel::initBoss4()
{
    // The rectangle cuts out cell 0 of the sheet, so the content size comes from one cell and not
    // from the whole row. The cell size must match the one in setEffectBoss4.
    setUpBossPicture(MySprite::create(kImageBoss4, Rect(0.f, 0.f, 395.f, 350.f)), 0.f);
    static const Vec2 kOutline[] = {{-0.2f, 0.3f}, {-0.25f, 0.4f}, {-0.25f, 0.5f}, {-0.15f, 0.6f}, {-0.1f, 0.8f},
                                    {0.f, 0.95f},  {0.35f, 0.95f}, {0.6f, 0.6f},   {0.5f, 0.4f}};
    attachBossOutline(kOutline, 9);

    // The solid part's outline is measured in the boss's own half-sizes, from the part's centre.
    const Size size = getContentSize();
    PhysicsBody* solid = edgeBody({{-0.95f, 0.25f},
                                   {-0.95f, 0.1f},
                                   {-0.8f, 0.05f},
                                   {-0.65f, -0.35f},
                                   {-0.25f, -0.36f},
                                   {-0.25f, -0.8f},
                                   {0.f, -1.f},
                                   {0.8f, -1.f},
                                   {0.7f, 0.4f}},
                                  size.width / 2, size.height / 2);
    if (solid) {
        solid->setContactTestBitmask(CATEGORY_PLAYER | CATEGORY_PLAYER_BULLET);
        // Only the player is stopped. Bullets still cause contacts through the mask above, but
        // they are not pushed back.
        solid->setCollisionBitmask(CATEGORY_PLAYER);
    }
    addBossSolid(Size(50.f, 130.f), Vec2(size.width / 2, size.height / 2), solid);
    return true;
}

bool EnemyModel::initBoss5()
{
    setUpBossPicture(MySprite::create(kImageBoss5, Rect(0.f, 0.f, 407.f, 380.f)), 0.f);
    static const Vec2 kOutline[] = {{0.3f, -1.f},  {0.05f, -0.75f}, {-0.45f, -0.75f}, {-0.2f, -0.4f}, {0.1f, 0.3f},
                                    {-0.6f, -0.1f}, {-0.6f, 0.5f},  {-0.33f, 1.f},    {1.f, -0.9f}};
    attachBossOutline(kOutline, 9);

    const Size size = getContentSize();
    // A filled box of fixed size, not tied to the picture. At scale 1 its part sits at about (61,
    // 84) in the 407 by 380 cell, towards the lower left.
    PhysicsBody* solid = PhysicsBody::createBox(Size(40.f, 100.f), PhysicsMaterial(0.f, 0.f, 0.f));
    if (solid) {
        solid->setContactTestBitmask(CATEGORY_PLAYER);
        solid->setCollisionBitmask(CATEGORY_PLAYER);
    }
    addBossSolid(Size(50.f, 130.f), Vec2(size.width * 0.15f, size.height * 0.22f), solid);
    return true;
}

// The effects and the hit outline need the content size, so the picture comes first. The effects
// are children placed by fractions of that size and float along with the node once moveHead
// starts.
bool EnemyModel::initBoss6()
{
    setUpBossPicture(MySprite::create(kImageBoss6), 0.f);
    const Size size = getContentSize();
    setEffEyeBoss6(Vec2(size.width * 0.4f, size.height * 0.5f));
    setEffEyeBoss6(Vec2(size.width * 0.57f, size.height * 0.5f));
    setEffHeadBoss6(Vec2(size.width * 0.55f, size.height * 0.85f));
    static const Vec2 kOutline[] = {{-0.15f, -1.f}, {-0.36f, -0.33f}, {-0.2f, 0.75f}, {0.4f, 0.7f}, {0.25f, -0.5f}};
    attachBossOutline(kOutline, 5);
    moveHead();
    return true;
}

void EnemyModel::setEffEyeBoss6(Vec2 point)
{
    ParticleMeteor* eye = ParticleMeteor::createWithTotalParticles(100);
    // Grouped particles keep their place relative to the emitter, so the flame stays on the eye
    // while the boss floats instead of trailing behind.
    eye->setPositionType(ParticleSystem::PositionType::GROUPED);
    eye->setStartColor(kFireStart);
    eye->setEndColor(kFireEnd);
    eye->setSpeed(100.f);
    eye->setSpeedVar(0.f);
    eye->setAngle(90.f);
    eye->setAngleVar(0.f);
    eye->setStartSize(30.f);
    eye->setStartSizeVar(20.f);
    eye->setEndSize(0.f);
    eye->setEndSizeVar(0.f);
    eye->setLife(0.f);
    // With a mean life of 0 the variance alone keeps particles alive, for at most 0.7 s. Start
    // sizes spread from 10 to 50 in the same way.
    eye->setLifeVar(0.7f);
    eye->setRadialAccelVar(140.f);
    eye->setTangentialAccelVar(-50.f);
    eye->setGravity(Vec2(0.f, 0.f));
    eye->setTexture(MySprite::getTexttureCacle(kImageParticleFire));
    eye->setPosition(point);
    addChild(eye, kParticleZ);
}

void EnemyModel::setEffHeadBoss6(Vec2 point)
{
    ParticleMeteor* head = ParticleMeteor::createWithTotalParticles(250);
    head->setPositionType(ParticleSystem::PositionType::GROUPED);
    head->setStartColor(kFireStart);
    head->setEndColor(kFireEnd);
    head->setSpeed(200.f);
    head->setSpeedVar(0.f);
    head->setAngle(90.f);
    head->setAngleVar(0.f);
    head->setStartSize(60.f);
    head->setStartSizeVar(50.f);
    head->setEndSize(0.f);
    head->setEndSizeVar(20.f);
    head->setLife(0.6f);
    // Lives spread from 0 to 1.2 s, longer than in the eyes. With the upward gravity and the 80 by
    // 30 px source area set below, this makes a taller and wider flame.
    head->setLifeVar(0.6f);
    head->setRadialAccel(-74.f);
    head->setRadialAccelVar(-114.f);
    head->setTangentialAccelVar(74.f);
    head->setGravity(Vec2(0.f, 100.f));
    head->setTexture(MySprite::getTexttureCacle(kImageParticleFire));
    head->setPosVar(Vec2(40.f, 15.f));
    head->setPosition(point);
    addChild(head, kParticleZ);
}

// Floats the whole boss node, not just a part of it. The two moves cancel out, so a 3 s cycle ends
// at the height where it began. The action carries no attack tag and must survive the end of an
// attack, since nothing here starts it again.
void EnemyModel::moveHead()
{
    runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.5f, Vec2(0.f, 50.f)), MoveBy::create(1.5f, Vec2(0.f, -50.f)))));
}

void EnemyModel::playBossWalk(int imageId, float cellWidth, float cellHeight)
{
    if (!bodySprite) return;
    // Removes a walk that is still running, so that two animations do not set frames on the same
    // sprite.
    bodySprite->stopActionByTag(kTagWalkAnimation);
    Vector<SpriteFrame*> frames;
    // Cell 0 comes last so that the walk ends on the standing picture used at set-up. Five frames
    // of 0.1 s take half a second. For boss 4, cell 3 starts at x = 3 * 395 = 1185.
    for (int cell : {1, 2, 3, 4, 0}) {
        if (SpriteFrame* frame = MySprite::createSpriteFrame(imageId, Rect(cell * cellWidth, 0.f, cellWidth, cellHeight)))
            frames.pushBack(frame);
    }
    Animate* walk = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f));
    if (!walk) return;
    walk->setTag(kTagWalkAnimation);
    bodySprite->runAction(walk);
}

void EnemyModel::setEffectBoss4() { playBossWalk(kImageBoss4, 395.f, 350.f); }

void EnemyModel::setEffectBoss5() { playBossWalk(kImageBoss5, 407.f, 380.f); }

// Moves 400 px either way in 3.3 s. shootTypeBoss4 pairs a move to the left with one to the right,
// so the boss returns to its place. An earlier move is stopped first, or the two would add up.
void EnemyModel::setMoveBoss4(bool toRight)
{
    stopActionByTag(kTagBossMove);
    Action* move = MoveBy::create(3.3f, Vec2(toRight ? 400.f : -400.f, 0.f));
    move->setTag(kTagBossMove);
    runAction(move);
    setEffectBoss4();
}

void EnemyModel::setMoveBoss5(bool toRight)
{
    stopActionByTag(kTagBossMove);
    // Covers 100 px in 0.4 s, well within the 0.8 s that shootTypeBoss5 waits before its first
    // shot.
    Action* move = MoveBy::create(0.4f, Vec2(toRight ? 100.f : -100.f, 0.f));
    move->setTag(kTagBossMove);
    runAction(move);
    setEffectBoss5();
}

void EnemyModel::runBossAttack(FiniteTimeAction* attack)
{
    // The tag goes on the whole sequence, so that endAttackBoss456 removes the approach, the wait
    // and any volleys left over together.
    attack->setTag(kTagBossAttack);
    runAction(attack);
}

// Stopping by tag spares the sideways move and boss 6's floating, which run on the same node. The
// pattern's last call must get here, or the countdown does not restart.
void EnemyModel::endAttackBoss456()
{
    wait();
    stopActionByTag(kTagBossAttack);
}

// The point is in the boss's node space, so the effect moves and turns with the boss. Attacks add
// it before their sequence starts, which shows it during the wait.
void EnemyModel::addChargeUp(int times, bool first, Vec2 point)
{
    Sprite* effect = getEffBossShoot(times, first);
    effect->setPosition(point);
    addChild(effect);
}

// Nothing here aims: the angles are fixed in node space, and turning towards the player is left to
// updateBoss. Shots begin 3.5 s in, 0.2 s after the move to the left has ended, and the last call
// sends the boss back.
void EnemyModel::shootTypeBoss4(Vec2 /*target*/)
{
    const int r = Random::uniformInt(1, 3);
    const Vec2 p0 = shootPosBoss4[0];
    const Vec2 p1 = shootPosBoss4[1];
    FiniteTimeAction* volleys;
    if (r == 1) {
        addChargeUp(6, true, p0);
        // Five slots, but the third volley ends the attack: 18 bullets.
        volleys = pattern(5, 0.4f, [this, p0](int call) {
            playBossSound(kSoundBulletBoss);
            for (float degrees : {140.f, 160.f, 180.f, 200.f, 220.f, 240.f}) fireIntoSelf(10, degrees, p0);
            if (call == 2) {
                endAttackBoss456();
                setMoveBoss4(true);
            }
        });
    } else if (r == 2) {
        addChargeUp(4, true, p1);
        // With a single repeat the first call is also the last, so it ends the attack without
        // checking the number. The six bullets lie 9 degrees apart.
        volleys = pattern(1, 0.3f, [this, p1](int) {
            playBossSound(kSoundBulletBoss);
            for (float degrees : {-150.f, -141.f, -132.f, -123.f, -114.f, -105.f}) fireIntoSelf(11, degrees, p1);
            endAttackBoss456();
            setMoveBoss4(true);
        });
    } else {
        addChargeUp(5, true, p1);
        volleys = pattern(6, 0.3f, [this, p1](int call) {
            playBossSound(kSoundBulletBoss);
            // c goes from 100 to 140, so the six shots sink from 190 to 230 degrees in steps of 8.
            const float c = 100.f + 8.f * static_cast<float>(call);
            fireIntoSelf(13, c + 90.f, p1);
            if (call == 5) {
                endAttackBoss456();
                setMoveBoss4(true);
            }
        });
    }
    runBossAttack(
        Sequence::create(CallFunc::create([this] { setMoveBoss4(false); }), DelayTime::create(3.5f), volleys));
}

void EnemyModel::shootTypeBoss5(Vec2 target)
{
    const int r = Random::uniformInt(1, 3);
    const Vec2 p0 = shootPosBoss5[0];
    const Vec2 p1 = shootPosBoss5[1];
    FiniteTimeAction* volleys;
    if (r == 1) {
        addChargeUp(4, true, p0);
        volleys = pattern(5, 0.2f, [this, p0](int call) {
            playBossSound(kSoundBulletBoss);
            // The five shots pass 140, 160, 180, 200 and 220 degrees, an even sweep around
            // straight ahead at 180.
            const float c = 50.f + 20.f * static_cast<float>(call);
            fireIntoSelf(5, c + 90.f, p0);
            if (call == 4) {
                endAttackBoss456();
                setMoveBoss5(true);
            }
        });
    } else if (r == 2) {
        // Node space is mirrored while the boss faces right: aim from where the muzzle really is and turn
        // the angle so that the mirrored flight still heads for the player.
        const bool mirrored = direction == -1;
        // With a scale of -1 the muzzle's x counts from the right edge, so adding it to the lower
        // left corner would give the wrong side. The node transform takes the mirroring into
        // account.
        const Vec2 m = mirrored ? getNodeToParentTransform().apply(p1) : lowerLeftCorner() + p1;
        float a = aimAngle(m, target);
        if (target.y > m.y) a = -a;
        // In the parent's space the heading is -a, and mirroring turns an angle t into 180 - t,
        // hence 180 + a. For a = -30 the heading is 30: node space gets 150, which shows as 30
        // again.
        const float degrees = mirrored ? 180.f + a : -a;
        addChargeUp(4, true, p1);
        volleys = pattern(3, 0.3f, [this, p1, degrees](int call) {
            playBossSound(kSoundRocket);
            fireIntoSelf(6, degrees, p1);
            if (call == 2) {
                endAttackBoss456();
                setMoveBoss5(true);
            }
        });
    } else {
        addChargeUp(4, true, p0);
        volleys = pattern(3, 0.3f, [this, p0](int call) {
            playBossSound(kSoundBulletBoss);
            // Four bullets 30 degrees apart in each of three volleys make 12.
            for (float degrees : {160.f, 190.f, 220.f, 250.f}) fireIntoSelf(5, degrees, p0);
            if (call == 2) {
                endAttackBoss456();
                setMoveBoss5(true);
            }
        });
    }
    runBossAttack(
        Sequence::create(CallFunc::create([this] { setMoveBoss5(false); }), DelayTime::create(0.8f), volleys));
}

// Boss 6 fires into the parent's space and takes no sideways step, so its sequence is just a wait
// of 0.8 s and the volleys.
void EnemyModel::shootTypeBoss6(Vec2 target)
{
    const int r = Random::uniformInt(1, 3);
    const Vec2 muzzle = shootPosBoss6;
    FiniteTimeAction* volleys;
    if (r == 1) {
        addChargeUp(4, true, muzzle);
        volleys = pattern(5, 0.2f, [this, muzzle](int call) {
            playBossSound(kSoundBulletBoss);
            const float c = 50.f + 20.f * static_cast<float>(call);
            // The corner is read again for each shot because the boss keeps floating; a point
            // stored at the start would drift away from the muzzle.
            fireIntoParent(7, c + 90.f, lowerLeftCorner() + muzzle);
            if (call == 4) endAttackBoss456();
        });
    } else if (r == 2) {
        // The start point and the angle are taken together, before the wait, so the single shot
        // flies along the line that was aimed.
        const Vec2 m = lowerLeftCorner() + muzzle;
        float a = aimAngle(m, target);
        if (target.y < m.y) a = -a;
        addChargeUp(5, false, muzzle);
        volleys = pattern(1, 0.8f, [this, m, a](int) {
            playBossSound(kSoundRocket);
            fireIntoParent(8, a, m);
            endAttackBoss456();
        });
    } else {
        addChargeUp(10, false, muzzle);
        volleys = pattern(3, 0.5f, [this, muzzle](int call) {
            // The first volley covers -105 to -165 degrees in steps of 15. Each later one is
            // turned by 2 degrees, starting at -107 and then -109, so its bullets do not follow
            // the paths of the volley before.
            const float c = 75.f - 2.f * static_cast<float>(call);
            for (int i = 0; i < 5; ++i) {
                playBossSound(kSoundBulletBoss);
                fireIntoParent(9, c - 180.f - 15.f * static_cast<float>(i), lowerLeftCorner() + muzzle);
            }
            if (call == 2) endAttackBoss456();
        });
    }
    runBossAttack(Sequence::create(DelayTime::create(0.8f), volleys));
}
