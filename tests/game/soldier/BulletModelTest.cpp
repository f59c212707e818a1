// Bullets on the real physics world: damage, range and flight time of the player's weapons, the M
// fragments, R passing through, the damage number, the enemy shot and grenade, the boss bullets' bodies,
// turns and flights, and the unused pool.

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SoldierTestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "gameplay/BulletModel.h"
#include "gameplay/BulletPool.h"
#include "utils/GameConstants.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {

// Default starting point of the bullets. The range tests add the expected travel to it, so an F
// bullet at level 1 fired at 0 degrees must end at x = 100 + 550 = 650 with y still 400.
const Vec2 kStart(100.f, 400.f);

// Fixture shared by the bullet tests. It puts real bullets into the world layer and lets frames
// run, so a bullet's flight, contacts and removal happen as they do in play; the tests then read
// the bullet's last state.
class BulletTest : public SoldierTest {
protected:
    /// A bullet made as its shooter makes it and added to the world layer at `at`; retained by the test's
    /// list so that it can be read after it has removed itself.
    BulletModel* fire(bool isMain, int type, int level, float degrees, const Vec2& at = kStart)
    {
        BulletModel* bullet = BulletModel::create(isMain, type, level, degrees);
        EXPECT_NE(bullet, nullptr);
        if (!bullet) return nullptr;
        // The position is set before the bullet joins the layer, so it is already at its start
        // when its flight begins there.
        bullet->setPosition(at);
        layer_->addChild(bullet);
        // A bullet leaves its parent when it ends, which would drop the layer's reference. This
        // one keeps the object alive for reads of its last position, damage or body.
        kept_.pushBack(bullet);
        return bullet;
    }
    /// Frames until `bullet` leaves its parent (at most `limit`).
    int framesUntilGone(BulletModel* bullet, int limit)
    {
        // Returns the number of frames stepped. A bullet that never ends yields `limit`, so a
        // caller comparing the result with the expected lifetime fails instead of hanging; a
        // bullet that is already without a parent yields 0.
        int frames = 0;
        while (bullet->getParent() && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }
    // Picks the M fragments out of the fixture's bullets, in the order of bullets(). SplitTest
    // depends on that order, because it derives the expected angle of a fragment from its index.
    std::vector<BulletModel*> fragments() const
    {
        std::vector<BulletModel*> out;
        for (BulletModel* b : bullets()) {
            if (b->getBulletType() == BULLET_M_FRAGMENT) out.push_back(b);
        }
        return out;
    }
    // Looks at direct children of the layer only. The pointers are not retained, so a label that
    // has to be read after more frames needs its own retain().
    std::vector<Label*> labels() const
    {
        std::vector<Label*> out;
        for (Node* child : layer_->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) out.push_back(label);
        }
        return out;
    }

    // Holds a reference to each bullet made through fire() until the test object is destroyed.
    Vector<BulletModel*> kept_;
};

// One row of expected values for a player bullet: `distance` is the travel along x at 0 degrees,
// `seconds` the flight time, `scale` the factor on both axes, and `box` selects a box body over a
// circle.
struct MainCase {
    const char* name;
    int type;
    int level;
    int damage;
    float distance;
    float seconds;
    float scale;
    bool box;
};

class MainBulletTest : public BulletTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainBulletTest, DamageRangeAndFlightTimeByWeaponAndLevel)
{
    const MainCase& c = GetParam();
    EXPECT_EQ(c.damage, BulletModel::getBulletDamage(c.type, c.level));
    BulletModel* bullet = fire(true, c.type, c.level, 0.f);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(c.damage, bullet->getDamage());
    EXPECT_NEAR(c.scale, bullet->getScaleX(), 1e-5f);
    EXPECT_NEAR(c.scale, bullet->getScaleY(), 1e-5f);

    PhysicsBody* body = bullet->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    // The contact mask 60 is 4 + 8 + 16 + 32, which includes the brick (4) and enemy (32) bits
    // used by PassThroughTest. With a collision mask of 0 the bullet is told of contacts but is
    // not pushed by them.
    EXPECT_EQ(64, body->getCategoryBitmask());
    EXPECT_EQ(60, body->getContactTestBitmask());
    EXPECT_EQ(0, body->getCollisionBitmask());
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_TRUE(body->isDynamic());
    EXPECT_EQ(c.box ? PhysicsShape::Type::Box : PhysicsShape::Type::Circle, body->getFirstShape()->getType());
    EXPECT_EQ(0, bullet->getLocalZOrder());

    const int frames = framesUntilGone(bullet, 200);
    // Rounded rather than truncated, because a product such as 0.65f x 60 may fall just below 39
    // in float and would then lose a frame. One extra frame is accepted for the step in which the
    // bullet is removed.
    const int expectedFrames = static_cast<int>(std::lround(c.seconds * 60.f));
    EXPECT_GE(frames, expectedFrames);
    EXPECT_LE(frames, expectedFrames + 1);
    EXPECT_EQ(nullptr, bullet->getParent());
    EXPECT_NEAR(kStart.x + c.distance, bullet->getPositionX(), 0.01f);
    EXPECT_NEAR(kStart.y, bullet->getPositionY(), 0.01f);
}

// Distances are multiples of 550, the travel at range 1: 632.5 is 1.15, 440 is 0.8, 385 is 0.7 and
// 192.5 is 0.35. The row names become part of the test names, so they must be unique and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Weapons, MainBulletTest,
    ::testing::Values(MainCase{"F1", WEAPON_F, 1, 7, 550.f, 0.6f, 0.64f, false},
                      MainCase{"F2", WEAPON_F, 2, 10, 550.f, 0.6f, 0.76f, false},
                      MainCase{"F3", WEAPON_F, 3, 12, 632.5f, 0.6f, 0.88f, false},
                      MainCase{"F4", WEAPON_F, 4, 12, 715.f, 0.6f, 1.0f, false},
                      MainCase{"L1", WEAPON_L, 1, 2, 440.f, 0.5f, 0.64f, false},
                      MainCase{"L2", WEAPON_L, 2, 2, 440.f, 0.5f, 0.76f, false},
                      MainCase{"L3", WEAPON_L, 3, 2, 467.5f, 0.5f, 0.88f, false},
                      MainCase{"L4", WEAPON_L, 4, 5, 467.5f, 0.5f, 1.0f, false},
                      MainCase{"M1", WEAPON_M, 1, 2, 385.f, 0.5f, 1.f, false},
                      MainCase{"M4", WEAPON_M, 4, 5, 385.f, 0.5f, 1.f, false},
                      MainCase{"A1", WEAPON_A, 1, 8, 605.f, 0.5f, 0.64f, true},
                      MainCase{"A2", WEAPON_A, 2, 11, 660.f, 0.5f, 0.76f, true},
                      MainCase{"A3", WEAPON_A, 3, 14, 715.f, 0.5f, 0.88f, true},
                      MainCase{"A4", WEAPON_A, 4, 17, 770.f, 0.5f, 1.0f, true},
                      MainCase{"R1", WEAPON_R, 1, 8, 550.f, 0.65f, 1.f, true},
                      MainCase{"R2", WEAPON_R, 2, 12, 550.f, 0.65f, 1.f, true},
                      MainCase{"R4", WEAPON_R, 4, 20, 550.f, 0.65f, 1.f, true},
                      MainCase{"B1", WEAPON_B, 1, 1, 632.5f, 0.7f, 1.f, false},
                      MainCase{"B4", WEAPON_B, 4, 1, 632.5f, 0.7f, 1.f, false},
                      MainCase{"fragment1", BULLET_M_FRAGMENT, 1, 2, 192.5f, 0.3f, 1.f, false},
                      MainCase{"fragment4", BULLET_M_FRAGMENT, 4, 5, 192.5f, 0.3f, 1.f, false},
                      // No caller passes other types: damage 5, range 1, half a second, no picture.
                      MainCase{"unknown", 40, 1, 5, 550.f, 0.5f, 1.f, false}),
    [](const ::testing::TestParamInfo<MainCase>& p) { return std::string(p.param.name); });

// Angles run counter-clockwise from the positive x axis with y pointing up. At 135 degrees each
// axis gets 550 / sqrt(2), about 388.9, so the bullet ends near (-288.9, 788.9).
TEST_F(BulletTest, AnAngledShotFliesAlongItsAngle)
{
    BulletModel* bullet = fire(true, WEAPON_F, 1, 135.f);
    framesUntilGone(bullet, 100);
    const float d = 550.f / std::sqrt(2.f);
    EXPECT_NEAR(kStart.x - d, bullet->getPositionX(), 0.01f);
    EXPECT_NEAR(kStart.y + d, bullet->getPositionY(), 0.01f);
}

// An F bullet at level 3 does 12 damage, and the label shows ten times that. Its scale grows to 1
// + (12 div 4 + 1) x 0.1 = 1.4.
TEST_F(BulletTest, TheDamageNumberOfAnFBulletAtLevelThreeReads120AndGrowsBy1Point4)
{
    BulletModel* bullet = fire(true, WEAPON_F, 3, 0.f);
    // A few frames of flight move the bullet off its start, so the position check below proves
    // that the label appears where the bullet was hit and not where it was fired.
    step(3);
    const Vec2 at = bullet->getPosition();
    bullet->collision(true);
    EXPECT_EQ(nullptr, bullet->getParent());
    // After a hit the bullet must be inert as well as removed: a disabled body reports no further
    // contacts, and with its actions stopped the flight cannot run on to its own ending.
    EXPECT_FALSE(bullet->getPhysicsBody()->isEnabled());
    EXPECT_EQ(0u, bullet->getNumberOfRunningActions());
    const std::vector<Label*> shown = labels();
    ASSERT_EQ(1u, shown.size());
    Label* label = shown[0];
    // The label removes itself when its animation ends, within the 13 frames stepped below.
    // Without this reference it could be freed before its final scale is read.
    label->retain();
    EXPECT_EQ("120", label->getString());
    EXPECT_EQ("fonts/UTM BanqueB.ttf", label->getFontFile());
    EXPECT_FLOAT_EQ(25.f, label->getFontSize());
    EXPECT_EQ(Color3B(255, 0, 0), label->getColor());
    EXPECT_EQ(at, label->getPosition());
    step(13);
    EXPECT_EQ(nullptr, label->getParent());
    EXPECT_NEAR(1.4f, label->getScaleX(), 1e-4f);
    label->release();

    // The growth depends on the damage: 1 + (damage div 4 + 1) x 0.1.
    struct Case {
        int damage;
        const char* text;
        float scale;
    };
    // The division is integer division: 1 gives 0 + 1 steps and 1.1, 7 gives 1 + 1 and 1.2, 20
    // gives 5 + 1 and 1.6. These values would differ if the quotient kept its fraction.
    for (const Case& c : {Case{1, "10", 1.1f}, Case{7, "70", 1.2f}, Case{20, "200", 1.6f}}) {
        Label* number = displayDamageBullet(Vec2(5.f, 5.f), c.damage);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(c.text, number->getString());
        // displayDamageBullet only builds the label; the caller has to add it to a layer, and its
        // animation then runs there and removes it.
        layer_->addChild(number);
        number->retain();
        step(13);
        EXPECT_NEAR(c.scale, number->getScaleX(), 1e-4f) << c.damage;
        EXPECT_EQ(nullptr, number->getParent());
        number->release();
    }
}

// The argument of collision() separates a hit on a target (true) from being stopped (false). Only
// a hit shows a number, and only while the bullet still has a parent to put the label on.
TEST_F(BulletTest, AWallStopShowsNoNumberAndNeitherDoesABulletWithoutParent)
{
    BulletModel* bullet = fire(true, WEAPON_A, 2, 0.f);
    bullet->collision(false);
    EXPECT_EQ(nullptr, bullet->getParent());
    EXPECT_TRUE(labels().empty());
    // A second report for the same bullet (two contacts in one step) does nothing more.
    bullet->collision(true);
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(bullets().empty());
}

// Expected split of an M bullet: `count` fragments spaced `spread` whole degrees apart. The spread
// is 360 div count, so seven fragments get 51 degrees rather than 51.43; the last one flies at 306
// degrees and leaves a gap of 54 before the first.
struct SplitCase {
    int level;
    int count;
    int spread;
};

class SplitTest : public BulletTest, public ::testing::WithParamInterface<SplitCase> {
protected:
    // Must run before another frame is stepped, since it expects the fragments still at the point
    // of the split. The helper returns void because ASSERT_EQ leaves it with a plain return.
    void expectFragments(const Vec2& at)
    {
        const SplitCase& c = GetParam();
        const std::vector<BulletModel*> parts = fragments();
        ASSERT_EQ(static_cast<size_t>(c.count), parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts[i]->getIsMain());
            EXPECT_EQ(c.level, parts[i]->getBulletLevel());
            EXPECT_EQ(BulletModel::getBulletDamage(BULLET_M_FRAGMENT, c.level), parts[i]->getDamage());
            // Fragment i flies at i x spread degrees and is rotated by the negative of that angle.
            // At level 4, fragment 3 has -153.
            EXPECT_NEAR(-static_cast<float>(static_cast<int>(i) * c.spread), parts[i]->getRotation(), 1e-4f);
            EXPECT_NEAR(at.x, parts[i]->getPositionX(), 1e-3f);
            EXPECT_NEAR(at.y, parts[i]->getPositionY(), 1e-3f);
        }
    }
    /// Fragments never split again: not on a hit, not at the end of their range.
    void expectNoSecondSplit()
    {
        std::vector<BulletModel*> parts = fragments();
        // Ends one fragment by a hit. If it split, the count would rise instead of dropping by
        // exactly one.
        parts.front()->collision(true);
        EXPECT_EQ(parts.size() - 1, fragments().size());
        // 30 frames are 0.5 s, longer than a fragment's flight of 0.3 s, so the others reach the
        // end of their range here. An empty list afterwards shows that none of them left new
        // bullets behind.
        step(30);
        EXPECT_TRUE(bullets().empty());
    }
};

// The hit comes after 5 of the bullet's 30 flight frames, so the fragments must start from the
// point of impact and not from the point where the range would have ended.
TEST_P(SplitTest, AnMBulletSplitsOnAHit)
{
    BulletModel* bullet = fire(true, WEAPON_M, GetParam().level, 0.f);
    step(5);
    const Vec2 at = bullet->getPosition();
    bullet->collision(true);
    EXPECT_EQ(nullptr, bullet->getParent());
    expectFragments(at);
    expectNoSecondSplit();
}

// Nothing calls collision() here: running out of range must cause the split by itself, 385 units
// from the start. framesUntilGone stops in the very frame the bullet leaves, before the fragments
// have moved.
TEST_P(SplitTest, AnMBulletSplitsAtTheEndOfItsRange)
{
    BulletModel* bullet = fire(true, WEAPON_M, GetParam().level, 0.f);
    framesUntilGone(bullet, 100);
    expectFragments(Vec2(kStart.x + 385.f, kStart.y));
    expectNoSecondSplit();
}

INSTANTIATE_TEST_SUITE_P(Levels, SplitTest,
                         ::testing::Values(SplitCase{1, 5, 72}, SplitCase{2, 6, 60}, SplitCase{3, 6, 60},
                                           SplitCase{4, 7, 51}),
                         [](const ::testing::TestParamInfo<SplitCase>& p) {
                             return "level" + std::to_string(p.param.level);
                         });

// Fragments are added to the parent of the bullet that splits. Without one there is nowhere to put
// them, so a level 4 hit that would otherwise give seven fragments gives none.
TEST_F(BulletTest, AnMBulletWithoutParentMakesNoFragments)
{
    BulletModel* bullet = BulletModel::create(true, WEAPON_M, 4, 0.f);
    ASSERT_NE(bullet, nullptr);
    bullet->collision(true);
    EXPECT_TRUE(bullets().empty());
}

/// The play screen's rule for player bullets, on real contacts: an enemy (32) takes the damage and the
/// bullet reports a hit; a brick (4) stops it.
class PassThroughTest : public BulletTest {
protected:
    void SetUp() override
    {
        BulletTest::SetUp();
        onContactBegin([this](PhysicsContact& c) {
            PhysicsBody* a = c.getShapeA()->getBody();
            PhysicsBody* b = c.getShapeB()->getBody();
            // A contact does not say which of its two shapes is the bullet, so the category
            // decides. If neither body has 64, `b` is taken here and the check below drops the
            // contact.
            PhysicsBody* bulletBody = a->getCategoryBitmask() == 64 ? a : b;
            PhysicsBody* other = bulletBody == a ? b : a;
            auto* bullet = dynamic_cast<BulletModel*>(bulletBody->getNode());
            if (!bullet || bulletBody->getCategoryBitmask() != 64) return true;
            if (other->getCategoryBitmask() == 32) {
                hits.push_back(other->getNode());
                // Damage is added before collision() is called, while the bullet is still in the
                // layer. Since the handler runs when a contact begins, a bullet passing through an
                // enemy counts once for it.
                damage += bullet->getDamage();
                bullet->collision(true);
            } else if (other->getCategoryBitmask() == 4) {
                bricks.push_back(other->getNode());
                bullet->collision(false);
            }
            return true;
        });
    }
    std::vector<Node*> hits;
    std::vector<Node*> bricks;
    int damage = 0;
};

// The R bullet at level 2 does 12 damage, so two enemies make 24. It must also cross the brick,
// then fly its full 0.65 s (39 frames) and 550 units, which shows that neither kind of report cuts
// its flight short.
TEST_F(PassThroughTest, AnRBulletPassesThroughEnemiesAndBricks)
{
    Node* first = addBlock(Vec2(250.f, 400.f), Size(40.f, 80.f), 32);
    Node* second = addBlock(Vec2(350.f, 400.f), Size(40.f, 80.f), 32);
    Node* brick = addBlock(Vec2(450.f, 400.f), Size(40.f, 80.f), 4);
    BulletModel* bullet = fire(true, WEAPON_R, 2, 0.f);
    const int frames = framesUntilGone(bullet, 100);
    EXPECT_EQ((std::vector<Node*>{first, second}), hits);
    EXPECT_EQ(24, damage);
    EXPECT_EQ((std::vector<Node*>{brick}), bricks);
    EXPECT_GE(frames, 39);
    EXPECT_NEAR(kStart.x + 550.f, bullet->getPositionX(), 0.01f);
}

// The second enemy stands behind the first, in the bullet's line and within its range, so a bullet
// that did not end at the first would add another entry to `hits`.
TEST_F(PassThroughTest, OtherBulletsEndAtTheFirstEnemyOrBrick)
{
    Node* enemy = addBlock(Vec2(250.f, 400.f), Size(40.f, 80.f), 32);
    addBlock(Vec2(350.f, 400.f), Size(40.f, 80.f), 32);
    BulletModel* bullet = fire(true, WEAPON_F, 1, 0.f);
    framesUntilGone(bullet, 100);
    EXPECT_EQ((std::vector<Node*>{enemy}), hits);
    EXPECT_LT(bullet->getPositionX(), 260.f);

    hits.clear();
    Node* brick = addBlock(Vec2(150.f, 200.f), Size(40.f, 80.f), 4);
    // Fired at y = 200, well below the enemies, whose blocks cover y from 360 to 440. Only the
    // brick lies in this bullet's path, so `hits` must stay empty.
    BulletModel* second = fire(true, WEAPON_A, 1, 0.f, Vec2(60.f, 200.f));
    framesUntilGone(second, 100);
    EXPECT_EQ((std::vector<Node*>{brick}), bricks);
    EXPECT_TRUE(hits.empty());
    EXPECT_LT(second->getPositionX(), 160.f);
}

// Covers both directions: the grenade drops onto the land, rolls at a steady 100 units a second
// while its picture cycles, and disappears after 15 s. The angle only chooses the side, with 180
// degrees rolling left and 0 rolling right.
TEST_F(BulletTest, AGrenadeRollsOnALandAtOneHundredAndEndsAfterFifteenSeconds)
{
    addBlock(Vec2(1000.f, 50.f), Size(4000.f, 100.f), CATEGORY_LAND);
    for (float degrees : {180.f, 0.f}) {
        SCOPED_TRACE(degrees);
        BulletModel* grenade = fire(false, -1, 1, degrees, Vec2(1000.f, 160.f));
        EXPECT_EQ(1, grenade->getLocalZOrder());
        EXPECT_EQ(0.f, grenade->getRotation());
        PhysicsBody* body = grenade->getPhysicsBody();
        EXPECT_EQ(128, body->getCategoryBitmask());
        // 13 is 1 + 4 + 8. The collision mask of 2, where the player's bullets have 0, is what
        // lets the grenade come to rest on the ground instead of falling through it.
        EXPECT_EQ(13, body->getContactTestBitmask());
        EXPECT_EQ(2, body->getCollisionBitmask());
        EXPECT_TRUE(body->isGravityEnabled());
        EXPECT_EQ(Rect(0.f, 0.f, 71.f, 55.f), grenade->getTextureRect());
        // Two seconds for the fall to settle, so that the speed measured next is that of the roll
        // alone.
        step(120);
        // Resting on the land (top at 100, radius half of 55).
        EXPECT_NEAR(127.5f, grenade->getPositionY(), 1.f);
        const float x0 = grenade->getPositionX();
        std::set<float> cells;
        // Steps one frame at a time because the set has to catch each picture cell the animation
        // passes. The same 60 frames serve as the one second over which the roll is measured.
        for (int i = 0; i < 60; ++i) {
            step(1);
            cells.insert(grenade->getTextureRect().origin.x);
        }
        const float sign = degrees > 90.f ? -1.f : 1.f;
        EXPECT_NEAR(sign * 100.f, grenade->getPositionX() - x0, 1.f);
        // The five cells of its spin.
        EXPECT_EQ((std::set<float>{0.f, 71.f, 142.f, 213.f, 284.f}), cells);
        // 120 + 60 + 715 = 895 frames, just short of the 900 that make 15 s. The 10 frames after
        // the next check carry it past the end, to 905.
        step(715);
        EXPECT_NE(nullptr, grenade->getParent());
        step(10);
        EXPECT_EQ(nullptr, grenade->getParent());
    }
}

struct TurnCase {
    const char* name;
    bool isMain;
    int type;
    float degrees;
    float rotation;
};

class TurnTest : public BulletTest, public ::testing::WithParamInterface<TurnCase> {};

// Player bullets and fragments are rotated by the negative of their angle. The enemy shot, the
// grenade and bosses 1 and 4 stay at 0, while bosses 5, 10, 12 and 13 take the negative of the
// angle plus 180. The result is not wrapped: boss 10 at 180 degrees has -360, not 0.
TEST_P(TurnTest, BulletsAreTurnedByTheirKindsRule)
{
    const TurnCase& c = GetParam();
    BulletModel* bullet = BulletModel::create(c.isMain, c.type, 1, c.degrees);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(c.rotation, bullet->getRotation());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TurnTest,
    ::testing::Values(TurnCase{"player_F", true, WEAPON_F, 30.f, -30.f},
                      TurnCase{"player_L_left", true, WEAPON_L, 189.f, -189.f},
                      TurnCase{"fragment", true, BULLET_M_FRAGMENT, 72.f, -72.f},
                      TurnCase{"enemy_shot", false, 0, 45.f, 0.f}, TurnCase{"grenade", false, -1, 180.f, 0.f},
                      TurnCase{"boss1", false, 1, 45.f, 0.f}, TurnCase{"boss4", false, 4, 60.f, 0.f},
                      TurnCase{"boss5", false, 5, 30.f, -210.f}, TurnCase{"boss10", false, 10, 180.f, -360.f},
                      TurnCase{"boss12", false, 12, 90.f, -270.f}, TurnCase{"boss13", false, 13, 0.f, -180.f}),
    [](const ::testing::TestParamInfo<TurnCase>& p) { return std::string(p.param.name); });

// Expected values for one enemy or boss bullet. An opacity of 0 belongs to kinds 8, 9 and 13,
// whose visible part is a child node, so the bullet's own picture must stay hidden.
struct EnemyCase {
    const char* name;
    int type;
    int collision;
    bool gravity;
    int z;
    uint8_t opacity;
    /// Flight: displacement at 0 degrees and lifetime in seconds (a falling kind checks the lifetime only).
    float dx;
    float seconds;
    bool falls;
};

class EnemyBulletTest : public BulletTest, public ::testing::WithParamInterface<EnemyCase> {};

// Enemy and boss bullets share one body setup, a circle of category 128 that does not rotate and
// does 1 damage; the row supplies what differs. The limit of 1000 frames leaves room for the
// longest life, 10 s or 600 frames.
TEST_P(EnemyBulletTest, BodyMasksAndFlight)
{
    const EnemyCase& c = GetParam();
    BulletModel* bullet = fire(false, c.type, 1, 0.f, Vec2(200.f, 600.f));
    EXPECT_FALSE(bullet->getIsMain());
    EXPECT_EQ(1, bullet->getDamage());
    EXPECT_EQ(c.z, bullet->getLocalZOrder());
    EXPECT_EQ(c.opacity, bullet->getOpacity());
    PhysicsBody* body = bullet->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(PhysicsShape::Type::Circle, body->getFirstShape()->getType());
    EXPECT_EQ(128, body->getCategoryBitmask());
    EXPECT_EQ(13, body->getContactTestBitmask());
    EXPECT_EQ(c.collision, body->getCollisionBitmask());
    EXPECT_EQ(c.gravity, body->isGravityEnabled());
    EXPECT_FALSE(body->isRotationEnabled());

    const int frames = framesUntilGone(bullet, 1000);
    const int expectedFrames = static_cast<int>(std::lround(c.seconds * 60.f));
    EXPECT_GE(frames, expectedFrames);
    EXPECT_LE(frames, expectedFrames + 1);
    // Gravity moves the falling kinds, so only their lifetime is compared. The jumping kinds are
    // checked here too, and must come back down to the height they started from.
    if (!c.falls) {
        EXPECT_NEAR(200.f + c.dx, bullet->getPositionX(), 0.05f);
        EXPECT_NEAR(600.f, bullet->getPositionY(), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, EnemyBulletTest,
    ::testing::Values(EnemyCase{"shot", 0, 0, false, 1, 255, 600.f, 1.3f, false},
                      EnemyCase{"boss1", 1, 0, false, 3, 255, 700.f, 1.2f, false},
                      EnemyCase{"boss2_jump", 2, 0, false, 3, 255, 1500.f, 1.5f, false},
                      EnemyCase{"boss3_thrown", 3, 0, true, 3, 255, 0.f, 3.f, true},
                      EnemyCase{"boss4", 4, 0, false, 3, 255, 1000.f, 1.4f, false},
                      EnemyCase{"boss5", 5, 0, false, 3, 255, 1000.f, 1.5f, false},
                      EnemyCase{"boss6", 6, 0, false, 3, 255, 1000.f, 1.0f, false},
                      EnemyCase{"boss7", 7, 0, false, 3, 255, 1000.f, 1.4f, false},
                      EnemyCase{"boss8_sparks", 8, 0, false, 3, 0, 2000.f, 6.0f, false},
                      EnemyCase{"boss9_jump", 9, 0, false, 3, 0, 1500.f, 3.0f, false},
                      EnemyCase{"boss10", 10, 0, false, 3, 255, 1200.f, 1.4f, false},
                      EnemyCase{"boss11_jump", 11, 0, false, 3, 255, 1500.f, 5.0f, false},
                      EnemyCase{"boss12_fire", 12, 0, false, 3, 255, 1500.f, 1.6f, false},
                      EnemyCase{"boss13_roll", 13, 2, true, 3, 0, 0.f, 10.f, true}),
    [](const ::testing::TestParamInfo<EnemyCase>& p) { return std::string(p.param.name); });

// Follows the whole jump frame by frame and keeps the highest y seen. Frames may fall on either
// side of the exact peak, hence a tolerance of 1% of the height: type 2 starts at 100 and must
// reach 600 within 5 units.
TEST_F(BulletTest, JumpingBossBulletsRiseToTheirHeight)
{
    struct Case {
        int type;
        float height;
        float seconds;
    };
    for (const Case& c : {Case{2, 500.f, 1.5f}, Case{9, 1000.f, 3.f}, Case{11, 1000.f, 5.f}}) {
        SCOPED_TRACE(c.type);
        BulletModel* bullet = fire(false, c.type, 1, 0.f, Vec2(200.f, 100.f));
        float top = 0.f;
        while (bullet->getParent()) {
            step(1);
            top = std::max(top, bullet->getPositionY());
        }
        EXPECT_NEAR(100.f + c.height, top, c.height * 0.01f);
    }
}

// Velocities are read before any frame is stepped, so gravity has not changed them yet.
TEST_F(BulletTest, ThrownBossBulletsStartWithTheirVelocity)
{
    BulletModel* thrown = fire(false, 3, 1, 180.f, Vec2(800.f, 600.f));
    EXPECT_NEAR(-1000.f, thrown->getPhysicsBody()->getVelocity().x, 1e-2f);
    // Compared with a tolerance because the sine of 180 degrees in float is not exactly zero and
    // is multiplied by 1000.
    EXPECT_NEAR(0.f, thrown->getPhysicsBody()->getVelocity().y, 1e-2f);
    BulletModel* roller = fire(false, 13, 1, 180.f, Vec2(800.f, 600.f));
    EXPECT_FLOAT_EQ(-100.f, roller->getPhysicsBody()->getVelocity().x);
    EXPECT_FLOAT_EQ(400.f, roller->getPhysicsBody()->getVelocity().y);
    // Its visible part is a spinning copy of the picture.
    ASSERT_EQ(1u, roller->getChildrenCount());
    step(12); // 180 degrees every 0.4 s
    EXPECT_NEAR(90.f, roller->getChildren().at(0)->getRotation(), 1.f);
    // At 10 degrees the speed is still the full 100 and not 100 x cos(10), about 98.5. For this
    // kind the angle picks left or right and does not tilt the throw.
    BulletModel* right = fire(false, 13, 1, 10.f, Vec2(800.f, 600.f));
    EXPECT_FLOAT_EQ(100.f, right->getPhysicsBody()->getVelocity().x);
}

TEST_F(BulletTest, ThePoolHandsOutNewBulletsAndKeepsWhatItLists)
{
    BulletPool* pool = BulletPool::getInstance();
    EXPECT_EQ(pool, BulletPool::getInstance());
    // The pool is a singleton that other tests in the process may have used, so sizes are compared
    // with this starting value and not with zero.
    const size_t before = pool->size();
    BulletModel* first = pool->createBullet(true, WEAPON_F, 1, 0.f);
    ASSERT_NE(first, nullptr);
    layer_->addChild(first);
    BulletModel* second = pool->createBullet(true, WEAPON_F, 1, 0.f);
    EXPECT_NE(first, second);
    EXPECT_EQ(WEAPON_F, second->getBulletType());
    // A listed bullet outlives its flight and the frame's autorelease pool.
    pool->noUse(first);
    // 60 frames outlast the 36 of an F bullet's flight, so the layer has let go of it, and
    // clearing the autorelease pool drops pending references. `first` is not in kept_, so the
    // reads below depend on the pool's own reference.
    step(60);
    AutoreleasePool::current()->clear();
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_EQ(WEAPON_F, first->getBulletType());
    EXPECT_EQ(before + 2, pool->size());
    BulletModel* third = pool->createBullet(false, 0, 1, 0.f);
    EXPECT_NE(nullptr, third);
    EXPECT_EQ(before + 2, pool->size());
}

} // namespace

namespace {

// Expected body sizes for one window shape, covering the design size of 1200 x 720 and one frame
// that is wider and one that is taller.
struct AspectCase {
    const char* name;
    float frameWidth;
    float frameHeight;
    /// F at level 4 (scale 1, picture 60 x 24): the circle's radius; A at level 4: the box.
    float circleRadius;
    Size box;
};

class BulletAspectTest : public BulletTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(BulletAspectTest, BodiesTakeTheAspectCorrectedSize)
{
    const AspectCase& c = GetParam();
    // The frame size has to be set before the bullets are made, because the aspect correction goes
    // into them at creation.
    setFrameSize(c.frameWidth, c.frameHeight);
    BulletModel* f = fire(true, WEAPON_F, 4, 0.f);
    BulletModel* a = fire(true, WEAPON_A, 4, 0.f, Vec2(100.f, 200.f));
    step(1);
    EXPECT_NEAR(c.circleRadius, f->getPhysicsBody()->getFirstShape()->getWorldRadius(), 0.01f);
    const std::vector<Vec2> corners = a->getPhysicsBody()->getFirstShape()->getWorldPoints();
    ASSERT_EQ(4u, corners.size());
    // The extents of the corners give the box size without relying on the order of the corners or
    // on how far the bullet has flown. This works because a bullet fired at 0 degrees has sides
    // parallel to the axes.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(c.box.width, maxX - minX, 0.01f);
    EXPECT_NEAR(c.box.height, maxY - minY, 0.01f);
    // Boss bullet 13 alone keeps its picture's aspect.
    BulletModel* roller = fire(false, 13, 1, 0.f);
    EXPECT_FLOAT_EQ(1.f, roller->getScaleX());
    EXPECT_FLOAT_EQ(1.f, roller->getScaleY());
}

// The F picture is 60 x 24. At design size the radius is half of 24, or 12. A width of 1600 gives
// 1200 / 1600 = 0.75, so 60 becomes 45 and the radius 22.5; a height of 900 gives 720 / 900 = 0.8,
// so 24 becomes 19.2 and the radius 9.6.
INSTANTIATE_TEST_SUITE_P(Frames, BulletAspectTest,
                         ::testing::Values(AspectCase{"design", 1200.f, 720.f, 12.f, Size(60.f, 24.f)},
                                           // Wide: x scales by 0.75, the radius is half the scaled width.
                                           AspectCase{"wide", 1600.f, 720.f, 22.5f, Size(45.f, 24.f)},
                                           // Tall: y scales by 0.8, the radius is half the scaled height.
                                           AspectCase{"tall", 1200.f, 900.f, 9.6f, Size(60.f, 19.2f)}),
                         [](const ::testing::TestParamInfo<AspectCase>& p) { return std::string(p.param.name); });

} // namespace

namespace {

// Maps a bullet kind to the image number it must show. `isMain` is part of the key because player
// and enemy types are separate number ranges that can overlap.
struct PictureCase {
    bool isMain;
    int type;
    int image;
    /// The texture rectangle when only a cell is shown, else empty.
    Rect cell;
};

TEST_F(BulletTest, EachKindShowsItsPicture)
{
    const PictureCase cases[] = {
        {true, WEAPON_F, 67, {}},  {true, WEAPON_L, 68, {}},  {true, WEAPON_M, 69, {}},
        {true, WEAPON_A, 70, {}},  {true, WEAPON_R, 71, {}},  {true, WEAPON_B, 72, {}},
        {true, BULLET_M_FRAGMENT, 69, {}},
        {false, 0, 74, {}},        {false, -1, 118, Rect(0.f, 0.f, 71.f, 55.f)},
        {false, 1, 7, {}},         {false, 2, 7, {}},         {false, 3, 7, {}},
        {false, 4, 7, {}},         {false, 5, 18, {}},        {false, 6, 17, {}},
        {false, 7, 16, {}},        {false, 8, 7, Rect(0.f, 0.f, 100.f, 100.f)},
        {false, 9, 7, {}},         {false, 10, 13, {}},       {false, 11, 7, {}},
        {false, 12, 6, {}},        {false, 13, 7, {}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.isMain) + "/" + std::to_string(c.type));
        BulletModel* bullet = BulletModel::create(c.isMain, c.type, 1, 0.f);
        ASSERT_NE(bullet, nullptr);
        Texture2D* texture = MySprite::getTexttureCacle(c.image);
        ASSERT_NE(texture, nullptr);
        // Compares texture pointers, not pixels. This relies on the cache handing out the same
        // object for an image number each time.
        EXPECT_EQ(texture, bullet->getTexture());
        // An empty cell in the table means that the rectangle is not checked for that kind, not
        // that it is expected to be empty.
        if (c.cell.size.width > 0.f) {
            EXPECT_EQ(c.cell, bullet->getTextureRect());
        }
        // Boss bullets 8 and 9 carry their sparks, 12 its fire trail, 13 its spinning copy.
        const bool carries = !c.isMain && (c.type == 8 || c.type == 9 || c.type == 12 || c.type == 13);
        EXPECT_EQ(carries ? 1u : 0u, bullet->getChildrenCount());
    }
    // Types outside the tables get no picture.
    EXPECT_EQ(nullptr, BulletModel::create(true, 40, 1, 0.f)->getTexture());
    EXPECT_EQ(nullptr, BulletModel::create(false, 14, 1, 0.f)->getTexture());
}

} // namespace

namespace {

TEST_F(BulletTest, BossSparksAndFireTrailTakeTheirColoursAsWrittenAsBossSixsFireDoes)
{
    // The colour components are given as written, 0..255 with an alpha of 1, as boss 6's eyes and head take them
    // (the particle system saturates them when it draws); divided by 255 they would make dim grey particles.
    const Color4F start(200.f, 200.f, 0.f, 1.f);
    const Color4F end(125.f, 125.f, 125.f, 1.f);
    // These are the three kinds whose single child is a particle system. Kind 13 also has one
    // child, but that is a copy of its picture, so it is left out.
    for (int type : {8, 9, 12}) {
        SCOPED_TRACE(type);
        BulletModel* bullet = BulletModel::create(false, type, 1, 0.f);
        ASSERT_NE(bullet, nullptr);
        ASSERT_EQ(1u, bullet->getChildrenCount());
        auto* particles = dynamic_cast<ParticleSystem*>(bullet->getChildren().at(0));
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(start, particles->getStartColor());
        EXPECT_EQ(end, particles->getEndColor());
    }
}

} // namespace
