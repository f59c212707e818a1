// The contact and collision rule on the gameplay's own bodies: for each pair, whether listeners hear a
// begin and whether Chipmunk pushes the bodies apart, as the game's one-way lands, resting pick-ups
// and bullets passing through each other need.

#include <algorithm>
#include <cmath>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

// Category, contact-test and collision masks the game gives its bodies.
constexpr BodyKind kPlayer{"player", 1, -1, -1, true};
constexpr BodyKind kLand{"land", 2, 1, 184, false};
constexpr BodyKind kStanding{"standing body", 17, 1, 1, false};
constexpr BodyKind kBrick{"brick", 4, 225, -1, false};
constexpr BodyKind kBox{"box", 8, 225, -1, true};
constexpr BodyKind kItem{"item", 16, 1, 14, true};
constexpr BodyKind kCarrier{"supply carrier", 16, 64, 0, true};
constexpr BodyKind kEnemy{"enemy", 32, 207, 6, true};
constexpr BodyKind kBossOutline{"boss outline", 32, 65, 0, false};
constexpr BodyKind kBossSolid{"boss solid part", 4, 65, -1, false};
constexpr BodyKind kLaser{"laser trap", 48, 1, 0, false};
constexpr BodyKind kBridge{"bridge", 48, 1, 49, false};
constexpr BodyKind kDeathWall{"death wall", 48, 1, 0, false};
constexpr BodyKind kPlayerBullet{"player bullet", 64, 60, 0, true};
constexpr BodyKind kEnemyBullet{"enemy bullet", 128, 13, 0, true};
constexpr BodyKind kGrenade{"grenade", 128, 13, 2, true};
constexpr BodyKind kMarker{"turn marker", 130, 32, 0, false};

struct PairCase {
    BodyKind a;
    BodyKind b;
    bool reported;
    bool collides;
};

std::ostream& operator<<(std::ostream& os, const PairCase& c) { return os << c.a.name << " / " << c.b.name; }

const PairCase kPairs[] = {
    // The player eats items and is hurt by traps, the death wall, enemies and their bullets: all pass through.
    {kPlayer, kItem, true, false},
    {kPlayer, kLaser, true, false},
    {kPlayer, kDeathWall, true, false},
    {kPlayer, kEnemyBullet, true, false},
    {kPlayer, kEnemy, true, false},
    {kPlayer, kBossOutline, true, false},
    // Solid for the player.
    {kPlayer, kBrick, true, true},
    {kPlayer, kBox, true, true},
    {kPlayer, kBridge, true, true},
    {kPlayer, kBossSolid, true, true},
    {kPlayer, kStanding, true, true},
    // One-way land: reported, but the player passes until the standing body exists.
    {kPlayer, kLand, true, false},
    {kPlayer, kMarker, false, false},
    // Player bullets hit bricks, boxes, the carrier, enemies and bosses, and fly through all of them.
    {kPlayerBullet, kBrick, true, false},
    {kPlayerBullet, kBox, true, false},
    {kPlayerBullet, kCarrier, true, false},
    {kPlayerBullet, kEnemy, true, false},
    {kPlayerBullet, kBossOutline, true, false},
    {kPlayerBullet, kItem, false, false},
    // Bullets pass through each other.
    {kPlayerBullet, kEnemyBullet, false, false},
    {kPlayerBullet, kPlayerBullet, false, false},
    {kEnemyBullet, kGrenade, false, false},
    // Enemies walk on lands and bricks, turn at bricks, boxes and markers.
    {kEnemy, kLand, false, true},
    {kEnemy, kBrick, true, true},
    {kEnemy, kBox, true, false},
    {kEnemy, kMarker, true, false},
    {kEnemy, kEnemy, false, false},
    {kEnemy, kStanding, false, false},
    // Enemy bullets stop at walls; grenades roll on lands.
    {kEnemyBullet, kBrick, true, false},
    {kEnemyBullet, kBox, true, false},
    {kGrenade, kLand, false, true},
    {kGrenade, kBrick, true, false},
    // Pick-ups and boxes rest on the ground without being reported.
    {kItem, kLand, false, true},
    {kItem, kBrick, false, true},
    {kItem, kBox, false, true},
    {kBox, kLand, false, true},
    {kBox, kBrick, false, true},
    // The carrier flies through everything solid.
    {kCarrier, kBrick, false, false},
    {kCarrier, kLand, false, false},
};

class MaskMatrixTest : public PhysicsSceneTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(MaskMatrixTest, ReportsAndCollidesByTheRule)
{
    const PairCase& c = GetParam();
    // Overlapping by 10 px along x.
    Node* a = addBox(c.a, Vec2(100.f, 100.f));
    Node* b = addBox(c.b, Vec2(130.f, 100.f));
    frames(4);

    const int begins = countFor(PhysicsContact::EventCode::Begin, a, b);
    EXPECT_EQ(c.reported ? 1 : 0, begins);
    EXPECT_EQ(static_cast<int>(events.size()) - count(PhysicsContact::EventCode::PreSolve), begins)
        << "only begin and pre-solve events were expected";
    for (const Recorded& r : events) {
        // Listeners see the exact category values, not just the bits that matched.
        const bool aFirst = r.nodeA == a;
        EXPECT_EQ(aFirst ? c.a.category : c.b.category, r.categoryA);
        EXPECT_EQ(aFirst ? c.b.category : c.a.category, r.categoryB);
    }
    const float moved = std::fabs(a->getPositionX() - 100.f) + std::fabs(b->getPositionX() - 130.f);
    if (c.collides) {
        EXPECT_GT(moved, 0.5f) << "the pair should have been pushed apart";
    } else {
        EXPECT_EQ(0.f, moved) << "the pair should pass through each other";
    }
    // Pre-solve reaches reported pairs that collide, and no pair that was let through at begin.
    const int preSolves = count(PhysicsContact::EventCode::PreSolve);
    if (c.reported && c.collides) {
        EXPECT_GT(preSolves, 0);
    } else {
        EXPECT_EQ(0, preSolves);
    }
}

INSTANTIATE_TEST_SUITE_P(GameplayBodies, MaskMatrixTest, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& param) {
                             std::string name = std::string(param.param.a.name) + "_" + param.param.b.name;
                             std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); },
                                             '_');
                             return name + "_" + std::to_string(param.index);
                         });

} // namespace
} // namespace physics_test
