// The six bosses on the real physics world with the random source seeded: set-up, wake range, the attack
// cycle, every pattern's bullets (count, type, angle, origin) and sounds, the moves, hits on the outline, death.
#include <cmath>
#include <functional>
#include <string>

#include "EnemyTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/BulletModel.h"
#include "utils/GameConstants.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr double kRad = M_PI / 180.0;

struct BossSize {
    float w, h;
};
const BossSize kSizes[] = {{300, 330}, {260, 430}, {260, 360}, {395, 350}, {407, 380}, {350, 300}};

Vec2 polar(float degrees, float length)
{
    return Vec2(static_cast<float>(std::cos(degrees * kRad) * length), static_cast<float>(std::sin(degrees * kRad) * length));
}
float aim(Vec2 from, Vec2 to) { return static_cast<float>(std::acos((to.x - from.x) / from.distance(to)) / kRad); }
} // namespace

class BossTest : public EnemyTest {
protected:
    /// Updates the boss toward `target` until its first attack has been chosen with the given pattern
    /// number (the random source is seeded for it just before), then until the attack has reloaded.
    /// Returns the frames from the attack's start to its reload.
    int runAttack(EnemyModel* boss, Vec2 target, int lo, int hi, int r)
    {
        int frames = 0;
        while (boss->getShootCount() != 1 || boss->getShootTimer() != 60) {
            tickBoss(boss, target);
            if (++frames > 400) return -1;
        }
        // The next update ends the fifth cycle and starts the attack.
        seedFor(lo, hi, r);
        shots_.clear();
        tickBoss(boss, target);
        EXPECT_EQ(boss->getShootCount(), boss->getEnemyType() == 3 && r == 5 ? 6 : -1);
        int attack = 1;
        while (boss->getShootCount() < 0 && attack < 1200) {
            tickBoss(boss, target);
            ++attack;
        }
        return attack;
    }
};

TEST_F(BossTest, EachMapHasItsBossHealthOutlineAndSolidPart)
{
    const int health[] = {1000, 2000, 3000, 3500, 4000, 4500};
    for (int map = 1; map <= 6; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        EnemyModel* boss = spawnBoss(map);
        ASSERT_NE(boss, nullptr);
        EXPECT_TRUE(boss->isBoss());
        EXPECT_EQ(boss->getEnemyType(), map);
        EXPECT_EQ(boss->getHealth(), health[map - 1]);
        EXPECT_EQ(boss->getMaxHealth(), health[map - 1]);
        EXPECT_EQ(boss->getLife(), 1);
        EXPECT_FLOAT_EQ(boss->getContentSize().width, kSizes[map - 1].w);
        EXPECT_FLOAT_EQ(boss->getContentSize().height, kSizes[map - 1].h);
        // Placed with its lower edge on the record's y (boss 5 15 px lower).
        EXPECT_FLOAT_EQ(boss->getPositionY(), 100.f + kSizes[map - 1].h / 2 - (map == 5 ? 15.f : 0.f));
        engine::PhysicsBody* outline = boss->getPhysicsBody();
        ASSERT_NE(outline, nullptr);
        EXPECT_FALSE(outline->isDynamic());
        EXPECT_TRUE(outline->isEnabled()); // no blink: active at once
        EXPECT_EQ(outline->getCategoryBitmask(), 32);
        EXPECT_EQ(outline->getContactTestBitmask(), 65);
        EXPECT_EQ(outline->getCollisionBitmask(), 0);
        engine::Node* solid = boss->getChildByTag(EnemyModel::kTagBossSolid);
        EXPECT_EQ(solid != nullptr, map != 6);
        if (solid) {
            ASSERT_NE(solid->getPhysicsBody(), nullptr);
            EXPECT_EQ(solid->getPhysicsBody()->getCategoryBitmask(), 4);
            // Bosses 1..3 block everything and report the player and its bullets; 4 blocks the player and
            // reports both; 5 only meets the player.
            const int test[] = {65, 65, 65, 65, 1};
            const int collision[] = {-1, -1, -1, 1, 1};
            EXPECT_EQ(solid->getPhysicsBody()->getContactTestBitmask(), test[map - 1]);
            EXPECT_EQ(solid->getPhysicsBody()->getCollisionBitmask(), collision[map - 1]);
            EXPECT_FALSE(solid->getPhysicsBody()->isDynamic());
        }
        EXPECT_EQ(boss->getGunSprite() != nullptr, map == 1);
        boss->removeFromParent();
    }
}

TEST_F(BossTest, MapOutsideOneToSixHasNoBoss)
{
    for (int map : {0, 7, -3}) {
        engine::LogCapture log;
        app_->setLevel(map);
        EXPECT_EQ(EnemyModel::createBoss(), nullptr) << map;
        EXPECT_TRUE(log.contains("no boss for map " + std::to_string(map))) << map;
    }
}

TEST_F(BossTest, SleepsBeyond2000PixelsAndAttacksFiveCyclesAfterWaking)
{
    EnemyModel* boss = spawnBoss(2);
    const Vec2 far = boss->getPosition() + Vec2(-2001.f, 0.f);
    tickBoss(boss, far, 1000);
    EXPECT_EQ(boss->getShootTimer(), -1);
    EXPECT_EQ(boss->getShootCount(), 5);
    EXPECT_TRUE(shots_.empty());
    const Vec2 near = boss->getPosition() + Vec2(-2000.f, 0.f);
    int updates = 0;
    while (boss->getShootCount() >= 0 && updates < 400) {
        tickBoss(boss, near);
        ++updates;
    }
    // The timer starts at -1: one update to 0, then cycles of 61.
    EXPECT_EQ(updates, 1 + 5 * 61);
    // Attacks go on even when the player walks away beyond the range; the countdown waits.
    tickBoss(boss, far, 200);
    EXPECT_GE(boss->getShootTimer(), 0);
    const int count = boss->getShootCount();
    tickBoss(boss, far, 300);
    EXPECT_EQ(boss->getShootCount(), count);
}

struct PatternCase {
    int map;
    int r;
    int rMax;
    Vec2 targetOffset;          // from the boss's position
    int bullets;
    int type;
    // Expected degrees and origin of shot i; `p` is the boss position at the attack's start, `corner` its
    // lower-left corner then.
    std::function<float(int i)> degrees;
    std::function<Vec2(int i, Vec2 p, Vec2 corner)> origin;
    bool intoSelf;
};

TEST_F(BossTest, EveryPatternFiresItsBulletsAtItsAnglesFromItsMuzzles)
{
    const Vec2 below(-400.f, -300.f);
    const Vec2 level(-800.f, 0.f);
    auto gunTip = [](float c) {
        return [c](int i, Vec2 p, Vec2) {
            const float angle = c + 12.f * i;
            const Vec2 m = p + Vec2(0.f, 66.f);
            const Vec2 o = polar(angle, 180.f);
            return Vec2(m.x - o.x, m.y + o.y);
        };
    };
    auto at = [](Vec2 point) { return [point](int, Vec2, Vec2 corner) { return corner + point; }; };
    auto pairAt = [](Vec2 a, Vec2 b) { return [a, b](int i, Vec2, Vec2 corner) { return corner + (i % 2 ? b : a); }; };
    auto fixed = [](Vec2 point) { return [point](int, Vec2, Vec2) { return point; }; };
    const PatternCase cases[] = {
        {1, 1, 3, level, 8, 1, [](int i) { return -150.f - 12.f * i; }, gunTip(-30.f), false},
        {1, 2, 3, below, 4, 1, [](int) { return -(360.f - 36.869897f) - 180.f; },
         [](int, Vec2 p, Vec2) {
             const float a = 360.f - 36.869897f;
             return Vec2(static_cast<float>(p.x - 180.0 * std::cos(a * kRad)),
                         static_cast<float>(p.y + 66.f + 180.0 * std::sin(a * kRad)));
         },
         false},
        {1, 3, 3, level, 8, 2, [](int i) { return -120.f - 10.f * i; }, [](int, Vec2 p, Vec2) { return p + Vec2(0.f, 246.f); },
         false},
        {2, 1, 3, level, 8, 3, [](int i) { return -120.f - 15.f * (i / 2); }, pairAt(shootPosBoss2[1], shootPosBoss2[2]), false},
        {2, 2, 3, level, 4, 4, [](int) { return 180.f; }, at(shootPosBoss2[3]), false},
        {2, 3, 3, level, 12, 4, [](int i) { return 195.f + 20.f * (i % 3); }, at(shootPosBoss2[0]), false},
        {3, 1, 5, level, 8, 3, [](int i) { return -120.f - 15.f * (i / 2); }, pairAt(shootPosBoss3[1], shootPosBoss3[0]), false},
        {3, 2, 5, level, 4, 4, [](int) { return 180.f; }, at(shootPosBoss3[3]), false},
        {3, 3, 5, level, 12, 4, [](int i) { return 180.f + 20.f * (i % 3); }, at(shootPosBoss3[2]), false},
        {3, 4, 5, level, 4, 1, [](int i) { return -170.f - 15.f * i; }, at(shootPosBoss3[2]), false},
        {3, 5, 5, below, 1, 12, [](int) { return -(180.f - 36.869897f); }, at(shootPosBoss3[4]), false},
        {4, 1, 3, level, 18, 10, [](int i) { return 140.f + 20.f * (i % 6); }, fixed(shootPosBoss4[0]), true},
        {4, 2, 3, level, 6, 11, [](int i) { return -150.f + 9.f * i; }, fixed(shootPosBoss4[1]), true},
        {4, 3, 3, level, 6, 13, [](int i) { return 190.f + 8.f * i; }, fixed(shootPosBoss4[1]), true},
        {5, 1, 3, level, 5, 5, [](int i) { return 140.f + 20.f * i; }, fixed(shootPosBoss5[0]), true},
        {5, 3, 3, level, 12, 5, [](int i) { return 160.f + 30.f * (i % 4); }, fixed(shootPosBoss5[0]), true},
        {6, 1, 3, level, 5, 7, [](int i) { return 140.f + 20.f * i; }, nullptr, false},
        {6, 3, 3, level, 15, 9, [](int i) { return 75.f - 2.f * (i / 5) - 180.f - 15.f * (i % 5); }, nullptr, false},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE("boss " + std::to_string(c.map) + " pattern " + std::to_string(c.r));
        EnemyModel* boss = spawnBoss(c.map);
        const Vec2 p = boss->getPosition();
        const Vec2 corner = p - Vec2(boss->getContentSize().width / 2, boss->getContentSize().height / 2);
        const int frames = runAttack(boss, p + c.targetOffset, 1, c.rMax, c.r);
        ASSERT_GT(frames, 0);
        ASSERT_EQ(static_cast<int>(shots_.size()), c.bullets);
        for (int i = 0; i < c.bullets; ++i) {
            const EnemyModel::Shot& shot = shots_[i];
            EXPECT_EQ(shot.type, c.type) << i;
            EXPECT_NEAR(shot.degrees, c.degrees(i), 1e-3) << i;
            EXPECT_EQ(shot.parent, c.intoSelf ? static_cast<engine::Node*>(boss) : world_) << i;
            if (c.origin) {
                const Vec2 o = c.origin(i, p, corner);
                EXPECT_NEAR(shot.position.x, o.x, 1e-2) << i;
                EXPECT_NEAR(shot.position.y, o.y, 1e-2) << i;
            }
        }
        // The reload: 5 cycles for boss 1, 6 for the others.
        EXPECT_EQ(boss->getShootCount(), c.map == 1 ? 5 : 6);
        boss->removeFromParent();
        step(120);
    }
}

TEST_F(BossTest, EveryPatternPlaysTheBossShotOnEachCallbackAndTheRocketsTheirOwn)
{
    // Sound 10 ("sound/bulletBoss.wav") once per callback of a pattern (boss 6's spread once per bullet), the
    // rockets sound 17 in its place; never the click (11).
    struct SoundCase {
        int map;
        int r;
        int rMax;
        int shotSounds;
        int rocketSounds;
    };
    const SoundCase cases[] = {
        {1, 1, 3, 8, 0}, {1, 2, 3, 4, 0}, {1, 3, 3, 8, 0},
        {2, 1, 3, 4, 0}, {2, 2, 3, 4, 0}, {2, 3, 3, 4, 0},
        {3, 1, 5, 4, 0}, {3, 2, 5, 4, 0}, {3, 3, 5, 4, 0}, {3, 4, 5, 4, 0}, {3, 5, 5, 0, 1},
        {4, 1, 3, 3, 0}, {4, 2, 3, 1, 0}, {4, 3, 3, 6, 0},
        {5, 1, 3, 5, 0}, {5, 2, 3, 0, 3}, {5, 3, 3, 3, 0},
        {6, 1, 3, 5, 0}, {6, 2, 3, 0, 1}, {6, 3, 3, 15, 0},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE("boss " + std::to_string(c.map) + " pattern " + std::to_string(c.r));
        EnemyModel* boss = spawnBoss(c.map);
        engine::AudioRecorder::clear();
        ASSERT_GT(runAttack(boss, boss->getPosition() + Vec2(-800.f, -100.f), 1, c.rMax, c.r), 0);
        EXPECT_EQ(soundPlays(10), c.shotSounds);
        EXPECT_EQ(soundPlays(17), c.rocketSounds);
        EXPECT_EQ(soundPlays(11), 0);
        boss->removeFromParent();
        step(120);
    }
}

TEST_F(BossTest, BossOneKeepsItsGunOnThePlayerAndHoldsItUpForTheMortar)
{
    EnemyModel* boss = spawnBoss(1);
    const Vec2 p = boss->getPosition();
    tickBoss(boss, p + Vec2(-400.f, 300.f), 5);
    EXPECT_NEAR(boss->getGunSprite()->getRotation(), -(180.f - 36.869897f) + 180.f, 1e-3);
    tickBoss(boss, p + Vec2(-400.f, -300.f), 5);
    EXPECT_NEAR(boss->getGunSprite()->getRotation(), 180.f - 36.869897f + 180.f, 1e-3);
    runAttack(boss, p + Vec2(-800.f, 0.f), 1, 3, 3);
    EXPECT_FLOAT_EQ(boss->getGunSprite()->getRotation(), 90.f);
}

TEST_F(BossTest, BossThreesRocketReloadsAtOnceSoTheNextAttackComesSixCyclesLater)
{
    EnemyModel* boss = spawnBoss(3);
    const Vec2 target = boss->getPosition() + Vec2(-600.f, 0.f);
    EXPECT_EQ(runAttack(boss, target, 1, 5, 5), 1);
    EXPECT_EQ(boss->getNumberOfRunningActions(), 0u);
    int updates = 0;
    const size_t before = shots_.size();
    while (shots_.size() == before && updates < 500) {
        tickBoss(boss, target);
        ++updates;
    }
    EXPECT_EQ(updates, 6 * 61);
}

TEST_F(BossTest, BossFourWalksLeftFiresThreeVolleysOfSixAndWalksBack)
{
    EnemyModel* boss = spawnBoss(4);
    const Vec2 start = boss->getPosition();
    const Vec2 target = start + Vec2(-900.f, 0.f);
    int frames = 0;
    while (boss->getShootCount() != 1 || boss->getShootTimer() != 60) {
        tickBoss(boss, target);
        ++frames;
    }
    seedFor(1, 3, 1);
    shots_.clear();
    tickBoss(boss, target, 200); // the 3.3 s walk inside the 3.5 s delay
    EXPECT_NEAR(boss->getPositionX(), start.x - 400.f, 0.5f);
    EXPECT_TRUE(shots_.empty());
    tickBoss(boss, target, 20);
    ASSERT_GE(shots_.size(), 6u);
    // Volleys 0.4 s apart; the third ends the attack although five were scheduled.
    tickBoss(boss, target, 60);
    EXPECT_EQ(shots_.size(), 18u);
    EXPECT_EQ(boss->getShootCount(), 6);
    EXPECT_EQ(boss->getActionByTag(EnemyModel::kTagBossAttack), nullptr);
    EXPECT_GE(bulletsIn(boss), 1);
    tickBoss(boss, target, 200);
    EXPECT_NEAR(boss->getPositionX(), start.x, 0.5f);
    EXPECT_EQ(shots_.size(), 18u);
}

TEST_F(BossTest, MirroredBossesFireToTheRightAndBossFivesRocketHeadsForThePlayer)
{
    // Boss 4 facing right: its bullets are its children, so the mirrored node sends them right.
    EnemyModel* boss4 = spawnBoss(4);
    const Vec2 right = boss4->getPosition() + Vec2(900.f, 0.f);
    runAttack(boss4, right, 1, 3, 2);
    EXPECT_EQ(boss4->getDirection(), -1);
    EXPECT_FLOAT_EQ(boss4->getScaleX(), -1.f);
    ASSERT_EQ(shots_.size(), 6u);
    boss4->removeFromParent();

    // Boss 5's aimed rocket, facing left and facing right: the flight, seen in the world layer, points at
    // the player from the muzzle's real place.
    for (float side : {-1.f, 1.f}) {
        SCOPED_TRACE(side < 0 ? "player on the left" : "player on the right");
        EnemyModel* boss5 = spawnBoss(5);
        const Vec2 target = boss5->getPosition() + Vec2(700.f * side, -150.f);
        int frames = 0;
        while (boss5->getShootCount() != 1 || boss5->getShootTimer() != 60) {
            tickBoss(boss5, target);
            ++frames;
        }
        const Vec2 muzzle = boss5->getNodeToParentTransform().apply(shootPosBoss5[1]);
        seedFor(1, 3, 2);
        shots_.clear();
        tickBoss(boss5, target, 100);
        ASSERT_EQ(shots_.size(), 3u);
        const float degrees = shots_[0].degrees;
        // The node's own direction of the flight, turned into the world layer by the node's transform.
        const Vec2 inNode = polar(degrees, 1.f);
        const Vec2 inWorld = Vec2(inNode.x * boss5->getScaleX(), inNode.y * boss5->getScaleY());
        const Vec2 toPlayer = target - muzzle;
        const float expected = static_cast<float>(std::atan2(toPlayer.y, toPlayer.x));
        EXPECT_NEAR(std::atan2(inWorld.y, inWorld.x), expected, 1e-3);
        boss5->removeFromParent();
        step(120);
    }
}

TEST_F(BossTest, BossSixFiresFromWhereItFloatsAndAimsFromWhereItWas)
{
    EnemyModel* boss = spawnBoss(6);
    const float baseY = boss->getPositionY();
    const Vec2 target = boss->getPosition() + Vec2(-700.f, -200.f);
    // The spread: each bullet from the corner + (175, 95) of that moment.
    std::vector<float> bossY;
    int frames = 0;
    while (boss->getShootCount() != 1 || boss->getShootTimer() != 60) {
        tickBoss(boss, target);
        ++frames;
    }
    seedFor(1, 3, 1);
    shots_.clear();
    for (int i = 0; i < 120; ++i) {
        const size_t before = shots_.size();
        const float y = boss->getPositionY();
        tickBoss(boss, target);
        if (shots_.size() > before) bossY.push_back(y);
    }
    ASSERT_EQ(shots_.size(), 5u);
    const Size size = boss->getContentSize();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(shots_[i].position.x, boss->getPositionX() - size.width / 2 + 175.f);
        EXPECT_GE(shots_[i].position.y, baseY - size.height / 2 + 95.f - 0.01f);
        EXPECT_LE(shots_[i].position.y, baseY - size.height / 2 + 95.f + 50.01f);
    }
    EXPECT_NE(shots_[0].position.y, shots_[4].position.y);
    boss->removeFromParent();

    // The aimed shot leaves from the muzzle of the attack's start, 0.8 + 0.8 s later, and heads for the player.
    EnemyModel* aimed = spawnBoss(6);
    while (aimed->getShootCount() != 1 || aimed->getShootTimer() != 60) tickBoss(aimed, target);
    seedFor(1, 3, 2);
    shots_.clear();
    const float startY = aimed->getPositionY();
    aimed->updateBoss(1.f / 60.f, target);
    const Vec2 m = aimed->getPosition() - Vec2(size.width / 2, size.height / 2) + shootPosBoss6;
    step(1);
    tickBoss(aimed, target, 100);
    ASSERT_EQ(shots_.size(), 1u);
    EXPECT_EQ(shots_[0].type, 8);
    EXPECT_NEAR(shots_[0].position.x, m.x, 1e-3);
    EXPECT_NEAR(shots_[0].position.y, m.y, 1e-3);
    EXPECT_NEAR(shots_[0].degrees, -aim(m, target), 1e-3);
    EXPECT_GT(std::fabs(aimed->getPositionY() - startY), 1.f); // it has floated on meanwhile
}

TEST_F(BossTest, OnlyTheOutlineTakesHits)
{
    // Player bullets report their contacts with the boss's outline; a bullet resting inside it touches
    // nothing, one crossing an edge does.
    int hits = 0;
    auto* listener = engine::EventListenerPhysicsContact::create();
    listener->onContactBegin = [&hits](engine::PhysicsContact& contact) {
        const int a = contact.getShapeA()->getBody()->getCategoryBitmask();
        const int b = contact.getShapeB()->getBody()->getCategoryBitmask();
        if ((a == 64 && b == 32) || (a == 32 && b == 64)) ++hits;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, world_);

    EnemyModel* boss = spawnBoss(3); // outline: the box (-0.5..0.1, 0..0.45) of the half-sizes
    const Vec2 p = boss->getPosition();
    const Size size = boss->getContentSize();
    const Vec2 inside = p + Vec2(-0.2f * size.width / 2, 0.22f * size.height / 2);
    BulletModel* resting = BulletModel::create(true, 0, 1, 0.f);
    resting->stopAllActions(); // held still where it is placed
    resting->setPosition(inside);
    world_->addChild(resting);
    step(10);
    EXPECT_EQ(hits, 0);
    resting->removeFromParent();

    BulletModel* crossing = BulletModel::create(true, 0, 1, 0.f);
    crossing->setPosition(p + Vec2(-0.9f * size.width / 2, 0.22f * size.height / 2));
    world_->addChild(crossing);
    step(20);
    EXPECT_GE(hits, 1);

    // Far off the outline, beside the picture's middle, nothing.
    hits = 0;
    BulletModel* beside = BulletModel::create(true, 0, 1, 90.f);
    beside->setPosition(p + Vec2(0.6f * size.width / 2, -0.8f * size.height / 2));
    world_->addChild(beside);
    step(20);
    EXPECT_EQ(hits, 0);
}

TEST_F(BossTest, EachBossDiesInABurstAndLosesItsLife)
{
    for (int map = 1; map <= 6; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        engine::Random::seed(static_cast<uint32_t>(map));
        EnemyModel* boss = spawnBoss(map);
        const size_t childrenBefore = world_->getChildrenCount();
        const int soundsBefore = soundPlays(2);
        boss->beShoot(boss->getHealth() - 1);
        EXPECT_EQ(boss->getHealth(), 1);
        EXPECT_EQ(world_->getChildrenCount(), childrenBefore);
        boss->beShoot(1);
        EXPECT_EQ(boss->getHealth(), 0);
        EXPECT_EQ(boss->getLife(), 0);
        const size_t blasts = world_->getChildrenCount() - childrenBefore;
        EXPECT_GE(blasts, 5u);
        EXPECT_LE(blasts, 7u);
        step(1);
        EXPECT_EQ(boss->getChildByTag(EnemyModel::kTagBossSolid), nullptr);
        // No coins for a boss; the blasts play the boss sound one each and leave.
        step(100);
        EXPECT_EQ(soundPlays(2) - soundsBefore, static_cast<int>(blasts));
        EXPECT_EQ(world_->getChildrenCount(), childrenBefore);
        EXPECT_EQ(boss->getLife(), -1);
        EXPECT_FALSE(boss->getBodySprite()->isVisible());
        // A dead boss does nothing more.
        tickBoss(boss, boss->getPosition() + Vec2(-300.f, 0.f), 400);
        EXPECT_TRUE(shots_.empty());
        boss->removeFromParent();
    }
}

TEST_F(BossTest, TheSolidPartStopsABodyWalkingIntoIt)
{
    for (int map = 1; map <= 5; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        EnemyModel* boss = spawnBoss(map, Vec2(3000.f, 100.f));
        engine::Node* walker = engine::Node::create();
        walker->setContentSize(Size(60.f, 100.f));
        auto* body = engine::PhysicsBody::createBox(Size(60.f, 100.f), engine::PhysicsMaterial(100.f, 0.f, 0.f));
        body->setRotationEnable(false);
        body->setCategoryBitmask(1);
        body->setCollisionBitmask(-1);
        body->setGravityEnable(false);
        walker->setPhysicsBody(body);
        walker->setPosition(Vec2(2500.f, 160.f));
        world_->addChild(walker);
        step(1);
        body->setVelocity(Vec2(400.f, 0.f));
        step(240);
        EXPECT_LT(walker->getPositionX(), boss->getPositionX());
        walker->removeFromParent();
        boss->removeFromParent();
    }
}

TEST_F(BossTest, RemovedBossRunsNoPendingVolleyOrDeathStep)
{
    // Boss 4 mid-attack (walking left, its volleys still to come) leaves the world with clean-up.
    EnemyModel* walker = spawnBoss(4);
    walker->retain();
    const Vec2 target = walker->getPosition() + Vec2(-900.f, 0.f);
    runAttack(walker, target, 1, 3, 1); // one whole attack, to know its first volley's time
    shots_.clear();
    while (walker->getShootCount() != 1 || walker->getShootTimer() != 60) tickBoss(walker, target);
    tickBoss(walker, target, 60);
    ASSERT_NE(walker->getActionByTag(EnemyModel::kTagBossAttack), nullptr);
    const Vec2 at = walker->getPosition();
    walker->removeFromParent();
    step(600);
    EXPECT_TRUE(shots_.empty());
    EXPECT_EQ(walker->getPosition(), at); // the walk stopped too
    EXPECT_EQ(walker->getNumberOfRunningActions(), 0u);
    walker->release();

    // A dead boss removed before its burst's delayed life step: the step never runs.
    EnemyModel* dead = spawnBoss(2);
    dead->retain();
    dead->beShoot(dead->getHealth());
    EXPECT_EQ(dead->getLife(), 0);
    dead->removeFromParent();
    step(120);
    EXPECT_EQ(dead->getLife(), 0);
    dead->release();
}
