// The player soldier on the real physics world: ticks, cooldowns, weapon patterns, walking limits, jumps,
// hits, death and revive, the animation cycles.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SoldierTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/data/UserDefault.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/BulletModel.h"
#include "gameplay/MainModel.h"
#include "utils/GameConstants.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {

// Frame lengths in seconds. The soldier's counters move by dt times 61, truncated, so a 60 fps
// update counts 1 (61 / 60 = 1.02) and a 30 fps update counts 2 (61 / 30 = 2.03).
constexpr float kDt60 = 1.f / 60.f;
constexpr float kDt30 = 1.f / 30.f;
/// Top of the test ground and the soldier's centre height when standing on it (half of 123).
constexpr float kGroundTop = 100.f;
// 100 + 61.5 = 161.5. Soldiers placed here start with their feet level with the ground's top, so
// no fall comes first.
constexpr float kStandY = kGroundTop + 61.5f;

// Shared fixture for the plain tests and the parameterised classes below. A typical test sets the
// stored bonus or bullet level, calls ground() and place(), acts on the soldier, then lets time
// pass with tick() and reads the state back. Stored values go in before place(), because a new
// soldier takes its lives and weapon level from them. Shots are collected with takeBullets() and
// sounds with effects().
class MainModelTest : public SoldierTest {
protected:
    /// A soldier placed as the play screen places it: in the world layer at z 4 with tag 10.
    MainModel* place(const Vec2& at = Vec2(600.f, kStandY))
    {
        MainModel* main = MainModel::create();
        EXPECT_NE(main, nullptr);
        main->setPosition(at);
        layer_->addChild(main, 4, 10);
        return main;
    }
    // The block is centred at y 50 and 100 high, so its top lies at kGroundTop. It is 8000 wide
    // around x 3000, reaching from -1000 to 7000, which covers the walks from near the left edge
    // to beyond x 2100.
    void ground() { addBlock(Vec2(3000.f, kGroundTop - 50.f), Size(8000.f, 100.f)); }
    /// Play updates: the soldier's update, then one frame (actions and the physics step).
    void tick(MainModel* main, int updates = 1, float dt = kDt60)
    {
        // The order matters for counts of updates: an effect that the soldier's update starts
        // already gets the frame that follows it in the same round. Calling step() alone advances
        // the frame without moving the soldier's own counters.
        for (int i = 0; i < updates; ++i) {
            main->update(dt);
            step(1);
        }
    }
    /// Bullets the last shot added, and clears them from the layer.
    std::vector<BulletModel*> takeBullets()
    {
        // Each bullet is retained before it leaves its parent, so removal does not destroy it
        // while the list still points to it. The autorelease balances that retain later, so a test
        // can still read position and rotation from the returned pointers. Since the layer is
        // emptied, the next call sees just the next shot.
        std::vector<BulletModel*> list = bullets();
        for (BulletModel* b : list) b->retain();
        for (BulletModel* b : list) b->removeFromParent();
        for (BulletModel* b : list) b->autorelease();
        return list;
    }
    /// The sound effect files played since the last clear.
    static std::vector<std::string> effects()
    {
        std::vector<std::string> out;
        // The recorder logs other audio calls too, so entries are filtered by name. The first
        // argument is the file path; a call without arguments is skipped before args[0] is read.
        for (const AudioRecorder::Call& call : AudioRecorder::calls()) {
            if (call.name == "playEffect" && !call.args.empty()) out.push_back(call.args[0]);
        }
        return out;
    }
};

TEST_F(MainModelTest, ANewSoldierShowsIdleCellEightWithItsBodyAndLives)
{
    // Two bonus lives on top of the basic three give the five checked below.
    app_->setBonusHealth(2);
    MainModel* main = place();
    // Picture and index differ at the start: the sprite shows the idle cell one column right and
    // one row down, while the frame index is still 0. The idle cycle therefore counts on from 0,
    // not from 8.
    EXPECT_EQ(Rect(81.f, 123.f, 81.f, 123.f), main->getBodySprite()->getTextureRect());
    EXPECT_EQ(0, main->getFrameIndex());
    EXPECT_EQ(Size(81.f, 123.f), main->getContentSize());
    EXPECT_EQ(5, main->getHealth());
    EXPECT_EQ(5, main->getMaxHealth());
    EXPECT_EQ(WEAPON_F, main->getBulletType());
    ASSERT_NE(main->getGunSprite(), nullptr);
    EXPECT_EQ(main->getBodySprite(), main->getGunSprite()->getParent());
    // The gun hangs on the body sprite, so its place is in body coordinates: 0.7 * 81 = 56.7
    // across and 0.35 * 123 = 43.05 up.
    EXPECT_NEAR(56.7f, main->getGunSprite()->getPositionX(), 1e-4f);
    EXPECT_NEAR(43.05f, main->getGunSprite()->getPositionY(), 1e-4f);
    EXPECT_EQ(Vec2(40.5f, 61.5f), main->getShieldSprite()->getPosition());
    EXPECT_EQ(Vec2(40.5f, 61.5f), main->getBodySprite()->getPosition());
    EXPECT_FALSE(main->getShieldSprite()->isVisible());

    PhysicsBody* body = main->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_FALSE(body->isRotationEnabled());
    EXPECT_EQ(1, body->getCategoryBitmask());
    // -1 has all bits set, so by its masks the body collides with and reports contacts for every
    // category.
    EXPECT_EQ(-1, body->getCollisionBitmask());
    EXPECT_EQ(-1, body->getContactTestBitmask());
    EXPECT_FLOAT_EQ(1.f, body->getMass());
    EXPECT_FLOAT_EQ(1000.f, body->getVelocityLimit());
    step(1);
    // A box of half the width by the full height.
    const std::vector<Vec2> corners = body->getFirstShape()->getWorldPoints();
    ASSERT_EQ(4u, corners.size());
    // The order of the corners is not assumed; the box is measured by its smallest and largest
    // coordinates.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Half of the 81 pixel cell width. The walking limits use the same 40.5 as half of the full
    // width, not of this box.
    EXPECT_NEAR(40.5f, maxX - minX, 0.01f);
    EXPECT_NEAR(123.f, maxY - minY, 0.01f);
}

TEST_F(MainModelTest, OnAWideFrameTheSoldierAndItsBodyAreNarrowed)
{
    // 1600 x 720 for a 1200 x 720 design: x scales by 0.75 (tall frames scale y instead).
    setFrameSize(1600.f, 720.f);
    // The frame size must be set before the soldier is created for the new scale to show. Here
    // 1200 / 1600 = 0.75, so the width becomes 81 * 0.75 = 60.75 and the body sprite's centre
    // 30.375.
    MainModel* main = place();
    EXPECT_FLOAT_EQ(0.75f, main->getScaleX());
    EXPECT_FLOAT_EQ(1.f, main->getScaleY());
    EXPECT_NEAR(60.75f, main->getContentSize().width, 1e-3f);
    EXPECT_NEAR(123.f, main->getContentSize().height, 1e-3f);
    EXPECT_NEAR(30.375f, main->getBodySprite()->getPositionX(), 1e-3f);
    setFrameSize(1200.f, 900.f);
    MainModel* tall = place(Vec2(300.f, kStandY));
    EXPECT_FLOAT_EQ(1.f, tall->getScaleX());
    // 720 / 900 = 0.8, which makes the height 123 * 0.8 = 98.4 while x stays unscaled.
    EXPECT_FLOAT_EQ(0.8f, tall->getScaleY());
    EXPECT_NEAR(98.4f, tall->getContentSize().height, 1e-3f);
}

TEST_F(MainModelTest, TheSavedBulletLevelIsClampedToOneToFour)
{
    struct Case {
        int stored;
        int expected;
    };
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{9, 4}}) {
        SCOPED_TRACE(c.stored);
        // The level is stored for both weapons because it is looked up per weapon: a new soldier
        // carries F, and the item below switches to L. Both ways must end in the clamped range.
        app_->setLVBullet(c.stored, WEAPON_F);
        app_->setLVBullet(c.stored, WEAPON_L);
        MainModel* main = place();
        EXPECT_EQ(c.expected, main->getBulletLevel());
        main->eatItem(ITEM_WEAPON_L);
        EXPECT_EQ(c.expected, main->getBulletLevel());
        // The bullet count shows that the clamped level is also the one used for firing: a stored
        // 9 fires 4 / 2 + 3 = 5 bullets, where an unclamped 9 would give 7. Level 3 gives 4, as
        // the division drops the half.
        main->shoot();
        // L fires level div 2 + 3 bullets: never more than five.
        EXPECT_EQ(static_cast<size_t>(c.expected / 2 + 3), takeBullets().size());
        main->removeFromParent();
    }
}

// One frame rate with the counter values expected at it. Count-ups move by the truncated step,
// countdowns by one more: 27 falls to 25 at 60 fps and to 24 at 30 fps. The 240-tick shield thus
// lasts 240 / 2 = 120 or 240 / 3 = 80 updates.
struct TickCase {
    const char* name;
    float dt;
    /// A countdown of 27 after one update, a count-up from 0 after one update.
    int cooldownAfterOne;
    int tickAfterOne;
    /// Updates until the 240-tick shield is gone.
    int shieldUpdates;
};

class MainModelTickTest : public MainModelTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(MainModelTickTest, CountersMoveByDtTimesSixtyOneTruncated)
{
    const TickCase& c = GetParam();
    ground();
    MainModel* main = place();
    // The shot comes before the first update, so the full 27 ticks are seen before any are taken
    // off.
    main->shoot();
    ASSERT_EQ(27, main->getFireCooldown());
    tick(main, 1, c.dt);
    EXPECT_EQ(c.cooldownAfterOne, main->getFireCooldown());
    EXPECT_EQ(c.tickAfterOne, main->getFrameTick());

    main->setRebornSheild();
    ASSERT_EQ(240, main->getShieldTime());
    // One update short of the end: 119 * 2 = 238 leaves 2 ticks, and 79 * 3 = 237 leaves 3.
    tick(main, c.shieldUpdates - 1, c.dt);
    // Still shielded: a touch does nothing.
    EXPECT_GT(main->getShieldTime(), 0);
    main->beShoot(1, Vec2(900.f, kStandY), 0);
    EXPECT_FALSE(main->isDead());
    EXPECT_TRUE(main->getShieldSprite()->isVisible());
    // This update uses up the last ticks, but the counter reaching zero is not yet the end state.
    // The next update sets it to -100, hides the shield sprite and leaves it with no running
    // actions.
    tick(main, 1, c.dt);
    EXPECT_LE(main->getShieldTime(), 0);
    tick(main, 1, c.dt);
    EXPECT_EQ(-100, main->getShieldTime());
    EXPECT_FALSE(main->getShieldSprite()->isVisible());
    EXPECT_EQ(0u, main->getShieldSprite()->getNumberOfRunningActions());
}

INSTANTIATE_TEST_SUITE_P(Rates, MainModelTickTest,
                         ::testing::Values(TickCase{"fps60", kDt60, 25, 1, 120}, TickCase{"fps30", kDt30, 24, 2, 80}),
                         [](const ::testing::TestParamInfo<TickCase>& p) { return std::string(p.param.name); });

TEST_F(MainModelTest, AShotDuringTheCooldownFiresNothing)
{
    ground();
    MainModel* main = place();
    main->shoot();
    // The second call comes in the same frame with 27 ticks left, so it adds no bullet.
    main->shoot();
    EXPECT_EQ(1u, takeBullets().size());
    // 27 ticks lose two an update: 1 left after 13 updates, 0 after 14.
    tick(main, 13);
    EXPECT_EQ(1, main->getFireCooldown());
    main->shoot();
    EXPECT_EQ(0u, takeBullets().size());
    tick(main, 1);
    main->shoot();
    EXPECT_EQ(1u, takeBullets().size());
}

TEST_F(MainModelTest, EachWeaponSetsItsFireIntervalAndSound)
{
    // One weapon and level, with the ticks between shots, the sound file and the texture number of
    // the gun. The rows for F and A show that level 3 shortens the interval by 4 ticks compared
    // with the lower level listed.
    struct Case {
        int weapon;
        int level;
        int cooldown;
        const char* sound;
        int gun;
    };
    const Case cases[] = {
        {WEAPON_F, 1, 27, "sound/bullet1.wav", 126}, {WEAPON_F, 3, 23, "sound/bullet1.wav", 126},
        {WEAPON_L, 4, 27, "sound/bullet2.wav", 127}, {WEAPON_M, 1, 27, "sound/bullet3.wav", 128},
        {WEAPON_A, 2, 26, "sound/bullet4.mp3", 124}, {WEAPON_A, 3, 22, "sound/bullet4.mp3", 124},
        {WEAPON_R, 1, 55, "sound/bullet5.mp3", 129}, {WEAPON_B, 4, 15, "sound/bullet6.mp3", 125},
    };
    ground();
    for (const Case& c : cases) {
        // Weapon and level packed into one number for the failure message, so a failing row can be
        // told from the others.
        SCOPED_TRACE(c.weapon * 10 + c.level);
        app_->setLVBullet(c.level, c.weapon);
        MainModel* main = place();
        // The item kind of a weapon is its weapon number plus one, so one row can drive both the
        // pickup and the checks on the bullets.
        main->eatItem(c.weapon + 1);
        EXPECT_EQ(c.weapon, main->getBulletType());
        EXPECT_EQ(MySprite::getTexttureCacle(c.gun), main->getGunSprite()->getTexture());
        // Cleared after the pickup, so that the single sound expected below can come from nothing
        // but the shot.
        AudioRecorder::clear();
        main->shoot();
        EXPECT_EQ(c.cooldown, main->getFireCooldown());
        const std::vector<std::string> played = effects();
        ASSERT_EQ(1u, played.size());
        // A search instead of an equality, so a folder in front of the sound's path does not
        // matter.
        EXPECT_NE(std::string::npos, played[0].find(c.sound)) << played[0];
        const std::vector<BulletModel*> shot = takeBullets();
        ASSERT_FALSE(shot.empty());
        for (BulletModel* b : shot) {
            EXPECT_TRUE(b->getIsMain());
            EXPECT_EQ(c.weapon, b->getBulletType());
            EXPECT_EQ(c.level, b->getBulletLevel());
        }
        // The gun recoils: rotate to -15 and back, tagged 5.
        EXPECT_NE(nullptr, main->getGunSprite()->getActionByTag(5));
        main->removeFromParent();
    }
    // Asked for directly, without a soldier: weapon number 9 gives 30 ticks, an interval that no
    // row above has.
    EXPECT_EQ(30, MainModel::getFireInterval(9, 1));
}

// The flight angles for one level and direction, in the order in which the bullets are added. With
// n bullets the first angle facing right is -7.5 * (n - 1): -15 for three, -22.5 for four, -30 for
// five. Each further bullet adds 12, so the fan is not centred on zero. Facing left adds 180 to
// each angle: -15 becomes 165 and 9 becomes 189.
struct AngleCase {
    const char* name;
    int level;
    bool faceRight;
    std::vector<float> degrees;
};

class MainModelAngleTest : public MainModelTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(MainModelAngleTest, WeaponLFansOutTwelveDegreesApart)
{
    const AngleCase& c = GetParam();
    ground();
    app_->setLVBullet(c.level, WEAPON_L);
    MainModel* main = place();
    main->eatItem(ITEM_WEAPON_L);
    // Turning left is done by a real step, so the soldier also moves 7 pixels to x 593. Stopping
    // afterwards keeps the direction it faces.
    if (!c.faceRight) main->setMove(-1);
    main->setMove(0);
    main->shoot();
    const std::vector<BulletModel*> shot = takeBullets();
    ASSERT_EQ(c.degrees.size(), shot.size());
    // Read after the turn, since that step shifts the soldier. The muzzle lies 0.65 * 81 = 52.65
    // pixels in front of the centre: x 652.65 facing right, 540.35 facing left.
    const float muzzleX = main->getPositionX() + (c.faceRight ? 1.f : -1.f) * 0.65f * 81.f;
    for (size_t i = 0; i < shot.size(); ++i) {
        // A player bullet is turned by -degrees.
        EXPECT_NEAR(-c.degrees[i], shot[i]->getRotation(), 1e-3f) << i;
        EXPECT_NEAR(muzzleX, shot[i]->getPositionX(), 1e-3f);
        EXPECT_NEAR(main->getPositionY() - 5.f, shot[i]->getPositionY(), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MainModelAngleTest,
    ::testing::Values(AngleCase{"level1_right", 1, true, {-15.f, -3.f, 9.f}},
                      AngleCase{"level1_left", 1, false, {165.f, 177.f, 189.f}},
                      AngleCase{"level2_right", 2, true, {-22.5f, -10.5f, 1.5f, 13.5f}},
                      AngleCase{"level4_right", 4, true, {-30.f, -18.f, -6.f, 6.f, 18.f}},
                      AngleCase{"level4_left", 4, false, {150.f, 162.f, 174.f, 186.f, 198.f}}),
    [](const ::testing::TestParamInfo<AngleCase>& p) { return std::string(p.param.name); });

TEST_F(MainModelTest, WeaponBFiresARandomCountAroundTheMuzzle)
{
    struct Case {
        int level;
        int fewest;
        int most;
    };
    ground();
    // The range of counts depends on the level: one to two bullets at level 1, one to four at
    // level 3, two to five at level 4.
    for (const Case& c : {Case{1, 1, 2}, Case{3, 1, 4}, Case{4, 2, 5}}) {
        SCOPED_TRACE(c.level);
        app_->setLVBullet(c.level, WEAPON_B);
        MainModel* main = place();
        main->eatItem(ITEM_WEAPON_B);
        // Computed once for all 200 shots. That holds because the loop below never walks the
        // soldier or runs a physics frame.
        const Vec2 muzzle(main->getPositionX() + 0.65f * 81.f, main->getPositionY() - 5.f);
        std::set<int> counts;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            // A fixed seed per shot makes the random counts and offsets repeatable, so a failing
            // run fails again in the same way.
            Random::seed(seed);
            main->shoot();
            const std::vector<BulletModel*> shot = takeBullets();
            counts.insert(static_cast<int>(shot.size()));
            for (BulletModel* b : shot) {
                // The scatter is lopsided along x, from 20 pixels behind the muzzle to 15 in
                // front, but even along y. The small extra margin allows for float rounding.
                const Vec2 d = b->getPosition() - muzzle;
                EXPECT_TRUE(d.x >= -20.f - 1e-3f && d.x <= 15.f + 1e-3f) << d.x;
                EXPECT_TRUE(d.y >= -20.f - 1e-3f && d.y <= 20.f + 1e-3f) << d.y;
                EXPECT_NEAR(0.f, b->getRotation(), 1e-4f);
            }
            // Eight updates at two ticks each take off 16. Without them the next shot would fall
            // into the cooldown and add a count of 0 to the set. The soldier's update is called
            // directly, without a frame, to keep it in place.
            for (int k = 0; k < 8; ++k) main->update(kDt60); // past the 15-tick cooldown
        }
        std::set<int> expected;
        for (int n = c.fewest; n <= c.most; ++n) expected.insert(n);
        // Equality checks both sides: no count lies outside the range, and each count within it
        // turned up at least once over the seeds.
        EXPECT_EQ(expected, counts);
        main->removeFromParent();
    }
}

TEST_F(MainModelTest, TheShieldStopsTouchesAndBulletsButNotDeathZones)
{
    ground();
    MainModel* main = place();
    main->setRebornSheild();
    // The last argument is the kind of hit: 0 is a touch, 1 a death zone and 2 an enemy bullet.
    // The first is the number of lives taken.
    main->beShoot(1, Vec2(700.f, kStandY), 0);
    main->beShoot(1, Vec2(700.f, kStandY), 2);
    EXPECT_EQ(3, main->getHealth());
    EXPECT_FALSE(main->isDead());
    // A death zone ignores the shield, so a soldier who falls out of the level still loses a life.
    main->beShoot(1, Vec2(700.f, kStandY), 1);
    EXPECT_EQ(2, main->getHealth());
    EXPECT_TRUE(main->isDead());
    // Dead: further hits are ignored.
    main->beShoot(1, Vec2(700.f, kStandY), 1);
    EXPECT_EQ(2, main->getHealth());
}

TEST_F(MainModelTest, ADamagedStoreStartsASoldierWithThreeToSixLivesWhoShoots)
{
    ground();
    struct Case {
        int stored;
        int lives;
    };
    // The stored number is a bonus on top of three lives and counts as 0 to 3: -5 gives 3 + 0, and
    // 9 gives 3 + 3 = 6. The smallest int is written as a subtraction because the literal
    // 2147483648 does not fit in an int.
    for (const Case& c : {Case{-5, 3}, Case{-2147483647 - 1, 3}, Case{9, 6}}) {
        SCOPED_TRACE(c.stored);
        // Written straight to the store under its key, so the bad value arrives without going
        // through setBonusHealth().
        engine::UserDefault::getInstance()->setIntegerForKey("key_save_health", c.stored);
        MainModel* main = place();
        EXPECT_EQ(c.lives, main->getHealth());
        EXPECT_EQ(c.lives, main->getMaxHealth());
        EXPECT_FALSE(main->isDead());
        main->shoot();
        EXPECT_EQ(1u, takeBullets().size());
        main->removeFromParent();
    }
}

TEST_F(MainModelTest, AHitOnTheLastLifeLeavesTheSoldierHiddenWithoutSpinOrRevive)
{
    ground();
    // All three kinds of hit are tried, as the last life must end the same way for each, whatever
    // they do to a soldier with lives left.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        app_->setBonusHealth(0);
        MainModel* main = place();
        ASSERT_EQ(3, main->getHealth());
        step(5);
        main->beShoot(3, Vec2(700.f, kStandY), kind); // one hit takes all three lives
        EXPECT_EQ(0, main->getHealth());
        EXPECT_TRUE(main->isDead());
        EXPECT_EQ(0, main->getHealth());
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(main->getPhysicsBody()->isEnabled());
        EXPECT_EQ(0u, main->getBodySprite()->getNumberOfRunningActions());
        // 180 updates are 3 s, well past the 1.2 s that a normal revive takes. A revive still
        // waiting to run would show up here.
        tick(main, 180);
        EXPECT_TRUE(main->isDead());
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(main->getPhysicsBody()->isEnabled());
        // No lives: no shot either.
        main->shoot();
        EXPECT_TRUE(takeBullets().empty());
        EXPECT_FALSE(main->setMove(1));
        // A bought continue revives with two lives.
        main->reborn(2);
        // The argument becomes the number of lives, starting from none left. The same call ends
        // the dead state and shows the soldier again.
        EXPECT_EQ(2, main->getHealth());
        EXPECT_FALSE(main->isDead());
        EXPECT_TRUE(main->isVisible());
        main->removeFromParent();
    }
}

TEST_F(MainModelTest, WalkingLeftStopsAtTheWorldsEdgeAndAScreenBehindTheFarthestPoint)
{
    ground();
    MainModel* main = place(Vec2(600.f, kStandY));
    // Each step is 7 pixels, so ten lead from 600 to 670, and the farthest point follows along.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(main->setMove(1));
        step(1);
    }
    EXPECT_NEAR(670.f, main->getPositionX(), 1e-3f);
    EXPECT_EQ(670, main->getMaxX());
    // Left edge: allowed while x - half width >= 5.
    int moves = 0;
    // The bound on the count ends the loop even if the limit never stops the soldier; the check
    // below would then fail instead of the test hanging.
    while (main->setMove(-1) && moves < 1000) {
        ++moves;
        step(1);
    }
    // The step is checked before it is taken, not after. At x 47 the left side is at 6.5, which
    // still allows a step, and it ends at 40, already past the limit. That is (670 - 40) / 7 = 90
    // steps.
    EXPECT_EQ(90, moves);
    EXPECT_NEAR(40.f, main->getPositionX(), 1e-3f);
    EXPECT_EQ(670, main->getMaxX());
    // Exactly 5 from the edge still walks.
    main->setPosition(Vec2(45.5f, kStandY));
    // 45.5 - 40.5 = 5 still passes, since the limit itself is included; 45 - 40.5 = 4.5 does not.
    EXPECT_TRUE(main->setMove(-1));
    main->setPosition(Vec2(45.f, kStandY));
    EXPECT_FALSE(main->setMove(-1));

    // A screen width behind the farthest point: allowed while x - half width > maxX - 1200.
    main->setPosition(Vec2(2100.f, kStandY));
    EXPECT_TRUE(main->setMove(1));
    EXPECT_EQ(2107, main->getMaxX());
    moves = 0;
    while (main->setMove(-1) && moves < 1000) {
        ++moves;
        step(1);
    }
    // The limit is 2107 - 1200 = 907 for the left side. At x 952 it is at 911.5, so one more step
    // is allowed and ends at 945, with the left side at 904.5. The two checks together say that
    // the limit is passed, but by less than one step.
    const float left = main->getPositionX() - 40.5f;
    EXPECT_LE(left, 2107.f - 1200.f);
    EXPECT_GT(left + 7.f, 2107.f - 1200.f);
    EXPECT_EQ(2107, main->getMaxX());
}

TEST_F(MainModelTest, MaxXDoesNotGrowWhileDisabledOrRiding)
{
    ground();
    MainModel* main = place(Vec2(1700.f, kStandY));
    main->setMove(1);
    EXPECT_EQ(1707, main->getMaxX());
    main->setEnableMaxX(false);
    // The soldier still walks on to 1714; it is just the farthest point that stays at 1707.
    main->setMove(1);
    EXPECT_EQ(1707, main->getMaxX());
    main->setEnableMaxX(true);

    // Riding: the soldier is a child of the land, tag 9.
    Node* land = Node::create();
    land->setPosition(Vec2(600.f, 300.f));
    layer_->addChild(land);
    // Held across the change of parent, because leaving the layer would otherwise drop the
    // reference that keeps the soldier alive. Once the land holds it, the extra reference is given
    // back.
    main->retain();
    main->removeFromParent();
    // From here on the position is relative to the land. The large local x of 2000 would pass the
    // farthest point if it were counted, which the next checks rule out.
    main->setPosition(Vec2(2000.f, 50.f));
    land->addChild(main, 4, 9);
    main->release();
    EXPECT_TRUE(main->setMove(1));
    EXPECT_EQ(1707, main->getMaxX());
    // Only the land's x counts: 600 > 1707 - 1200 lets it walk back, 500 does not.
    EXPECT_TRUE(main->setMove(-1));
    // The limit is 1707 - 1200 = 507 and is itself excluded: 507 refuses the step and 508 allows
    // it. The half width, which counts when walking on the ground, is left out here.
    land->setPositionX(507.f);
    EXPECT_FALSE(main->setMove(-1));
    land->setPositionX(508.f);
    EXPECT_TRUE(main->setMove(-1));
}

TEST_F(MainModelTest, PushingIntoAWallTurnsAndAnimatesButDoesNotMove)
{
    ground();
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        MainModel* main = place();
        // A new soldier faces right. For a wall on the right it is turned left first, so that in
        // both rounds the push has to turn it round.
        if (side == 1) main->setMove(-1); // face away first
        tick(main, 2);
        main->setMove(0);
        tick(main, 2);
        const float x = main->getPositionX();
        // The side uses the same sign as setMove(), 1 for right and -1 for left, and blocks steps
        // in that direction alone.
        main->setCollisionWall(side);
        // False means that no step was taken. The call still turns the soldier and starts the walk
        // cycle, as the checks below show.
        EXPECT_FALSE(main->setMove(side));
        EXPECT_FLOAT_EQ(x, main->getPositionX());
        EXPECT_EQ(side == 1, main->isFaceRight());
        EXPECT_EQ(side == 1 ? 1.f : -1.f, main->getBodySprite()->getScaleX());
        // The walk cycle starts: cell 0 at once, the next cell three ticks later.
        tick(main, 1);
        EXPECT_EQ(0, main->getFrameIndex());
        tick(main, 2);
        EXPECT_EQ(0, main->getFrameIndex());
        tick(main, 1);
        EXPECT_EQ(1, main->getFrameIndex());
        // Walking away from the wall works.
        EXPECT_TRUE(main->setMove(-side));
        main->removeFromParent();
    }
}

TEST_F(MainModelTest, ASpringLaunchesEvenInMidAirButANormalJumpNeedsTheGround)
{
    ground();
    MainModel* main = place();
    step(10);
    PhysicsBody* body = main->getPhysicsBody();
    // A normal jump starts at 600 upwards and is refused while the soldier is already jumping. The
    // second call below must leave the velocity as gravity made it.
    main->jump(true);
    EXPECT_TRUE(main->isJumping());
    EXPECT_FLOAT_EQ(600.f, body->getVelocity().y);
    step(3);
    const float rising = body->getVelocity().y;
    EXPECT_LT(rising, 600.f);
    main->jump(true);
    EXPECT_FLOAT_EQ(rising, body->getVelocity().y);
    // With false the launch is a spring's: it replaces the current speed with 1000, jumping or
    // not. That is exactly the body's velocity limit, so the limit does not cut it.
    main->jump(false);
    EXPECT_FLOAT_EQ(1000.f, body->getVelocity().y);
    EXPECT_EQ(0, main->getFrameTick());

    AudioRecorder::clear();
    // Landing ends the jump, stops the vertical speed and plays the landing sound. The second call
    // finds no jump to end and stays silent, which is why one sound is expected from two calls.
    main->enableJump();
    EXPECT_FALSE(main->isJumping());
    EXPECT_FLOAT_EQ(0.f, body->getVelocity().y);
    main->enableJump();
    const std::vector<std::string> played = effects();
    ASSERT_EQ(1u, played.size());
    EXPECT_NE(std::string::npos, played[0].find("sound/enable_jump.mp3"));
    main->jump(true);
    EXPECT_FLOAT_EQ(600.f, body->getVelocity().y);
}

TEST_F(MainModelTest, ARevivePutsTheSoldierBackAtTheSafePointWithWeaponFAndTheShield)
{
    ground();
    // Stored for F while the soldier picks up A, so the revive has to change the weapon and also
    // read F's own level again.
    app_->setLVBullet(3, WEAPON_F);
    MainModel* main = place(Vec2(600.f, kStandY));
    step(5);
    main->eatItem(ITEM_WEAPON_A);
    ASSERT_EQ(WEAPON_A, main->getBulletType());
    // Hit in the middle of a jump, so that the revive has a jumping state to clear.
    main->jump(true);
    // Touched from the right: the revive lands 25 pixels to the left of the safe point.
    main->beShoot(1, Vec2(700.f, kStandY), 0);
    EXPECT_EQ(2, main->getHealth());
    EXPECT_TRUE(main->isDead());
    // Knocked away from the attacker: it stands to the right, so the push goes left and up.
    EXPECT_FLOAT_EQ(-50.f, main->getPhysicsBody()->getVelocity().x);
    EXPECT_FLOAT_EQ(400.f, main->getPhysicsBody()->getVelocity().y);
    // Spin for 1 s, hidden for 0.2 s, then the revive.
    tick(main, 55);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isDead());
    tick(main, 10);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->getPhysicsBody()->isEnabled());
    tick(main, 9);
    EXPECT_FALSE(main->isDead());
    EXPECT_TRUE(main->isVisible());
    EXPECT_NEAR(575.f, main->getPositionX(), 1e-3f);
    EXPECT_FALSE(main->isJumping());
    EXPECT_EQ(WEAPON_F, main->getBulletType());
    EXPECT_EQ(3, main->getBulletLevel());
    // The shield starts at 240 and loses 2 per update, so it is still close to full right after
    // the revive.
    EXPECT_GT(main->getShieldTime(), 200);
    EXPECT_TRUE(main->getShieldSprite()->isVisible());
    // The body comes back a little later than the soldier itself. Until then the revived soldier
    // is visible and shielded but takes no part in the physics.
    EXPECT_FALSE(main->getPhysicsBody()->isEnabled());
    tick(main, 8);
    EXPECT_TRUE(main->getPhysicsBody()->isEnabled());
}

TEST_F(MainModelTest, AReviveAtOrBeforeTheFarthestPointLowersItByOneHundred)
{
    ground();
    MainModel* main = place(Vec2(600.f, kStandY));
    for (int i = 0; i < 30; ++i) main->setMove(1);
    main->setMove(0);
    step(5);
    // 600 + 30 * 7 = 810.
    EXPECT_EQ(810, main->getMaxX());
    main->setPositionToReborn(Vec2(700.f, kStandY));
    main->beShoot(1, Vec2(800.f, kStandY), 2);
    tick(main, 80);
    ASSERT_FALSE(main->isDead());
    EXPECT_NEAR(700.f, main->getPositionX(), 1e-3f);
    // The new farthest point is taken from the place of the revive, 700 - 100 = 600, and not from
    // the old value, which would give 710.
    EXPECT_EQ(600, main->getMaxX());
}

TEST_F(MainModelTest, AHitBeforeTheFirstLandingRevivesAtTheStart)
{
    // In the air above nothing: no landing ever reports a safe point.
    MainModel* main = place(Vec2(900.f, 500.f));
    step(5);
    // A bullet hit revives without a sideways offset, so the start position can be compared
    // directly.
    main->beShoot(1, Vec2(1000.f, 500.f), 2);
    tick(main, 80);
    ASSERT_FALSE(main->isDead());
    EXPECT_NEAR(900.f, main->getPositionX(), 1e-3f);
    // The tolerance leaves room for vertical movement after the revive, as nothing holds the
    // soldier up here.
    EXPECT_NEAR(500.f, main->getPositionY(), 20.f);
}

// One hit and the place of the revive that follows. separateX is where the soldier left the ground
// and matters for death zones; fromX is where the hit came from and matters for touches. Each row
// fills in the other value as well, so a mix-up of the two would show.
struct HitCase {
    const char* name;
    int kind;
    float separateX;
    float fromX;
    /// Where the revive puts the soldier (the safe point is x 600).
    float reviveX;
};

class MainModelHitTest : public MainModelTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(MainModelHitTest, TheReviveOffsetFollowsTheKindOfHit)
{
    // The numbers for zones: an edge at 400, left of the safe point, gives 400 + 25 = 425. An edge
    // at 800, right of it, gives 600 - 25 = 575, measured from the safe point. An edge at the safe
    // point itself adds nothing.
    const HitCase& c = GetParam();
    ground();
    MainModel* main = place(Vec2(650.f, kStandY));
    step(3);
    // Set after the first frames, so a point reported by a landing cannot replace it. The soldier
    // stands at 650, which makes a revive on the spot differ from one at the safe point.
    main->setPositionToReborn(Vec2(600.f, kStandY));
    main->setSeperatePosition(Vec2(c.separateX, kStandY));
    // For a touch the attacker's x is compared with the safe point, not with the soldier: 700
    // gives 575 and 300 gives 625. An attacker exactly at 600 counts as being on the left, so that
    // also gives 625.
    main->beShoot(1, Vec2(c.fromX, kStandY), c.kind);
    EXPECT_EQ(2, main->getHealth());
    // 80 updates cover the spin and the hidden time, 72 in all, with a few to spare.
    tick(main, 80);
    ASSERT_FALSE(main->isDead());
    EXPECT_NEAR(c.reviveX, main->getPositionX(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MainModelHitTest,
    ::testing::Values(
        // Death zone: back onto the edge the soldier fell from.
        HitCase{"zone_left_of_safe_point", 1, 400.f, 0.f, 425.f}, HitCase{"zone_right_of_safe_point", 1, 800.f, 0.f, 575.f},
        HitCase{"zone_at_safe_point", 1, 600.f, 0.f, 600.f},
        // Enemy bullet: at the safe point.
        HitCase{"bullet", 2, 900.f, 700.f, 600.f},
        // Touch: 25 pixels away from the attacker.
        HitCase{"touch_from_right", 0, 900.f, 700.f, 575.f}, HitCase{"touch_from_left", 0, 900.f, 300.f, 625.f},
        HitCase{"touch_at_safe_point", 0, 900.f, 600.f, 625.f}),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST_F(MainModelTest, TheSafePointIsKeptWhileDeadShieldedOrRiding)
{
    ground();
    MainModel* main = place(Vec2(600.f, kStandY));
    step(2);
    main->setPositionToReborn(Vec2(610.f, kStandY));
    EXPECT_EQ(Vec2(610.f, kStandY), main->getRebornPosition());
    main->setRebornSheild();
    main->setPositionToReborn(Vec2(620.f, kStandY));
    EXPECT_EQ(Vec2(610.f, kStandY), main->getRebornPosition());
    // The shield needs 120 updates to run down and one more to end. With it gone, the riding tag
    // is the sole reason left for the next call to be refused.
    tick(main, 125);
    main->setTag(9);
    main->setPositionToReborn(Vec2(630.f, kStandY));
    EXPECT_EQ(Vec2(610.f, kStandY), main->getRebornPosition());
    // Back to the normal tag before the hit, so that the last refusal comes from being dead and
    // not from riding.
    main->setTag(10);
    main->beShoot(1, Vec2(0.f, kStandY), 2);
    main->setPositionToReborn(Vec2(640.f, kStandY));
    main->setSeperatePosition(Vec2(640.f, kStandY));
    EXPECT_EQ(Vec2(610.f, kStandY), main->getRebornPosition());
}

TEST_F(MainModelTest, StandingStillTheFirstIdleCycleRunsThroughCellsOneToEleven)
{
    ground();
    MainModel* main = place();
    std::vector<int> cells;
    int firstChange = -1;
    int lastTick = 0;
    for (int i = 1; i <= 150; ++i) {
        tick(main, 1);
        // The tick counts 1, 2, ... 60 and starts again at 0.
        EXPECT_EQ(lastTick == 60 ? 0 : lastTick + 1, main->getFrameTick()) << i;
        lastTick = main->getFrameTick();
        // Just changes are collected, compared with 0 before the first one. A cell that stays for
        // several updates is therefore listed once.
        if (main->getFrameIndex() != (cells.empty() ? 0 : cells.back())) {
            if (firstChange < 0) firstChange = i;
            cells.push_back(main->getFrameIndex());
        }
    }
    EXPECT_EQ(6, firstChange);
    // The idle cycle starts below cell 8 once, because the index of a new soldier is 0. After cell
    // 11 it goes back to 8 and repeats 8 to 11.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 8, 9, 10, 11};
    // This has to stop the test on failure: the comparison below takes a slice of that length and
    // would read past the end of a shorter list.
    ASSERT_GE(cells.size(), expected.size());
    EXPECT_EQ(expected, std::vector<int>(cells.begin(), cells.begin() + static_cast<long>(expected.size())));
    for (int cell : cells) EXPECT_LE(cell, 11);
    EXPECT_EQ(MainModel::getMainFrameRect(main->getFrameIndex()), main->getBodySprite()->getTextureRect());

    // The first walk resets to the run cycle 0..6; stopping goes to cell 8.
    main->setMove(1);
    std::set<int> run;
    // A single setMove(1) keeps the run cycle going. Seven cells of three ticks each take about 21
    // updates, so 60 show each of them more than once.
    for (int i = 0; i < 60; ++i) {
        tick(main, 1);
        run.insert(main->getFrameIndex());
    }
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6}), run);
    // Stopping returns false because no step is taken. The cell changes with the next update, not
    // with the call itself.
    EXPECT_FALSE(main->setMove(0));
    tick(main, 1);
    EXPECT_EQ(8, main->getFrameIndex());
    EXPECT_EQ(MainModel::getMainFrameRect(8), main->getBodySprite()->getTextureRect());
}

TEST_F(MainModelTest, TheGunWobblesOnEveryOtherIdleStepButNotDuringTheRecoil)
{
    ground();
    MainModel* main = place();
    Sprite* gun = main->getGunSprite();
    std::vector<std::pair<int, float>> changes;
    float last = gun->getRotation();
    // 40 updates end before tick 42, where the next tilt would be due, so exactly three changes
    // are expected.
    for (int i = 1; i <= 40; ++i) {
        tick(main, 1);
        if (gun->getRotation() != last) changes.emplace_back(main->getFrameTick(), gun->getRotation());
        last = gun->getRotation();
    }
    // Idle steps every 6 ticks; the gun tilts on the steps that are not a multiple of 12, alternating sides.
    const std::vector<std::pair<int, float>> expected = {{6, -2.f}, {18, 2.f}, {30, -2.f}};
    EXPECT_EQ(expected, changes);
    main->shoot();
    const float during = gun->getRotation();
    // Called by hand while the recoil is running: it must leave the rotation alone, or the two
    // movements would fight over the gun.
    main->setEffGun();
    EXPECT_EQ(during, gun->getRotation());
}

TEST_F(MainModelTest, AJumpShowsCellThirteenAndSpinsAt1200DegreesASecond)
{
    ground();
    MainModel* main = place();
    step(3);
    main->jump(true);
    tick(main, 1);
    EXPECT_EQ(13, main->getFrameIndex());
    // The tick is held at 0 in the air, where it would have reached 1 on the ground.
    EXPECT_EQ(0, main->getFrameTick());
    EXPECT_EQ(MainModel::getMainFrameRect(13), main->getBodySprite()->getTextureRect());
    tick(main, 3);
    // 1200 degrees a second are 20 per frame at 60 fps, so three frames give 60.
    EXPECT_NEAR(60.f, main->getBodySprite()->getRotation(), 1e-3f);
    main->enableJump();
    // The update after the landing sets the body upright again.
    tick(main, 1);
    EXPECT_FLOAT_EQ(0.f, main->getBodySprite()->getRotation());
}

TEST_F(MainModelTest, ItemsChangeTheWeaponOrAddALife)
{
    ground();
    app_->setLVBullet(2, WEAPON_M);
    MainModel* main = place();
    main->eatItem(ITEM_WEAPON_M);
    EXPECT_EQ(WEAPON_M, main->getBulletType());
    EXPECT_EQ(2, main->getBulletLevel());
    // Taken after the weapon pickup, so that the one extra child below belongs to the life item.
    const size_t children = main->getChildrenCount();
    main->eatItem(ITEM_LIFE);
    EXPECT_EQ(4, main->getHealth());
    // An extra life raises the health but not the maximum, so the health can stand above it.
    EXPECT_EQ(3, main->getMaxHealth());
    EXPECT_EQ(children + 1, main->getChildrenCount());
    // These kinds must leave weapon and health as they are.
    for (int kind : {ITEM_CARRIER, ITEM_SILVER_COIN, ITEM_GOLD_COIN, ITEM_BATTLE_ZONE}) main->eatItem(kind);
    EXPECT_EQ(WEAPON_M, main->getBulletType());
    EXPECT_EQ(4, main->getHealth());
    // The heart burst removes itself after 2 s.
    step(125);
    EXPECT_EQ(children, main->getChildrenCount());
}

} // namespace

namespace {

// The burst is a child of the soldier with tag 6. It is made for the first death and the same node
// serves the second, so repeated deaths do not pile up nodes.
TEST_F(MainModelTest, TheBloodBurstIsKeptAndRestartedForEveryDeath)
{
    ground();
    MainModel* main = place();
    step(3);
    main->beShoot(1, Vec2(700.f, kStandY), 2);
    Node* blood = main->getChildByTag(6);
    ASSERT_NE(blood, nullptr);
    tick(main, 80);
    ASSERT_FALSE(main->isDead());
    // The revive's shield stops bullets, so without this wait the second hit would be ignored and
    // the checks would still find the old burst.
    tick(main, 125); // past the shield
    EXPECT_EQ(blood, main->getChildByTag(6));
    main->beShoot(1, Vec2(700.f, kStandY), 2);
    EXPECT_EQ(blood, main->getChildByTag(6));
    int bursts = 0;
    // getChildByTag() returns a single node, so all children are counted to notice a second burst
    // with the same tag.
    for (Node* child : main->getChildren()) bursts += child->getTag() == 6 ? 1 : 0;
    EXPECT_EQ(1, bursts);
}

} // namespace
