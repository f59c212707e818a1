// The play screen's enemy step (updateEnemies) and the removal of enemies left behind (removeEnemiesByIdx), on
// the real play screen with real enemies: a dead enemy with lives left is revived in place and stays listed, one
// on its last life leaves the list and then the world, one that wanders more than 4000 px from its start goes,
// the chunk rule removes what ends three chunks behind the player at once, and the boss fights, holds a battle
// zone and, dead, ends the play as won.

#include <algorithm>

#include "PlayArena.h"
#include "ParserData/ObjectGame.h"
#include "frame/AppManager.h"
#include "gameplay/BrickModel.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"

using namespace engine;

namespace world_test {
namespace {

constexpr float kFloorTop = 40.f;
constexpr float kSoldierHalfHeight = 61.5f;
constexpr int kTagRevival = 1;
// 5 s at 60 updates a second.
constexpr int kReviveFrames = 300;
// remove() takes an enemy out of the world 2 s after it left the list.
constexpr int kRemoveFrames = 120;

/// Keeps a node alive past its removal, so a test can look at it afterwards.
class Held {
public:
    explicit Held(Ref* ref) : mRef(ref) { mRef->retain(); }
    ~Held() { mRef->release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    Ref* mRef;
};

class EnemyUpdateTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        BrickModel* floor = BrickModel::create(Size(8000, kFloorTop));
        floor->setPosition(Vec2(4000, kFloorTop / 2));
        world()->addChild(floor);
        soldier = play->start(Vec2(300, kFloorTop + kSoldierHalfHeight));
    }
    bool listed(const EnemyModel* enemy) const
    {
        const std::vector<EnemyModel*>& list = play->getListEnemy();
        return std::find(list.begin(), list.end(), enemy) != list.end();
    }
    /// A turret (static body: it stays where it is put) whose centre is at `x`, far above the soldier's way.
    EnemyModel* turret(float x, int life = 0)
    {
        return play->addEnemy(EnemyModel::createEnemy(10, life, actionGame()), Vec2(x, 500));
    }
};

TEST_F(EnemyUpdateTest, KilledWithLivesLeftItIsRevivedInPlaceOnItsLastLifeItLeaves)
{
    // Walkers killed at once, in their blink: one with a life to come back with, one without (its death takes
    // its lives from 1 to 0).
    EnemyModel* coming = play->addEnemy(EnemyModel::createEnemy(0, 2, actionGame()), Vec2(1500, kFloorTop));
    EnemyModel* last = play->addEnemy(EnemyModel::createEnemy(0, 1, actionGame()), Vec2(2500, kFloorTop));
    // And one hit down to its last point of health, on its last life: still alive, so still fought.
    EnemyModel* hurt = play->addEnemy(EnemyModel::createEnemy(0, 0, actionGame()), Vec2(3500, kFloorTop));
    const Held heldComing(coming);
    const Held heldLast(last);
    const Vec2 start = coming->getInitPosition();
    const int maxHealth = coming->getHealth();
    frames(2);
    coming->beShoot(coming->getHealth());
    last->beShoot(last->getHealth());
    hurt->beShoot(hurt->getHealth() - 1);
    frames(1);

    EXPECT_TRUE(listed(coming)) << "waiting to come back";
    EXPECT_NE(nullptr, coming->getActionByTag(kTagRevival));
    EXPECT_FALSE(listed(last)) << "no life left: out of the list at the next update";
    EXPECT_EQ(world(), last->getParent()) << "its explosion plays on";
    EXPECT_TRUE(listed(hurt));
    EXPECT_EQ(nullptr, hurt->getActionByTag(kTagRevival)) << "a living enemy is updated, not revived";

    int revivedAt = -1;
    for (int i = 1; i <= kReviveFrames + 10 && revivedAt < 0; ++i) {
        frames(1);
        ASSERT_TRUE(listed(coming)) << i;
        if (coming->getHealth() >= 1) revivedAt = i;
    }
    EXPECT_NEAR(kReviveFrames, revivedAt, 3) << "revived 5 s after its death";
    EXPECT_EQ(maxHealth, coming->getHealth());
    EXPECT_EQ(start, coming->getPosition()) << "at its start";
    EXPECT_EQ(nullptr, last->getParent()) << "gone from the world 2 s after it left the list";
}

TEST_F(EnemyUpdateTest, AnEnemyMoreThan4000PixelsFromItsStartGoes)
{
    EnemyModel* enemy = turret(2000);
    const Held held(enemy);
    const Vec2 start = enemy->getInitPosition();
    frames(1);
    ASSERT_TRUE(listed(enemy));
    // The distance is truncated before the test: 4000.9 px is 4000, not beyond.
    enemy->setPosition(start + Vec2(4000.9f, 0));
    frames(1);
    EXPECT_TRUE(listed(enemy));
    enemy->setPosition(start + Vec2(0, -4001.f));
    frames(1);
    EXPECT_FALSE(listed(enemy));
    EXPECT_EQ(world(), enemy->getParent()) << "remove() takes it out of the world later";
    frames(kRemoveFrames + 2);
    EXPECT_EQ(nullptr, enemy->getParent());
}

TEST_F(EnemyUpdateTest, WhatEndsInTheChunkOrBeforeIsRemovedAtOnceTheRestKeepsItsOrder)
{
    // An enemy's end is its centre x plus its width (map pixels); chunk k holds ends 1200 k .. 1200 k + 1199.
    const float w = turret(0)->getContentSize().width;
    play->removeEnemiesByIdx(0);
    ASSERT_TRUE(play->getListEnemy().empty());
    EnemyModel* ahead = turret(3600 - w);        // ends at 3600: chunk 3
    EnemyModel* inChunkTwo = turret(2400 - w);   // ends at 2400: chunk 2
    EnemyModel* inChunkOne = turret(2399.5f - w, 2); // ends just short of 2400: chunk 1
    EnemyModel* inChunkZero = turret(600);
    const Held held[] = {Held(inChunkOne), Held(inChunkZero)};
    // Down and waiting to come back when its chunk goes: it must not come back.
    inChunkOne->beShoot(inChunkOne->getHealth());
    frames(1);
    ASSERT_NE(nullptr, inChunkOne->getActionByTag(kTagRevival));

    // The player reaching chunk 3 removes what ends in chunk 0; the chunk rule itself, chunk 1 and before.
    play->updateMap(3600);
    EXPECT_EQ(nullptr, inChunkZero->getParent());
    EXPECT_EQ((std::vector<EnemyModel*>{ahead, inChunkTwo, inChunkOne}), play->getListEnemy());
    play->removeEnemiesByIdx(1);
    EXPECT_EQ(nullptr, inChunkOne->getParent());
    EXPECT_EQ((std::vector<EnemyModel*>{ahead, inChunkTwo}), play->getListEnemy());
    EXPECT_EQ(world(), inChunkTwo->getParent());
    EXPECT_EQ(world(), ahead->getParent());
    EXPECT_EQ(0u, inChunkOne->getNumberOfRunningActions()) << "removed with its revival";
    frames(kReviveFrames + 10);
    EXPECT_LT(inChunkOne->getHealth(), 1);
}

TEST_F(EnemyUpdateTest, TheBossFightsHoldsAZoneAndDeadEndsThePlayAsWon)
{
    AppManager::getInstance()->setLevel(1);
    ObjectGame* record = ObjectGame::create();
    record->setInitPosition(1500, static_cast<int>(kFloorTop));
    ASSERT_TRUE(play->createBoss(record));
    EnemyModel* boss = play->getListBoss().front();
    // A zone around the boss and nothing else: the boss alone holds it.
    play->stop().isActive = true;
    play->stop().centerX = 1500;
    play->stop().halfWidth = 400;
    frames(3);
    EXPECT_GE(boss->getShootTimer(), 0) << "the boss's step runs: its shot timer counts";
    EXPECT_TRUE(play->getStop().isActive);

    boss->beShoot(boss->getHealth() - 1);
    frames(1);
    EXPECT_EQ(STATE_PLAY, play->getStateGame()) << "one point of health left";
    EXPECT_EQ(0, play->getResult());
    boss->beShoot(1);
    play->stop().centerX = 5000; // nothing inside any more; the end test does not run in the boss's last update
    frames(1);
    EXPECT_EQ(STATE_GAMEOVER, play->getStateGame());
    EXPECT_EQ(1, play->getResult());
    EXPECT_TRUE(play->getStop().isActive);
}

} // namespace
} // namespace world_test
