// Ordinary enemies on the real physics world: birth, timing of shots, patterns, movement, hits, death,
// revival and removal.
#include <cmath>
#include <set>

#include "EnemyTestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/ItemModel.h"

using engine::Vec2;

namespace {
// The expected moves of the flyer are computed from this step length, 60 updates to the second.
constexpr float kDt = 1.f / 60.f;

// Counts direct children of the given kind. The cast gives null for children that are not items,
// so it is tested before getType().
int itemsIn(engine::Node* parent, int kind)
{
    int n = 0;
    for (engine::Node* child : parent->getChildren()) {
        auto* item = dynamic_cast<ItemModel*>(child);
        if (item && item->getType() == kind) ++n;
    }
    return n;
}

// A positive dx puts the point to the left and a negative one to the right. It is computed from
// where the enemy stands at the call: a stored result stays a fixed point, while a call inside a
// loop moves along with the enemy.
Vec2 leftOf(EnemyModel* e, float dx, float dy = 0.f) { return e->getPosition() + Vec2(-dx, dy); }
} // namespace

// One row: the kind and map to spawn with, then the health, body type, gun and picture size to
// find.
struct KindCase {
    int kind;
    int map;
    int health;
    bool dynamic;
    bool gun;
    float width, height;
};

TEST_F(EnemyTest, EachKindHasItsHealthByMapPictureAndBody)
{
    // Kinds listed on two maps pin how health grows: kind 0 goes from 120 to 320. Kind 2 goes from
    // 37 to 100, and 63 over five maps is no constant whole step, so a change to the formula or
    // its rounding shows here. The flyer (5) and the turrets (10, 11) have bodies that are not
    // dynamic.
    const KindCase cases[] = {
        {0, 1, 120, true, false, 125, 110}, {0, 6, 320, true, false, 125, 110}, {1, 1, 52, true, false, 156, 123},
        {2, 1, 37, true, false, 113, 123},  {2, 6, 100, true, false, 113, 123}, {3, 1, 15, true, false, 113, 123},
        {3, 6, 52, true, false, 113, 123},  {4, 3, 87, true, false, 75, 150},   {5, 1, 30, false, false, 135, 140},
        {10, 1, 60, false, true, 120, 120}, {10, 6, 210, false, true, 120, 120}, {11, 2, 90, false, true, 120, 120},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " map " + std::to_string(c.map));
        // The map has to be set before the spawn, because the enemy gets its health from it when
        // it is created.
        app_->setLevel(c.map);
        EnemyModel* e = spawn(c.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getMaxHealth(), c.health);
        EXPECT_EQ(e->getHealth(), c.health);
        EXPECT_FALSE(e->isBoss());
        EXPECT_FLOAT_EQ(e->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(e->getContentSize().height, c.height);
        engine::PhysicsBody* body = e->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->isDynamic(), c.dynamic);
        EXPECT_FALSE(body->isRotationEnabled());
        EXPECT_EQ(body->getCategoryBitmask(), 32);
        // 207 is 128+64+8+4+2+1 and the collision mask 6 is 4+2. Neither holds the enemies' own
        // 32, so enemies neither report nor push each other, while the player's bullets (64) are
        // reported.
        EXPECT_EQ(body->getContactTestBitmask(), 207);
        EXPECT_EQ(body->getCollisionBitmask(), 6);
        EXPECT_EQ(e->getGunSprite() != nullptr, c.gun);
        if (c.gun) {
            EXPECT_EQ(e->getGunSprite()->getAnchorPoint(), Vec2(0.25f, 0.5f));
        }
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, UnknownKindGivesNoEnemyAndSaysSo)
{
    // 6, 7 and 9 fall in the gap between the flyer (5) and the first turret (10); -1, 12 and 99
    // lie outside the range.
    for (int kind : {-1, 6, 7, 9, 12, 99}) {
        // A fresh capture for each kind, so a message logged for another kind cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(EnemyModel::createEnemy(kind, 3, actionGame()), nullptr) << kind;
        EXPECT_TRUE(log.contains("no enemy of kind " + std::to_string(kind))) << kind;
    }
}

TEST_F(EnemyTest, StandsOnTheRecordsCorner)
{
    // Kind 4 is 150 high, so its centre lies 75 above the record's y: 216 + 75 = 291. The x is
    // taken as it is. The same point is kept as the place to return to on revival.
    EnemyModel* e = spawn(4, 0, Vec2(700.f, 216.f));
    EXPECT_EQ(e->getPosition(), Vec2(700.f, 216.f + 75.f));
    EXPECT_EQ(e->getInitPosition(), e->getPosition());
}

TEST_F(EnemyTest, BlinksForTwoSecondsUntouchableAndIdle)
{
    EnemyModel* e = spawn(0);
    const Vec2 start = e->getPosition();
    engine::PhysicsBody* body = e->getPhysicsBody();
    int dimmest = 255;
    // Two seconds are 120 updates. The loop stops two short of that and the four updates after it
    // go two past, which leaves room for the exact frame on which the blink ends.
    for (int i = 0; i < 118; ++i) {
        tick(e, leftOf(e, 300.f));
        dimmest = std::min<int>(dimmest, e->getBodySprite()->getOpacity());
        ASSERT_FALSE(body->isEnabled()) << i;
        // While it blinks the body is out of the physics world altogether, so nothing can touch
        // it, and the timer stays at -1, so the countdown to the first shot has not begun.
        ASSERT_EQ(body->getWorld(), nullptr) << i;
        ASSERT_EQ(e->getShootTimer(), -1) << i;
        ASSERT_EQ(e->getPosition(), start) << i;
    }
    EXPECT_LE(dimmest, 101);
    tick(e, leftOf(e, 300.f), 4);
    EXPECT_TRUE(body->isEnabled());
    EXPECT_NE(body->getWorld(), nullptr);
    EXPECT_GE(e->getShootTimer(), 0);
    EXPECT_EQ(e->getBodySprite()->getOpacity(), 255);
}

// What one kind fires and how often. The intervals are whole cycles of 61 updates: 183 is 3
// cycles, 244 is 4.
struct FireCase {
    int kind;
    int bullets;  // in one pattern
    int interval; // updates from one pattern to the next
};

TEST_F(EnemyTest, FirstShotFiveCyclesAfterTheBlinkThenByReload)
{
    const FireCase cases[] = {{2, 1, 183}, {3, 3, 244}, {4, 1, 183}, {5, 3, 244}, {10, 1, 244}, {11, 6, 244}};
    for (const FireCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        shots_.clear();
        EnemyModel* e = spawn(c.kind, 0, Vec2(2000.f + 500.f * c.kind, 100.f));
        const Vec2 target = leftOf(e, 300.f, 40.f);
        blinkIn(e, target);
        int updates = 0;
        // The limit makes a kind that never fires fail the check below instead of looping for
        // ever.
        while (shots_.empty() && updates < 400) {
            tick(e, target);
            ++updates;
        }
        // Five cycles of 61 updates (timer 0..60).
        EXPECT_EQ(updates, 305);
        // Lets a pattern of several shots finish: the six of kind 11 take 0.5 s, about 30 updates.
        // These 60 updates already belong to the wait for the next pattern, which is why `next`
        // starts at 60 and not at 0.
        tick(e, target, 60);
        EXPECT_EQ(static_cast<int>(shots_.size()), c.bullets);
        EXPECT_GE(bulletsIn(world_), c.bullets);
        for (const auto& shot : shots_) {
            EXPECT_EQ(shot.type, c.kind == 4 ? -1 : 0);
            // Ordinary enemies put their bullets into the world layer, unlike bosses 4 and 5,
            // whose patterns fire into the boss node.
            EXPECT_EQ(shot.parent, world_);
        }
        shots_.clear();
        int next = 60;
        while (shots_.empty() && next < 400) {
            tick(e, target);
            ++next;
        }
        // The reload is counted from the first shot of a pattern, not from its last. A sweep or
        // firing animation ends within one 61-update cycle, so it does not lengthen the interval.
        EXPECT_EQ(next, c.interval);
        e->removeFromParent();
        step(90); // the bullets fly out
    }
}

TEST_F(EnemyTest, WalkersAndTheKnifeManNeverFire)
{
    for (int kind : {0, 1}) {
        EnemyModel* e = spawn(kind);
        blinkIn(e, leftOf(e, 100.f));
        // 1500 updates are more than 24 cycles, far beyond the five that bring the other kinds to
        // their first shot. The count still being 5 shows that these two never start counting
        // down.
        tick(e, leftOf(e, 100.f), 1500);
        EXPECT_TRUE(shots_.empty()) << kind;
        EXPECT_EQ(e->getShootCount(), 5) << kind;
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, NoShotAtAPlayerBeyond1200PixelsButAReload)
{
    // The turret does not move, so the distance is exact. When the countdown ends with the player
    // out of range, the shot is dropped but the count still reloads to 4, so the next chance comes
    // 4 x 61 = 244 updates later.
    EnemyModel* e = spawn(10);
    blinkIn(e, leftOf(e, 1201.f));
    tick(e, leftOf(e, 1201.f), 305);
    EXPECT_TRUE(shots_.empty());
    EXPECT_EQ(e->getShootCount(), 4);
    // At exactly 1200 the next countdown fires.
    tick(e, leftOf(e, 1200.f), 244);
    EXPECT_EQ(shots_.size(), 1u);
}

// Angles are in degrees, counter-clockwise from the right. `first` is the first bullet's angle and
// `step` is added for each further one.
struct SweepCase {
    bool playerLeft;
    float dy;
    float first;
    float step;
};

TEST_F(EnemyTest, SweepingTurretTurns15DegreesAShotTowardThePlayer)
{
    // With the player on the left and above, the sweep starts at -180 and ends at -180 - 5 x 15 =
    // -255, which is 105 degrees: from straight left to nearly straight up. On the right the same
    // sweep needs the opposite sign, 0 to 75.
    const SweepCase cases[] = {
        {false, 200.f, 0.f, 15.f},
        {false, -200.f, 0.f, -15.f},
        {true, 200.f, -180.f, -15.f},
        {true, -200.f, -180.f, 15.f},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(std::string(c.playerLeft ? "left" : "right") + (c.dy > 0 ? " above" : " below"));
        shots_.clear();
        EnemyModel* e = spawn(11);
        const Vec2 target = e->getPosition() + Vec2(c.playerLeft ? -400.f : 400.f, c.dy);
        blinkIn(e, target);
        tick(e, target, 305);
        ASSERT_EQ(shots_.size(), 1u);
        // The gun turns on with every shot, so its rotation is read in the same update as the shot
        // it belongs to.
        std::vector<float> rotations{e->getGunSprite()->getRotation()};
        // Five more shots 0.1 s apart need 30 updates at most.
        for (int i = 0; i < 30 && shots_.size() < 6; ++i) {
            const size_t before = shots_.size();
            tick(e, target);
            if (shots_.size() > before) rotations.push_back(e->getGunSprite()->getRotation());
        }
        ASSERT_EQ(shots_.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(shots_[i].degrees, c.first + c.step * static_cast<float>(i)) << i;
            // the gun points where the bullet flies: clockwise rotation = -degrees
            EXPECT_FLOAT_EQ(rotations[i], -shots_[i].degrees) << i;
            // The muzzle point stays the same for the whole sweep, although the gun turns.
            EXPECT_EQ(shots_[i].position, shots_[0].position);
        }
        // Six shots 0.1 s apart, then the reload.
        tick(e, target, 10);
        EXPECT_EQ(e->getShootCount(), 4);
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, AimingTurretPointsItsGunAndShotAtThePlayer)
{
    EnemyModel* e = spawn(10);
    // Up and to the left by equal amounts is 135 degrees for the bullet. Node rotation runs
    // clockwise, so the gun shows -135.
    const Vec2 target = e->getPosition() + Vec2(-300.f, 300.f);
    blinkIn(e, target);
    tick(e, target, 3);
    EXPECT_NEAR(e->getGunSprite()->getRotation(), -135.f, 1e-3);
    // With the 3 updates above this makes 305, the five cycles before the first shot.
    tick(e, target, 302);
    ASSERT_EQ(shots_.size(), 1u);
    EXPECT_NEAR(shots_[0].degrees, 135.f, 1e-3);
    // A player standing on the turret's centre: no direction, straight ahead rather than NaN.
    EXPECT_EQ(EnemyModel::aimAngle(e->getPosition(), e->getPosition()), 0.f);
    tick(e, e->getPosition(), 3);
    EXPECT_EQ(e->getGunSprite()->getRotation(), 0.f);
}

TEST_F(EnemyTest, FlyerKeepsAheadOfThePlayerAndDriftsUpInsideTheBand)
{
    EnemyModel* e = spawn(5);
    const Vec2 start = e->getPosition();
    const Vec2 target = start + Vec2(-475.f, 0.f); // 475 ahead: inside the 450..500 band
    blinkIn(e, target);
    const Vec2 before = e->getPosition();
    // About 20 moves of 25 / 60 = 0.417 px, a rise of some 8.3 px. Dividing the rise by one move's
    // height gives back the number of moves; 19 to 21 allows for where in the three-update rhythm
    // the blink ended.
    tick(e, target, 60);
    EXPECT_FLOAT_EQ(e->getPositionX(), before.x);
    // Moves on every third update, each raising it by 25 x dt.
    const int moves = static_cast<int>(std::lround((e->getPositionY() - before.y) / (25.f * kDt)));
    EXPECT_GE(moves, 19);
    EXPECT_LE(moves, 21);
    EXPECT_TRUE(e->getBodySprite()->isFlippedX()); // facing the player on its left
    // A player far behind pulls it back left; far above pulls it up at 50 x dt a move.
    const Vec2 mid = e->getPosition();
    // 1000 px is beyond the upper end of the band, so the flyer closes in. 30 updates give 10
    // moves, each 50 / 60 px up.
    tick(e, mid + Vec2(-1000.f, 400.f), 30);
    EXPECT_LT(e->getPositionX(), mid.x - 20.f);
    EXPECT_NEAR(e->getPositionY() - mid.y, 10 * 50.f * kDt, 1e-3);
}

TEST_F(EnemyTest, WalkersPace50PixelsASecondAndTurnBack)
{
    // Kind 0 is run at speed 1 and kind 1 at speed 2, so the expected distances scale with the
    // speed.
    for (int speed : {1, 2}) {
        EnemyModel* e = spawn(speed == 1 ? 0 : 1, 0, Vec2(2000.f, 100.f), speed);
        const Vec2 target = leftOf(e, 300.f);
        blinkIn(e, target);
        const float x0 = e->getPositionX();
        // A move falls on every third timer value, 0, 3, ... 60, which makes 21 a cycle and 210 in
        // ten. At 2.5 px each that is 525 px, slightly more than 50 px/s over 610 updates would
        // give, because 60 and the next 0 both move. The tolerance is just over one move.
        tick(e, target, 610); // ten timer cycles, 21 moves each
        EXPECT_NEAR(e->getPositionX() - x0, 525.f * speed, 2.6f * speed) << speed;
        e->setBack();
        EXPECT_EQ(e->getDirection(), -1);
        EXPECT_TRUE(e->getBodySprite()->isFlippedX());
        const float x1 = e->getPositionX();
        tick(e, target, 61);
        EXPECT_NEAR(e->getPositionX() - x1, -52.5f * speed, 2.6f * speed);
        e->setBack();
        EXPECT_FALSE(e->getBodySprite()->isFlippedX());
        e->removeFromParent();
    }
    // These kinds ignore setBack(): neither the direction nor the picture changes.
    for (int kind : {3, 4, 5, 10, 11}) {
        EnemyModel* e = spawn(kind);
        e->setBack();
        EXPECT_EQ(e->getDirection(), 1) << kind;
        EXPECT_FALSE(e->getBodySprite()->isFlippedX()) << kind;
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, HitFlashesAndAHitToExactlyZeroKillsWithCoins)
{
    EnemyModel* e = spawn(2, 2); // 37 health on map 1
    blinkIn(e, leftOf(e, 300.f));
    // One short of the 37 health, so the next single point tests the boundary: 0 already counts as
    // dead.
    e->beShoot(36);
    EXPECT_EQ(e->getHealth(), 1);
    step(6);
    EXPECT_LT(e->getBodySprite()->getOpacity(), 200); // flashing
    step(30);
    EXPECT_EQ(soundPlays(14), 0);
    e->beShoot(1);
    EXPECT_EQ(e->getHealth(), 0);
    // Spawned with 2 lives; the death takes one at once, before the explosion has played.
    EXPECT_EQ(e->getLife(), 1);
    EXPECT_EQ(e->getShootTimer(), -1);
    EXPECT_EQ(soundPlays(14), 1);
    EXPECT_EQ(soundPlays(3), 1);
    // Kinds 8 and 9 are the silver and the gold coin.
    const int coins = itemsIn(world_, 8) + itemsIn(world_, 9);
    EXPECT_GE(coins, 1);
    EXPECT_LE(coins, 3);
    // The explosion (0.8 s) plays on the body picture, which then hides with the body off.
    EXPECT_TRUE(e->getPhysicsBody()->isEnabled());
    // 50 steps are 0.83 s, just past the explosion's end.
    step(50);
    EXPECT_FALSE(e->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(e->getBodySprite()->isVisible());
    // Updates of a dead enemy do nothing.
    const Vec2 p = e->getPosition();
    tick(e, leftOf(e, 100.f), 200);
    EXPECT_EQ(e->getPosition(), p);
    EXPECT_TRUE(shots_.empty());
}

TEST_F(EnemyTest, CoinsOneToThreeAGoldOneInFive)
{
    std::set<int> counts;
    int gold = 0, silver = 0;
    // Fixed seeds make the draws repeatable. Forty deaths of one to three coins are enough to meet
    // each count.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::seed(seed);
        EnemyModel* e = spawn(0);
        // Coins of earlier enemies may still lie in the world, so the drop is measured as a
        // difference.
        const int before8 = itemsIn(world_, 8), before9 = itemsIn(world_, 9);
        // The enemy is still blinking here. The blink keeps contacts away through the disabled
        // body; beShoot() itself takes effect all the same.
        e->beShoot(1000);
        const int s = itemsIn(world_, 8) - before8, g = itemsIn(world_, 9) - before9;
        counts.insert(s + g);
        silver += s;
        gold += g;
        e->removeFromParent();
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
    EXPECT_GT(gold, 0);
    // One gold in five means four silver to each gold; asking for more than two leaves room for
    // chance.
    EXPECT_GT(silver, 2 * gold);
}

TEST_F(EnemyTest, TurretsDieSilentlyAndDropNothing)
{
    for (int kind : {10, 11}) {
        EnemyModel* e = spawn(kind);
        e->beShoot(10000);
        // The damage far exceeds the health, so the test accepts a value below zero as well as
        // zero.
        EXPECT_LE(e->getHealth(), 0);
        step(2);
        EXPECT_FALSE(e->getGunSprite()->isVisible()) << kind;
        e->removeFromParent();
    }
    EXPECT_EQ(itemsIn(world_, 8) + itemsIn(world_, 9), 0);
    EXPECT_EQ(soundPlays(14), 0);
    EXPECT_EQ(soundPlays(3), 0);
}

TEST_F(EnemyTest, RevivalAfterFiveSecondsDoesNotStack)
{
    EnemyModel* e = spawn(0, 3, Vec2(2400.f, 100.f));
    blinkIn(e, leftOf(e, 300.f));
    tick(e, leftOf(e, 300.f), 120); // walks away from its start
    // If it had not walked away, the position check after the revival would prove nothing.
    ASSERT_NE(e->getPosition(), e->getInitPosition());
    e->beShoot(1000);
    EXPECT_EQ(e->getLife(), 2);
    // The play screen asks for the revival on every update while the enemy is dead.
    e->reborn(5);
    // Taken after the first request. Repeated requests must leave this number unchanged; otherwise
    // each update would queue another revival.
    const size_t running = e->getNumberOfRunningActions();
    int frames = 1;
    while (frames < 400) {
        step(1);
        if (e->getHealth() >= 1) break;
        e->reborn(5);
        ASSERT_EQ(e->getNumberOfRunningActions(), running) << frames;
        ++frames;
    }
    // Five seconds are 300 steps, with a little slack for the frame on which the delay ends.
    EXPECT_GE(frames, 299);
    EXPECT_LE(frames, 302);
    EXPECT_EQ(e->getHealth(), e->getMaxHealth());
    EXPECT_EQ(e->getPosition(), e->getInitPosition());
    EXPECT_TRUE(e->getBodySprite()->isVisible());
    EXPECT_FALSE(e->getPhysicsBody()->isEnabled()); // blinking in again
    EXPECT_LE(blinkIn(e, leftOf(e, 300.f)), 121);
    // It died while counting down and resumes the count: no second revival runs.
    EXPECT_EQ(e->getActionByTag(EnemyModel::kTagReborn), nullptr);
}

TEST_F(EnemyTest, RiflemanKilledDuringItsFiringAnimationFiresAgainAfterRevival)
{
    EnemyModel* e = spawn(2, 2);
    const Vec2 target = leftOf(e, 300.f);
    blinkIn(e, target);
    tick(e, target, 305);
    ASSERT_EQ(shots_.size(), 1u);
    tick(e, target, 5); // inside the 0.6 s firing animation
    // -1 marks an attack in progress. Death has to put the count back to the reload value 3, or
    // the enemy would come back still in the middle of its attack.
    ASSERT_EQ(e->getShootCount(), -1);
    e->beShoot(1000);
    EXPECT_EQ(e->getShootCount(), 3);
    int frames = 0;
    while (e->getHealth() < 1 && frames < 400) {
        e->reborn(5);
        step(1);
        ++frames;
    }
    blinkIn(e, target);
    const float x = e->getPositionX();
    // 3 cycles of 61 from the reset count. The second shot is counted together with the one fired
    // before the death.
    tick(e, target, 183);
    EXPECT_EQ(shots_.size(), 2u);
    EXPECT_NE(e->getPositionX(), x);
}

TEST_F(EnemyTest, FlyersVolleyGoesOnAfterItsDeathFromTheSavedMuzzle)
{
    EnemyModel* e = spawn(5, 1);
    const Vec2 target = leftOf(e, 475.f);
    blinkIn(e, target);
    tick(e, target, 305);
    ASSERT_EQ(shots_.size(), 1u);
    e->beShoot(1000);
    // step() is enough for the two shots left: the volley runs on its own and does not need the
    // enemy's updates. Its end still reloads the count to 4, although the flyer is dead.
    step(20);
    ASSERT_EQ(shots_.size(), 3u);
    EXPECT_EQ(shots_[2].position, shots_[0].position);
    EXPECT_EQ(e->getShootCount(), 4);
}

TEST_F(EnemyTest, RemovedEnemyRunsNoPendingPatternOrRevival)
{
    // A sweep that has started, then the enemy leaves the world with clean-up.
    EnemyModel* turret = spawn(11);
    const Vec2 target = leftOf(turret, 300.f);
    blinkIn(turret, target);
    tick(turret, target, 305);
    ASSERT_EQ(shots_.size(), 1u);
    // Leaving with clean-up stops the node's actions, so the five shots left in the sweep do not
    // come. The turret is not retained and must not be used after this.
    turret->removeFromParent();
    step(60);
    EXPECT_EQ(shots_.size(), 1u);

    // A dead enemy whose revival is waiting, kept alive by the test to be looked at.
    EnemyModel* walker = spawn(0, 3);
    // Without this reference the removal could free the enemy before the checks below; release()
    // gives it back.
    walker->retain();
    walker->beShoot(1000);
    walker->reborn(5);
    walker->removeFromParent();
    // Longer than the 300 steps the revival would have waited.
    step(400);
    EXPECT_LT(walker->getHealth(), 1);
    EXPECT_EQ(walker->getNumberOfRunningActions(), 0u);
    walker->release();

    // remove(): gone 2 seconds later.
    EnemyModel* gone = spawn(0);
    gone->retain();
    gone->remove();
    // 115 steps fall just short of the 2 seconds and the 10 after them go just past.
    step(115);
    EXPECT_EQ(gone->getParent(), world_);
    step(10);
    EXPECT_EQ(gone->getParent(), nullptr);
    gone->release();
}

TEST_F(EnemyTest, SheetsShowTheirBirthCellAndWalkThroughSevenCells)
{
    // The sheets are 7 cells wide. A cell number gives column `% 7` and row `/ 7`, so kind 3's
    // cell 7 is the first cell of the second row, at (0, 123).
    struct Case {
        int kind;
        float w, h;
        int birthCell;
        bool animated;
    };
    const Case cases[] = {{0, 125, 110, 0, true}, {1, 156, 123, 0, true}, {2, 113, 123, 0, true},
                          {3, 113, 123, 7, false}, {4, 75, 150, 0, true}, {5, 135, 140, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        EnemyModel* e = spawn(c.kind);
        const engine::Rect birth = e->getBodySprite()->getTextureRect();
        EXPECT_FLOAT_EQ(birth.origin.x, (c.birthCell % 7) * c.w);
        EXPECT_FLOAT_EQ(birth.origin.y, (c.birthCell / 7) * c.h);
        const Vec2 target = leftOf(e, 475.f);
        blinkIn(e, target);
        std::set<float> cells;
        for (int i = 0; i < 60; ++i) {
            tick(e, target);
            // The x alone is collected, so this counts distinct columns: 7 for a walk through a
            // full row, 1 for the still picture of kind 3.
            cells.insert(e->getBodySprite()->getTextureRect().origin.x);
        }
        EXPECT_EQ(cells.size(), c.animated ? 7u : 1u);
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, SweepingTurretFacesThePlayerBetweenSweeps)
{
    EnemyModel* e = spawn(11);
    blinkIn(e, leftOf(e, 300.f));
    tick(e, leftOf(e, 300.f), 3);
    EXPECT_EQ(e->getDirection(), -1);
    EXPECT_FLOAT_EQ(e->getGunSprite()->getRotation(), 180.f);
    // The negative distance puts the player on the right.
    tick(e, leftOf(e, -300.f), 3);
    EXPECT_EQ(e->getDirection(), 1);
    EXPECT_FLOAT_EQ(e->getGunSprite()->getRotation(), 0.f);
}

TEST_F(EnemyTest, OnAWideFrameTheAspectCorrectionShrinksAndPlaces)
{
    // 1500 x 720 stretched from 1200 x 720: x scale 1.25, y 1; pictures are narrowed by 1 / 1.25.
    engine::GLView* wide = engine::GLView::create("enemies-wide");
    wide->setFrameSize(1500.f, 720.f);
    wide->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
    // The view has to be in place before the spawns, because sizes and positions are worked out at
    // creation.
    engine::Director::getInstance()->setOpenGLView(wide);
    EnemyModel* e = spawn(0, 0, Vec2(1000.f, 100.f));
    // 125 / 1.25 = 100, and x becomes 1000 / 1.25 = 800. The vertical scale is 1, so the height
    // stays 110 and y is 100 + 55 = 155.
    EXPECT_FLOAT_EQ(e->getContentSize().width, 100.f);
    EXPECT_FLOAT_EQ(e->getContentSize().height, 110.f);
    EXPECT_FLOAT_EQ(e->getPositionX(), 800.f);
    EXPECT_FLOAT_EQ(e->getPositionY(), 155.f);
    EnemyModel* boss = spawnBoss(1, Vec2(5000.f, 100.f));
    // The boss is narrowed through its node scale, 1 / 1.25 = 0.8, and its content width follows:
    // 300 x 0.8 = 240.
    EXPECT_FLOAT_EQ(boss->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(boss->getContentSize().width, 240.f);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 4000.f);
}
