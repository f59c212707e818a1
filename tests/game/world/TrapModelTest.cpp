// Traps on the game's physics world: kinds, bodies and masks, placement, laser2's sliding beam, bridges
// with and without waiting, and rotation.

#include "WorldTestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Sprite.h"
#include "gameplay/TrapModel.h"

using namespace engine;

namespace world_test {
namespace {

// Builds a path action whose begin is an offset in tiles of 36 px and whose speed is in tiles per
// second. For example, (2, 0) at speed 1 is 72 px to the right in two seconds, or 120 frames.
actionGame path(Vec2 begin, bool wait = false, int speed = 1)
{
    actionGame a;
    a.typeAction = 2;
    a.isWait = wait;
    a.speed = speed;
    a.beginPos = begin;
    return a;
}

class TrapTest : public WorldTest {
protected:
    // Returns null for a refused kind. The meaning of at depends on the kind: the lower-left
    // corner for the laser and the bridges, the centre for the saw and the node's origin for
    // laser2.
    TrapModel* addTrap(const Size& size, int kind, const actionGame& action, float degrees, const Vec2& at)
    {
        TrapModel* trap = TrapModel::create(size, kind, action, degrees);
        if (!trap) return nullptr;
        trap->setInitPosition(at);
        layer->addChild(trap);
        return trap;
    }

    // Checks a static trap body. A null body ends this helper at the ASSERT, but the calling test
    // carries on, so a caller must not take its return as proof that the body exists.
    static void expectMasks(const PhysicsBody* body, int category, int contactTest, int collision)
    {
        ASSERT_NE(nullptr, body);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(category, body->getCategoryBitmask());
        EXPECT_EQ(contactTest, body->getContactTestBitmask());
        EXPECT_EQ(collision, body->getCollisionBitmask());
        EXPECT_FLOAT_EQ(100.f, body->getFirstShape()->getDensity());
    }
};

TEST_F(TrapTest, KindsBuildTheirBodiesAndPlaces)
{
    TrapModel* laser = addTrap(Size(50, 200), 1, actionGame(), 0.f, Vec2(100, 100));
    TrapModel* laser2 = addTrap(Size(), 2, actionGame(), 0.f, Vec2(400, 500));
    TrapModel* saw = addTrap(Size(), 3, actionGame(), 0.f, Vec2(700, 300));
    TrapModel* bridge = addTrap(Size(), 4, actionGame(), 0.f, Vec2(900, 100));
    TrapModel* bridge2 = addTrap(Size(), 5, actionGame(), 0.f, Vec2(1200, 100));
    frames(1);

    expectMasks(laser->getPhysicsBody(), 48, 1, 0);
    // Half the size is added to the corner: 100 + 50 / 2 = 125 and 100 + 200 / 2 = 200.
    EXPECT_EQ(Vec2(125, 200), laser->getPosition()); // lower-left corner given
    EXPECT_NEAR(50.f, worldBounds(laser->getPhysicsBody()).size.width, 0.01f);

    // Laser2: the node has no body; the beam hangs below its origin, the emitter is a solid block.
    EXPECT_EQ(nullptr, laser2->getPhysicsBody());
    EXPECT_EQ(Vec2(400, 500), laser2->getPosition()); // the centre given
    EXPECT_EQ(-1, laser2->getLocalZOrder());
    Sprite* beam = laser2->getPartSprite();
    ASSERT_NE(nullptr, beam);
    EXPECT_EQ(1, beam->getLocalZOrder());
    expectMasks(beam->getPhysicsBody(), 48, 1, 0);
    const Size beamSize = laser2->getTrapSize();
    // Half a width right and half a height down puts the beam's top-left corner on the node's
    // origin.
    EXPECT_EQ(Vec2(beamSize.width / 2, -beamSize.height / 2), beam->getPosition());
    Node* emitter = nullptr;
    // The emitter is found by elimination, as the child that getPartSprite() does not return.
    for (Node* child : laser2->getChildren()) {
        if (child != beam) emitter = child;
    }
    ASSERT_NE(nullptr, emitter);
    EXPECT_EQ(2, emitter->getLocalZOrder());
    expectMasks(emitter->getPhysicsBody(), 4, 1, -1);

    expectMasks(saw->getPhysicsBody(), 48, 1, 0);
    EXPECT_EQ(3, saw->getLocalZOrder());
    EXPECT_EQ(Vec2(700, 300), saw->getPosition());
    EXPECT_EQ(PhysicsShape::Type::Circle, saw->getPhysicsBody()->getFirstShape()->getType());
    EXPECT_NEAR(50.f, saw->getPhysicsBody()->getFirstShape()->getWorldRadius(), 0.01f);

    for (TrapModel* b : {bridge, bridge2}) {
        expectMasks(b->getPhysicsBody(), 48, 1, 49);
        // The bridge measures 200 by 200, so its centre lies 100 px right of and above the given
        // corner: 900 becomes 1000 and 1200 becomes 1300.
        EXPECT_EQ(Vec2(b == bridge ? 1000.f : 1300.f, 200.f), b->getPosition());
    }
    EXPECT_NE(bridge->getPartSprite(), nullptr);
}

TEST_F(TrapTest, UnknownKindIsRefused)
{
    LogCapture log;
    // Kinds 0 and 6 lie just outside the accepted range of 1 to 5.
    EXPECT_EQ(nullptr, TrapModel::create(Size(10, 10), 0, actionGame(), 0.f));
    EXPECT_EQ(nullptr, TrapModel::create(Size(10, 10), 6, actionGame(), 0.f));
    EXPECT_TRUE(log.contains("subType 6"));
}

TEST_F(TrapTest, WiderScreenMultipliesBothSidesByTheVerticalFactor)
{
    setDesignWidth(1125.f); // sx > sy: the vertical factor stays 1
    TrapModel* saw = addTrap(Size(), 3, actionGame(), 0.f, Vec2(400, 300));
    EXPECT_EQ(Size(100, 100), saw->getTrapSize());
    EXPECT_FLOAT_EQ(0.9375f, saw->getScaleX());
    // The x position shrinks with the width factor, 400 * 0.9375 = 375.
    EXPECT_NEAR(375.f, saw->getPositionX(), 0.001f);
    TrapModel* bridge = addTrap(Size(), 4, actionGame(), 0.f, Vec2(400, 100));
    // The picture is drawn narrower, the size is its unscaled content size.
    EXPECT_EQ(Size(200, 200), bridge->getTrapSize());
    // For a bridge the picture carries the narrowing, whereas the saw carries it on its own node.
    // The half width added to the position below is therefore the full 100 px, not 93.75.
    EXPECT_FLOAT_EQ(0.9375f, bridge->getPartSprite()->getScaleX());
    EXPECT_NEAR(375.f + 100.f, bridge->getPositionX(), 0.001f);
    EXPECT_NEAR(200.f, bridge->getPositionY(), 0.001f);
}

TEST_F(TrapTest, Laser2MovesOnlyItsBeam)
{
    TrapModel* laser2 = addTrap(Size(), 2, path(Vec2(3, 0)), 0.f, Vec2(400, 500));
    Sprite* beam = laser2->getPartSprite();
    Node* emitter = nullptr;
    for (Node* child : laser2->getChildren()) {
        if (child != beam) emitter = child;
    }
    const Vec2 beamStart = beam->getPosition();
    const Vec2 emitterStart = emitter->getPosition();
    frames(1);
    const float emitterX = worldBounds(emitter->getPhysicsBody()).getMidX();
    frames(90);
    // Three tiles at one tile a second take 3 s for 108 px, so 90 frames cover 54 px. The
    // tolerance of 1 also absorbs the 0.6 px moved in the single frame run before.
    EXPECT_NEAR(beamStart.x + 54.f, beam->getPositionX(), 1.f);
    EXPECT_EQ(emitterStart, emitter->getPosition());
    EXPECT_EQ(Vec2(400, 500), laser2->getPosition());
    EXPECT_NEAR(emitterX, worldBounds(emitter->getPhysicsBody()).getMidX(), 0.01f);
    // The body has to follow the sliding sprite, otherwise the beam would touch where it is no
    // longer drawn.
    EXPECT_NEAR(400.f + beam->getPositionX(), worldBounds(beam->getPhysicsBody()).getMidX(), 0.6f);

    // The emitter stays solid: a falling box stops on it.
    const Rect top = worldBounds(emitter->getPhysicsBody());
    // Category 8 and the emitter's 4 are both within the other's collision mask of -1, so the two
    // push apart. The box is 20 px high and comes to rest with its centre 10 px above the
    // emitter's top.
    Node* box = addBody(Masks{8, 225, -1}, Vec2(top.getMidX(), top.getMaxY() + 60), Size(20, 20));
    frames(60);
    EXPECT_NEAR(top.getMaxY() + 10.f, box->getPositionY(), 1.5f);
}

TEST_F(TrapTest, SawSpinsAndRunsItsPathWhole)
{
    TrapModel* saw = addTrap(Size(), 3, path(Vec2(0, 2), false, 2), 0.f, Vec2(400, 300));
    Node* picture = saw->getChildren().at(0);
    frames(30);
    // Two tiles at two tiles a second is 72 px up in one second: 336 after 30 frames, 372 at the
    // far end after 60, and back at 300 after 120.
    EXPECT_NEAR(336.f, saw->getPositionY(), 0.6f);
    EXPECT_GT(picture->getRotation(), 0.f);
    frames(30);
    EXPECT_NEAR(372.f, saw->getPositionY(), 0.6f);
    frames(60);
    EXPECT_NEAR(300.f, saw->getPositionY(), 0.6f);
}

TEST_F(TrapTest, MovingBridgeRunsFromCreationAndIgnoresTouches)
{
    TrapModel* bridge = addTrap(Size(), 4, path(Vec2(2, 0), false, 2), 0.f, Vec2(100, 100));
    const Vec2 start = bridge->getPosition();
    // A bridge that does not wait is already running its path, so a touch must start no tagged
    // trip and leave the motion below unchanged.
    bridge->runActionMove();
    EXPECT_EQ(nullptr, bridge->getActionByTag(TrapModel::TAG_TRIP));
    frames(60);
    EXPECT_NEAR(start.x + 72.f, bridge->getPositionX(), 0.6f);
    frames(60);
    EXPECT_NEAR(start.x, bridge->getPositionX(), 0.6f);
    frames(30);
    // Another half second after the return gives 36 px again, which shows that the path repeats.
    EXPECT_NEAR(start.x + 36.f, bridge->getPositionX(), 0.6f);
}

// A trip is 72 px out and 72 px back at 36 px a second, four seconds or 240 frames in all. The
// frame counts below sample it at one second, at three seconds and just past the end.
TEST_F(TrapTest, WaitingBridgeTravelsOncePerTouchAndIgnoresTouchesDuringItsTrip)
{
    TrapModel* bridge = addTrap(Size(), 5, path(Vec2(2, 0), true, 1), 0.f, Vec2(100, 100));
    const Vec2 start = bridge->getPosition();
    frames(60);
    EXPECT_EQ(start, bridge->getPosition());
    bridge->runActionMove();
    frames(60);
    EXPECT_NEAR(start.x + 36.f, bridge->getPositionX(), 0.6f);
    // If this touch restarted or stacked a trip, the bridge would not be at +36 px on its way back
    // after the next 120 frames.
    bridge->runActionMove(); // mid-trip: ignored
    frames(120);
    EXPECT_NEAR(start.x + 36.f, bridge->getPositionX(), 0.6f) << "one second into the way back";
    // Two frames more than the remaining 60 let the trip finish and its tagged action be removed,
    // which is what allows a later touch to start a new one.
    frames(62);
    EXPECT_NEAR(start.x, bridge->getPositionX(), 0.6f);
    EXPECT_EQ(nullptr, bridge->getActionByTag(TrapModel::TAG_TRIP));
    frames(30);
    EXPECT_NEAR(start.x, bridge->getPositionX(), 0.01f) << "once only";
    bridge->runActionMove(); // after the trip: a new one
    frames(60);
    EXPECT_NEAR(start.x + 36.f, bridge->getPositionX(), 0.6f);

    // With a zero offset there is nowhere to travel, so even a waiting bridge starts no trip when
    // touched.
    TrapModel* still = addTrap(Size(), 4, path(Vec2(), true), 0.f, Vec2(600, 100));
    still->runActionMove();
    EXPECT_EQ(nullptr, still->getActionByTag(TrapModel::TAG_TRIP));
}

TEST_F(TrapTest, RotationTurnsTheWholeTrapWithItsBodies)
{
    TrapModel* upright = addTrap(Size(40, 200), 1, actionGame(), 0.f, Vec2(100, 100));
    TrapModel* turned = addTrap(Size(40, 200), 1, actionGame(), 90.f, Vec2(500, 100));
    EXPECT_FLOAT_EQ(0.f, upright->getRotation());
    EXPECT_FLOAT_EQ(90.f, turned->getRotation());
    frames(1);
    // The bounds come from the physics bodies, not the sprites, so the swap from 40 by 200 to 200
    // by 40 proves that the shape turned with the node.
    const Rect a = worldBounds(upright->getPhysicsBody());
    const Rect b = worldBounds(turned->getPhysicsBody());
    EXPECT_NEAR(40.f, a.size.width, 0.01f);
    EXPECT_NEAR(200.f, a.size.height, 0.01f);
    EXPECT_NEAR(200.f, b.size.width, 0.01f);
    EXPECT_NEAR(40.f, b.size.height, 0.01f);

    // A laser2 turned by 90 carries its beam and emitter around the node's origin.
    TrapModel* laser2 = addTrap(Size(), 2, actionGame(), 90.f, Vec2(800, 400));
    frames(1);
    // Unturned, the beam spans right of and below the origin. A clockwise quarter turn sends down
    // to the left and right to down, so its long side becomes horizontal and its right edge ends
    // at the origin's x of 800, with half a pixel of slack.
    const Rect beam = worldBounds(laser2->getPartSprite()->getPhysicsBody());
    EXPECT_GT(beam.size.width, beam.size.height);
    EXPECT_LT(beam.getMaxX(), 800.5f) << "hanging to the left of the origin once turned clockwise";
}

} // namespace
} // namespace world_test
