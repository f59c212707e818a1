// Lands on the game's physics world: kinds and their bodies, placement, the standing body, paths built by
// createMoveActions, circles and waiting moving lands.

#include <cmath>

#include "WorldTestEnv.h"
#include "engine/action/MoveBy.h"
#include "engine/base/LogCapture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
#include "gameplay/LandModel.h"

using namespace engine;

namespace world_test {
namespace {

// Builds lands from the values a map record holds, steps the world and compares bodies and
// positions with numbers worked out by hand. A land has a main body that is there from the start
// and a standing body, a tagged child that turnOn adds and turnOff takes away. For movement,
// path() fills a record, createMoveActions turns it into a list of moves, and setAction runs them
// on the land. The list is checked on its own through expectLegs and again as motion in the world.
// A waiting path ties the two halves together, since turnOn is what starts it.
class LandTest : public WorldTest {
protected:
    // Gives null when create refuses the type. The place is the land's lower left corner on the
    // map, set before the land joins the layer.
    LandModel* addLand(const Size& size, int type, int subType, const Vec2& mapPosition)
    {
        LandModel* land = LandModel::create(size, type, subType);
        if (!land) return nullptr;
        land->setPositionLand(mapPosition);
        layer->addChild(land);
        return land;
    }
};

// The three points are steps relative to the one before, in tiles of 36 px, not places on the map.
// Left out, they are zero, which ends the path there; speed is in tiles a second.
actionGame path(int typeAction, Vec2 begin, Vec2 mid = Vec2(), Vec2 end = Vec2(), int speed = 1, bool wait = false)
{
    actionGame a;
    a.typeAction = typeAction;
    a.isWait = wait;
    a.speed = speed;
    a.beginPos = begin;
    a.midPos = mid;
    a.endPos = end;
    return a;
}

// size is what create() is given, body what the world ends up with. They differ: a plain land
// gains 4 px in width and 2 in height, and a moving land ignores the size and takes its picture's.
struct KindCase {
    const char* name;
    int type;
    int subType;
    Size size;
    Size body; // main body as simulated
    int category, contactTest, collision;
};

TEST_F(LandTest, EachKindHasItsStaticBodyAndMasks)
{
    // 184 is 8 + 16 + 32 + 128: it contains the items' category 16 but not 1, the bit the standing
    // body collides with. The turn marker has collision 0, so it reports contacts and blocks
    // nothing.
    const KindCase cases[] = {
        {"plain", 0, 0, Size(200, 40), Size(204, 42), 2, 1, 184},
        {"spring", 4, 0, Size(120, 40), Size(60, 10), 2, 1, 184},
        {"long moving", 5, 1, Size(0, 0), Size(164, 92), 2, 1, 184},
        {"short moving", 5, 2, Size(0, 0), Size(84, 62), 2, 1, 184},
        {"turn marker", 9, 0, Size(30, 100), Size(34, 102), 130, 32, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        LandModel* land = addLand(c.size, c.type, c.subType, Vec2(300, 200));
        ASSERT_NE(nullptr, land);
        // The bounds are read as simulated, so the world is stepped once first.
        frames(1);
        PhysicsBody* body = land->getPhysicsBody();
        ASSERT_NE(nullptr, body);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(c.category, body->getCategoryBitmask());
        EXPECT_EQ(c.contactTest, body->getContactTestBitmask());
        EXPECT_EQ(c.collision, body->getCollisionBitmask());
        EXPECT_FLOAT_EQ(100.f, body->getFirstShape()->getDensity());
        EXPECT_FLOAT_EQ(0.f, body->getFirstShape()->getFriction());
        EXPECT_FLOAT_EQ(0.f, body->getFirstShape()->getRestitution());
        const Rect r = worldBounds(body);
        EXPECT_NEAR(c.body.width, r.size.width, 0.01f);
        EXPECT_NEAR(c.body.height, r.size.height, 0.01f);
        // Centred on the node.
        EXPECT_NEAR(land->getPositionX(), r.getMidX(), 0.01f);
        EXPECT_NEAR(land->getPositionY(), r.getMidY(), 0.01f);
        EXPECT_FALSE(land->isTurnOn());
        land->removeFromParent();
    }
}

TEST_F(LandTest, RecordPositionIsTheLowerLeftCorner)
{
    LandModel* plain = addLand(Size(200, 40), 0, 0, Vec2(100, 300));
    // Half the size is added to the corner: 100 + 200 / 2 = 200 and 300 + 40 / 2 = 320.
    EXPECT_EQ(Vec2(200, 320), plain->getPosition());
    LandModel* moving = addLand(Size(), 5, 1, Vec2(100, 300));
    // The size passed is empty, so the half sizes come from the 160 x 90 picture: 100 + 80 and 300
    // + 45.
    EXPECT_EQ(Vec2(180, 345), moving->getPosition());
    EXPECT_EQ(Size(160, 90), moving->getContentSize());
}

TEST_F(LandTest, WiderScreenNarrowsPlainLandsAndTheirPlaces)
{
    setDesignWidth(1125.f); // sx = 1200 / 1125 > sy = 1: widths shrink by 1125 / 1200
    LandModel* plain = addLand(Size(200, 40), 0, 0, Vec2(100, 300));
    // 1125 / 1200 = 0.9375, which makes the 200 px width 187.5.
    EXPECT_FLOAT_EQ(0.9375f, plain->getScaleX());
    EXPECT_FLOAT_EQ(1.f, plain->getScaleY());
    EXPECT_NEAR(187.5f, plain->getContentSize().width, 0.001f);
    // The corner is narrowed too: 100 becomes 93.75, and half of the 187.5 width is added to it.
    EXPECT_NEAR(93.75f + 93.75f, plain->getPositionX(), 0.001f);
    frames(1);
    // The extra 4 px are not scaled. Scaling the whole 204 would give 191.25 instead of 191.5,
    // which the tolerance tells apart.
    EXPECT_NEAR(187.5f + 4.f, worldBounds(plain->getPhysicsBody()).size.width, 0.01f);

    // A moving land keeps scale 1; its picture is narrowed and its size follows the picture.
    LandModel* moving = addLand(Size(), 5, 2, Vec2(100, 300));
    EXPECT_FLOAT_EQ(1.f, moving->getScaleX());
    // 80 x 0.9375 = 75, so the centre lies 37.5 past the narrowed corner.
    EXPECT_NEAR(75.f, moving->getContentSize().width, 0.001f);
    EXPECT_NEAR(93.75f + 37.5f, moving->getPositionX(), 0.001f);
    plain->turnOn();
    frames(1);
    Node* stand = plain->getChildByTag(LandModel::TAG_STAND_BODY);
    ASSERT_NE(nullptr, stand);
    // The standing body covers exactly the land as the world sees it.
    EXPECT_NEAR(187.5f, worldBounds(stand->getPhysicsBody()).size.width, 0.01f);
    EXPECT_NEAR(40.f, worldBounds(stand->getPhysicsBody()).size.height, 0.01f);
}

TEST_F(LandTest, MovingLandPictureCyclesThroughItsThreeCells)
{
    struct AnimCase {
        int subType;
        float cellWidth;
    };
    for (const AnimCase& c : {AnimCase{1, 160.f}, AnimCase{2, 80.f}}) {
        SCOPED_TRACE(c.subType);
        LandModel* land = addLand(Size(), 5, c.subType, Vec2(100, 300));
        auto* picture = dynamic_cast<Sprite*>(land->getChildren().at(0));
        ASSERT_NE(nullptr, picture);
        std::vector<float> cells;
        // Sampling in the middle of a cell keeps a one-update shift in the animation from changing
        // the result.
        frames(6); // half way through the first cell, then 0.2 s a cell
        for (int i = 0; i < 4; ++i) {
            cells.push_back(picture->getTextureRect().origin.x);
            frames(12);
        }
        // The offsets begin at one cell width, so the cell at the left edge of the picture is not
        // part of the cycle. The fourth sample is back at the first.
        EXPECT_EQ((std::vector<float>{c.cellWidth, 2 * c.cellWidth, 3 * c.cellWidth, c.cellWidth}), cells);
        land->removeFromParent();
    }
}

TEST_F(LandTest, MovingLandOfAnotherSubTypeIsRefusedWithALog)
{
    LogCapture log;
    // 1 and 2 are the accepted sub types, and 3 and 0 lie on either side of them. A usable size
    // does not help.
    EXPECT_EQ(nullptr, LandModel::create(Size(100, 20), 5, 3));
    EXPECT_EQ(nullptr, LandModel::create(Size(100, 20), 5, 0));
    EXPECT_TRUE(log.contains("subType 3"));
    EXPECT_TRUE(log.contains("subType 0"));
}

TEST_F(LandTest, StandingBodyComesAndGoes)
{
    LandModel* land = addLand(Size(200, 40), 0, 0, Vec2(100, 300));
    land->turnOn();
    // Turned on twice on purpose: the count below must still find a single standing body, or one
    // turnOff could leave another behind.
    land->turnOn();
    EXPECT_TRUE(land->isTurnOn());
    int stands = 0;
    for (Node* child : land->getChildren()) stands += child->getTag() == LandModel::TAG_STAND_BODY ? 1 : 0;
    EXPECT_EQ(1, stands);
    frames(1);
    PhysicsBody* body = land->getChildByTag(LandModel::TAG_STAND_BODY)->getPhysicsBody();
    EXPECT_EQ(17, body->getCategoryBitmask());
    EXPECT_EQ(1, body->getCollisionBitmask());
    EXPECT_EQ(1, body->getContactTestBitmask());
    EXPECT_FALSE(body->isDynamic());
    const Rect r = worldBounds(body);
    // Exactly the land's size, without the 4 x 2 px the main body has on top.
    EXPECT_NEAR(200.f, r.size.width, 0.01f);
    EXPECT_NEAR(40.f, r.size.height, 0.01f);
    EXPECT_NEAR(200.f, r.getMidX(), 0.01f);
    EXPECT_NEAR(320.f, r.getMidY(), 0.01f);

    land->turnOff();
    land->turnOff();
    EXPECT_FALSE(land->isTurnOn());
    EXPECT_EQ(nullptr, land->getChildByTag(LandModel::TAG_STAND_BODY));

    LandModel* spring = addLand(Size(120, 40), 4, 0, Vec2(500, 300));
    // A spring has no standing body, so turnOn() leaves it off.
    spring->turnOn();
    EXPECT_FALSE(spring->isTurnOn());
    EXPECT_EQ(nullptr, spring->getChildByTag(LandModel::TAG_STAND_BODY));
}

TEST_F(LandTest, SoldierFallsThroughALandUntilItIsTurnedOnAndItemsRestOnIt)
{
    LandModel* land = addLand(Size(400, 40), 0, 0, Vec2(100, 100)); // top at y 140
    // The lower edge starts at 160, 20 px above the land.
    Node* soldier = addBody(kSoldier, Vec2(300, 200), Size(40, 80));
    frames(60);
    EXPECT_LT(soldier->getPositionY(), 100.f) << "the main body lets the soldier through";

    // Put back above the land before it is turned on, and with the speed of the first fall
    // cleared, so the landing starts from rest.
    soldier->setPosition(Vec2(300, 200));
    soldier->getPhysicsBody()->setVelocity(Vec2());
    // Pick-ups rest on the main body whatever the standing body does.
    Node* item = addBody(Masks{16, 1, 14}, Vec2(150, 200), Size(30, 30));
    land->turnOn();
    frames(60);
    // The standing body's top is level with the land, so the centre rests at 180. The item below
    // rests on the main body, which is 1 px higher: 140 + 15 + 1 = 156.
    EXPECT_NEAR(140.f + 40.f, soldier->getPositionY(), 1.5f) << "standing on the turned-on land";
    EXPECT_NEAR(140.f + 15.f + 1.f, item->getPositionY(), 1.5f);
    land->turnOff();
    frames(60);
    EXPECT_LT(soldier->getPositionY(), 100.f);
    EXPECT_NEAR(140.f + 15.f + 1.f, item->getPositionY(), 1.5f);
}

struct Leg {
    Vec2 delta;
    float seconds;
};

// The size is asserted first because the loop indexes both lists. A failed ASSERT leaves only this
// helper; the calling test goes on.
void expectLegs(const Vector<FiniteTimeAction*>& actions, const std::vector<Leg>& legs)
{
    ASSERT_EQ(legs.size(), actions.size());
    for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        // The moves must be relative ones, as the way back is the same steps negated in reverse
        // order.
        auto* move = dynamic_cast<MoveBy*>(actions.at(i));
        ASSERT_NE(nullptr, move);
        EXPECT_NEAR(legs[i].delta.x, move->getDelta().x, 1e-4f);
        EXPECT_NEAR(legs[i].delta.y, move->getDelta().y, 1e-4f);
        EXPECT_NEAR(legs[i].seconds, move->getDuration(), 1e-5f);
    }
}

TEST_F(LandTest, PathsRunOutAlongTheirLegsAndBackInReverse)
{
    // The worked example: (2, 0), (0, 3), (0, 0) at 2 tiles a second.
    expectLegs(createMoveActions(path(2, Vec2(2, 0), Vec2(0, 3), Vec2(), 2)),
               {{Vec2(72, 0), 1.f}, {Vec2(0, 108), 1.5f}, {Vec2(0, -108), 1.5f}, {Vec2(-72, 0), 1.f}});
    // A slanted leg is timed by its length: (3, 4) is 5 tiles, hence 5 s at one tile a second and
    // 108 x 144 px.
    expectLegs(createMoveActions(path(2, Vec2(1, 0), Vec2(0, 1), Vec2(3, 4), 1)),
               {{Vec2(36, 0), 1.f},
                {Vec2(0, 36), 1.f},
                {Vec2(108, 144), 5.f},
                {Vec2(-108, -144), 5.f},
                {Vec2(0, -36), 1.f},
                {Vec2(-36, 0), 1.f}});
    // A zero leg ends the path even when a later one is set.
    expectLegs(createMoveActions(path(2, Vec2(0, -2), Vec2(), Vec2(5, 5), 4)),
               {{Vec2(0, -72), 0.5f}, {Vec2(0, 72), 0.5f}});
    // With the first leg zero there is no path at all, although later legs are set.
    EXPECT_TRUE(createMoveActions(path(2, Vec2(), Vec2(1, 1), Vec2(2, 2))).empty());
    LogCapture log;
    // A negative speed would make negative durations, so the list comes back empty and the speed
    // is logged.
    EXPECT_TRUE(createMoveActions(path(2, Vec2(1, 0), Vec2(), Vec2(), -1)).empty());
    EXPECT_TRUE(log.contains("speed -1"));
}

TEST_F(LandTest, MovingLandOnAPathGoesThereAndBackForever)
{
    LandModel* land = addLand(Size(), 5, 2, Vec2(100, 300));
    const Vec2 start = land->getPosition();
    land->setAction(path(2, Vec2(2, 0), Vec2(0, 3), Vec2(), 2));
    // One update moves the land 2 x 36 / 60 = 1.2 px, so 0.6 allows half an update of error.
    const auto at = [&](Vec2 offset) {
        EXPECT_NEAR(start.x + offset.x, land->getPositionX(), 0.6f);
        EXPECT_NEAR(start.y + offset.y, land->getPositionY(), 0.6f);
    };
    // The stops follow the legs: 60 + 90 + 90 + 60 updates make the 5 s round, and 30 more reach
    // the middle of the first leg again.
    frames(60);
    at(Vec2(72, 0));
    frames(90);
    at(Vec2(72, 108));
    frames(90);
    at(Vec2(72, 0));
    frames(60);
    at(Vec2(0, 0));
    frames(30);
    at(Vec2(36, 0)); // the second round
    // The body follows its node.
    EXPECT_NEAR(land->getPositionX(), worldBounds(land->getPhysicsBody()).getMidX(), 0.6f);

    LandModel* still = addLand(Size(), 5, 1, Vec2(500, 300));
    const Vec2 placed = still->getPosition();
    // The zero first leg yields no moves, so the land stays although its second leg is set. The
    // land with typeAction 3 stays as well.
    still->setAction(path(2, Vec2(), Vec2(3, 0)));
    LandModel* unknown = addLand(Size(), 5, 1, Vec2(900, 300));
    unknown->setAction(path(3, Vec2(3, 0)));
    frames(120);
    EXPECT_EQ(placed, still->getPosition());
    EXPECT_EQ(Vec2(900 + 80, 345), unknown->getPosition());
}

TEST_F(LandTest, CirclesTurnAroundACentreBesideThePlacement)
{
    struct CircleCase {
        float bx;
        float x180; // x after half a turn (450 updates of 0.4 degrees), relative to the placement
    };
    for (const CircleCase& c : {CircleCase{-2.f, -144.f}, CircleCase{2.f, 144.f}}) {
        SCOPED_TRACE(c.bx);
        LandModel* land = addLand(Size(), 5, 2, Vec2(400, 300));
        const Vec2 start = land->getPosition();
        // The first point's x gives the centre's side and distance: 2 tiles are a radius of 72 px.
        const Vec2 centre = start + Vec2(c.bx * 36.f, 0.f);
        land->setAction(path(1, Vec2(c.bx, 0)));
        // 10 updates turn 4 degrees, about 5 px up on either side. With the 44 x 10 in the loop
        // they make the 450 of half a turn.
        frames(10);
        EXPECT_GT(land->getPositionY(), start.y) << "first rises";
        for (int i = 0; i < 44; ++i) {
            frames(10);
            // The distance to the centre is checked along the way, so a land moving straight to
            // the end point would fail.
            EXPECT_NEAR(72.f, land->getPosition().distance(centre), 0.05f);
        }
        // Counter-clockwise from the right side reaches the left, clockwise from the left the right.
        EXPECT_NEAR(start.x + c.x180, land->getPositionX(), 0.5f);
        EXPECT_NEAR(start.y, land->getPositionY(), 0.5f);
        land->removeFromParent();
    }
}

TEST_F(LandTest, WaitingLandStartsAtTheFirstLandingOnly)
{
    LandModel* land = addLand(Size(), 5, 1, Vec2(100, 300));
    const Vec2 start = land->getPosition();
    land->setAction(path(2, Vec2(2, 0), Vec2(), Vec2(), 1, true)); // 2 s out, 2 s back
    frames(120);
    // Two seconds without a landing must not move it at all.
    EXPECT_EQ(start, land->getPosition());
    land->turnOn();
    frames(60);
    EXPECT_NEAR(start.x + 36.f, land->getPositionX(), 0.6f);
    land->turnOff();
    land->turnOn(); // a second landing mid-trip
    // A second run on top of the first would add its own steps to the land's position.
    EXPECT_EQ(1u, land->getNumberOfRunningActions());
    // 60 + 120 updates are 3 s: 2 s out to 72 px and 1 s back to 36. A run restarted at the second
    // landing would stand at 108.
    frames(120);
    // Still the first run: one second into the way back.
    EXPECT_NEAR(start.x + 36.f, land->getPositionX(), 0.6f);
}

} // namespace
} // namespace world_test
