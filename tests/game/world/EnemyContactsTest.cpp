// The play screen's contact rules seen from the enemies' side, on the real physics world with the real models:
// walkers turn back at bricks, boxes, turn markers and at a soldier already down; a live soldier is hit
// instead; enemy bullets are spent on what stops them; player bullets hurt only enemies still alive.

#include <cmath>
#include <string>

#include "PlayArena.h"
#include "engine/physics/PhysicsBody.h"
#include "gameplay/BoxModel.h"
#include "gameplay/BrickModel.h"
#include "gameplay/BulletModel.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/LandModel.h"
#include "gameplay/MainModel.h"
#include "utils/GameConstants.h"

using namespace engine;

namespace world_test {
namespace {

constexpr float kSoldierHalfHeight = 61.5f;
constexpr float kFloorTop = 40.f;
// A walker's record corner, map pixels: on the floor, clear of the soldier.
constexpr float kWalkerX = 1500.f;
// The blink after a walker is placed (its body off) lasts 2 s.
constexpr int kBlinkFrames = 125;

class EnemyContactsTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        BrickModel* floor = BrickModel::create(Size(6000, kFloorTop));
        floor->setPosition(Vec2(3000, kFloorTop / 2));
        world()->addChild(floor);
    }
    /// A walker (kind 0, one life) on the floor at kWalkerX, through its blink. Its body comes on touching the
    /// floor, a brick, so it has turned once already: it walks left.
    EnemyModel* walker()
    {
        actionGame move;
        move.speed = 1;
        EnemyModel* enemy = play->addEnemy(EnemyModel::createEnemy(0, 0, move), Vec2(kWalkerX, kFloorTop));
        frames(kBlinkFrames);
        return enemy;
    }
    /// Frames until the walker's direction is `direction`, at most `limit`; the frames taken (limit when never).
    int until(EnemyModel* enemy, int direction, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (enemy->getDirection() == direction) return i;
            frames(1);
        }
        return limit;
    }
};

struct AheadCase {
    const char* what;
    bool turns;
};

class WalkerAhead : public EnemyContactsTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(WalkerAhead, TurnsBackAtBricksBoxesAndTurnMarkersOnly)
{
    const AheadCase& c = GetParam();
    soldier = play->start(Vec2(300, kFloorTop + kSoldierHalfHeight));
    const int lives = soldier->getHealth();
    EnemyModel* enemy = walker();
    ASSERT_NE(nullptr, enemy);
    ASSERT_EQ(-1, enemy->getDirection());
    // What stands 150 px ahead of the walker's front; `ahead` is its side facing the walker.
    const float ahead = enemy->getPositionX() - enemy->getContentSize().width / 2 - 150.f;
    const std::string what = c.what;
    if (what == "brick") {
        BrickModel* brick = BrickModel::create(Size(40, 200));
        brick->setPosition(Vec2(ahead - 20, kFloorTop + 100));
        world()->addChild(brick);
    } else if (what == "box") {
        BoxModel* box = BoxModel::create();
        box->setPosition(Vec2(ahead - box->getContentSize().width / 2, kFloorTop + box->getContentSize().height / 2));
        world()->addChild(box);
    } else if (what == "marker") {
        LandModel* marker = LandModel::create(Size(36, 36), OBJECT_TURN_MARKER, 0);
        marker->setPositionLand(Vec2(ahead - 36, kFloorTop));
        world()->addChild(marker);
    }
    const float x0 = enemy->getPositionX();
    // 150 px at 50 px/s takes 3 s; 6 s are given.
    const int taken = until(enemy, 1, 360);
    if (c.turns) {
        EXPECT_LT(taken, 360);
        EXPECT_FALSE(enemy->getBodySprite()->isFlippedX());
        EXPECT_GE(enemy->getPositionX() - enemy->getContentSize().width / 2, ahead - 12.f) << "turned where it stands";
        frames(120);
        EXPECT_GT(enemy->getPositionX(), x0 - 150.f) << "walking back";
    } else {
        EXPECT_EQ(360, taken);
        EXPECT_LT(enemy->getPositionX(), x0 - 250.f);
    }
    EXPECT_EQ(lives, soldier->getHealth()) << "the soldier was never touched";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, WalkerAhead,
                         ::testing::Values(AheadCase{"brick", true}, AheadCase{"box", true},
                                           AheadCase{"marker", true}, AheadCase{"floor", false}),
                         [](const ::testing::TestParamInfo<AheadCase>& param) { return std::string(param.param.what); });

TEST_F(EnemyContactsTest, AWalkerHitsALiveSoldierAndWalksOn)
{
    // The soldier stands about 200 px ahead of the walker.
    soldier = play->start(Vec2(kWalkerX - 200, kFloorTop + kSoldierHalfHeight));
    const int lives = soldier->getHealth();
    EnemyModel* enemy = walker();
    ASSERT_NE(nullptr, enemy);
    int i = 0;
    for (; i < 400 && soldier->getHealth() == lives; ++i) frames(1);
    EXPECT_LT(i, 400);
    EXPECT_EQ(lives - 1, soldier->getHealth()) << "a live soldier is hit by the touch";
    EXPECT_EQ(-1, enemy->getDirection()) << "and the walker walks on";
}

TEST_F(EnemyContactsTest, AWalkerTurnsAtASoldierAlreadyDownAndPassesAShieldedOne)
{
    soldier = play->start(Vec2(300, kFloorTop + kSoldierHalfHeight));
    EnemyModel* enemy = walker();
    ASSERT_NE(nullptr, enemy);
    const auto touch = [&] {
        // The walker's body 8 px into the soldier's, from the right.
        const Rect body = worldBounds(soldier->getPhysicsBody());
        const Rect walker = worldBounds(enemy->getPhysicsBody());
        enemy->setPosition(enemy->getPosition() + Vec2(body.getMaxX() - 8.f - walker.getMinX(), 0.f));
    };
    soldier->setRebornSheild();
    const int lives = soldier->getHealth();
    touch();
    frames(10);
    EXPECT_EQ(lives, soldier->getHealth()) << "the shield holds against a touch";
    EXPECT_EQ(-1, enemy->getDirection()) << "a live soldier turns nobody back";

    enemy->setPosition(enemy->getPosition() + Vec2(300, 0));
    frames(250); // the shield is over
    // Knocked down: spinning for a second with its body still on.
    soldier->beShoot(1, soldier->getPosition() + Vec2(10, 0), 0);
    ASSERT_TRUE(soldier->isDead());
    touch();
    EXPECT_LT(until(enemy, 1, 20), 20) << "the walker turns back from it";
    EXPECT_EQ(lives - 1, soldier->getHealth()) << "and costs it nothing more";
}

TEST_F(EnemyContactsTest, AnExplodingEnemyHurtsNobodyAndStopsNoBullet)
{
    soldier = play->start(Vec2(300, kFloorTop + kSoldierHalfHeight));
    const int lives = soldier->getHealth();
    EnemyModel* enemy = walker();
    ASSERT_NE(nullptr, enemy);
    frames(30);
    // Killed: its body stays on while it explodes.
    enemy->beShoot(enemy->getHealth());
    ASSERT_EQ(0, enemy->getHealth());
    ASSERT_TRUE(enemy->getPhysicsBody()->isEnabled());
    const Rect body = worldBounds(soldier->getPhysicsBody());
    const Rect walker = worldBounds(enemy->getPhysicsBody());
    enemy->setPosition(enemy->getPosition() + Vec2(body.getMaxX() - 8.f - walker.getMinX(), 0.f));
    BulletModel* bullet = BulletModel::create(true, 0, 1, 180.f);
    bullet->setPosition(enemy->getPosition() + Vec2(40, 0));
    world()->addChild(bullet);
    bullet->retain();
    frames(3);
    ASSERT_TRUE(enemy->getPhysicsBody()->isEnabled()) << "still exploding";
    EXPECT_EQ(lives, soldier->getHealth());
    EXPECT_NE(nullptr, bullet->getParent()) << "the bullet flies on through it";
    EXPECT_EQ(0, enemy->getHealth());
    bullet->release();
}

TEST_F(EnemyContactsTest, BulletsOnEnemiesBricksAndBoxes)
{
    soldier = play->start(Vec2(300, kFloorTop + kSoldierHalfHeight));
    EnemyModel* enemy = walker();
    ASSERT_NE(nullptr, enemy);
    BrickModel* brick = BrickModel::create(Size(40, 200));
    brick->setPosition(Vec2(700, kFloorTop + 300));
    world()->addChild(brick);
    BoxModel* box = BoxModel::create();
    box->setPosition(Vec2(900, kFloorTop + 300));
    world()->addChild(box);
    box->retain();

    const auto shoot = [&](bool player, const Vec2& at, float degrees) {
        BulletModel* bullet = BulletModel::create(player, 0, 1, degrees);
        bullet->setPosition(at);
        world()->addChild(bullet);
        bullet->retain();
        return bullet;
    };
    // A player bullet is spent on a brick; an enemy bullet on a brick and on a box, and breaks no box.
    BulletModel* ownOnBrick = shoot(true, brick->getPosition() + Vec2(-60, -60), 0.f);
    BulletModel* onBrick = shoot(false, brick->getPosition() + Vec2(-60, 0), 0.f);
    BulletModel* onBox = shoot(false, box->getPosition() + Vec2(-90, 0), 0.f);
    BulletModel* free = shoot(false, Vec2(300, 600), 0.f);
    frames(20);
    EXPECT_EQ(nullptr, ownOnBrick->getParent());
    EXPECT_EQ(nullptr, onBrick->getParent());
    EXPECT_EQ(nullptr, onBox->getParent());
    EXPECT_NE(nullptr, box->getParent()) << "an enemy bullet breaks no box";
    EXPECT_NE(nullptr, free->getParent()) << "in the open it flies on";

    // A player bullet costs a live enemy its damage and is spent.
    const int health = enemy->getHealth();
    BulletModel* hit = shoot(true, enemy->getPosition() + Vec2(-40, 0), 0.f);
    frames(3);
    EXPECT_EQ(health - hit->getDamage(), enemy->getHealth());
    EXPECT_EQ(nullptr, hit->getParent());
    for (BulletModel* b : {ownOnBrick, onBrick, onBox, free, hit}) b->release();
    box->release();
}

} // namespace
} // namespace world_test
