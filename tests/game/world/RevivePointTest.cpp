// Where the soldier revives after riding a moving land, on the real play screen and physics world: boarding
// the land, riding it over a pit and leaving it there (by a jump into the pit, or by a hit) must keep the last
// place he stood on solid ground as his revive point, in the world layer's space, never a point in the land's
// own space or in the air over the gap.

#include <cmath>

#include "PlayArena.h"
#include "gameplay/BulletModel.h"
#include "gameplay/LandModel.h"
#include "gameplay/MainModel.h"

using namespace engine;

namespace world_test {
namespace {

constexpr float kSoldierHalfHeight = 61.5f;
// The plain land he starts on: x 0..400, top 250. The pit runs from x 400 on, with nothing below.
constexpr float kGroundRight = 400.f;
constexpr float kGroundTop = 250.f;
constexpr float kStandingY = kGroundTop + kSoldierHalfHeight;
// Long enough for the spin (1 s), the hidden pause (0.2 s) and the body's return (0.1 s).
constexpr int kReviveFrames = 100;

class RevivePointTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        LandModel* ground = LandModel::create(Size(kGroundRight, 40), 0, 0);
        ground->setPositionLand(Vec2(0, kGroundTop - 40));
        world()->addChild(ground);
        // A long moving land just past the ground's edge and 50 px lower, carrying its rider out over the pit:
        // 10 tiles (360 px) to the right at a tile a second.
        actionGame path;
        path.typeAction = 2;
        path.speed = 1;
        path.beginPos = Vec2(10, 0);
        land = LandModel::create(Size(), 5, 1);
        land->setPositionLand(Vec2(kGroundRight + 20, kGroundTop - 50 - 90));
        land->setAction(path);
        world()->addChild(land);
        soldier = play->start(Vec2(300, kStandingY + 5));
    }

    /// Stands on the ground, walks off its edge onto the moving land and rides it out over the pit. Returns the
    /// revive point he had when he boarded.
    Vec2 boardAndRideOverThePit()
    {
        frames(30);
        EXPECT_NEAR(kStandingY, soldier->getPositionY(), 2.f) << "stands on the ground";
        play->hold(PlayScreen::kButtonRight, true);
        Vec2 lastSafe;
        for (int i = 0; i < 120 && soldier->getTag() != PlayScreen::kTagMainOnLand; ++i) {
            lastSafe = soldier->getRebornPosition();
            frames(1);
        }
        play->hold(PlayScreen::kButtonRight, false);
        EXPECT_EQ(land, soldier->getParent()) << "boarded";
        EXPECT_NEAR(kStandingY, lastSafe.y, 2.f);
        EXPECT_LE(lastSafe.x, kGroundRight + 30.f) << "last stood on the ground";
        // The land carries him out until he is well over the pit.
        for (int i = 0; i < 600 && play->getMainPlace().x < kGroundRight + 150.f; ++i) frames(1);
        EXPECT_EQ(land, soldier->getParent()) << "still riding";
        EXPECT_GT(play->getMainPlace().x, kGroundRight + 150.f);
        return lastSafe;
    }

    /// Frames until the soldier is alive again after a death, at most `limit`.
    void untilRevived(int limit)
    {
        for (int i = 0; i < limit && !soldier->isDead(); ++i) frames(1);
        ASSERT_TRUE(soldier->isDead()) << "the death came";
        for (int i = 0; i < limit && soldier->isDead(); ++i) frames(1);
        ASSERT_FALSE(soldier->isDead()) << "revived";
    }

    LandModel* land = nullptr;
};

TEST_F(RevivePointTest, JumpingOffOverThePitRevivesOnTheGroundLastStoodOn)
{
    const Vec2 lastSafe = boardAndRideOverThePit();
    const int lives = soldier->getHealth();
    soldier->jump(true);
    play->hold(PlayScreen::kButtonRight, true);
    frames(20);
    play->hold(PlayScreen::kButtonRight, false);
    EXPECT_EQ(world(), soldier->getParent()) << "left the land in the air";
    untilRevived(600);
    EXPECT_EQ(lives - 1, soldier->getHealth()) << "the death wall took one life";
    // The revive point is the last safe place, 25 px back from the edge he fell from.
    EXPECT_EQ(world(), soldier->getParent());
    EXPECT_NEAR(kStandingY, soldier->getPositionY(), 3.f);
    EXPECT_NEAR(lastSafe.x - 25.f, soldier->getPositionX(), 8.f);
    EXPECT_LT(soldier->getPositionX(), kGroundRight);
    frames(60);
    EXPECT_FALSE(soldier->isDead()) << "stands on the ground, not over the pit";
    EXPECT_NEAR(kStandingY, soldier->getPositionY(), 3.f);
}

TEST_F(RevivePointTest, AHitWhileRidingOverThePitRevivesWhereHeLastStood)
{
    const Vec2 lastSafe = boardAndRideOverThePit();
    const int lives = soldier->getHealth();
    BulletModel* shot = BulletModel::create(false, 0, 1, 180.f);
    shot->setPosition(play->getMainPlace() + Vec2(0, 40.f));
    world()->addChild(shot);
    untilRevived(kReviveFrames * 4);
    EXPECT_EQ(lives - 1, soldier->getHealth());
    // A bullet's hit revives at the revive point itself.
    EXPECT_EQ(world(), soldier->getParent());
    EXPECT_NEAR(lastSafe.x, soldier->getPositionX(), 1.f);
    EXPECT_NEAR(lastSafe.y, soldier->getPositionY(), 3.f);
    frames(60);
    EXPECT_FALSE(soldier->isDead());
    EXPECT_NEAR(kStandingY, soldier->getPositionY(), 3.f);
}

} // namespace
} // namespace world_test
