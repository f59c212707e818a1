// Bodies and their nodes: shapes under transformed parents, synchronisation both ways, limits, mass
// and rejection of bad input.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/base/LogCapture.h"
#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

constexpr BodyKind kPlayer{"player", 1, -1, -1, true};
constexpr BodyKind kBrick{"brick", 4, 225, -1, false};
constexpr BodyKind kItem{"item", 16, 1, 14, true};
constexpr BodyKind kBox{"box", 8, 225, -1, true};

using BodyTest = PhysicsSceneTest;

// A NaN coordinate makes the distance NaN, and the comparison is then false, so such a point
// matches nothing.
bool near(const Vec2& a, const Vec2& b, float tolerance = 1e-2f) { return a.distance(b) <= tolerance; }

/// True when both lists hold the same points, in any order.
bool samePoints(std::vector<Vec2> actual, std::vector<Vec2> expected)
{
    // Equal sizes plus one distinct partner for each expected point make the match one to one.
    if (actual.size() != expected.size()) return false;
    for (const Vec2& e : expected) {
        auto it = std::find_if(actual.begin(), actual.end(), [&](const Vec2& a) { return near(a, e); });
        if (it == actual.end()) return false;
        // A matched point is used up, so one actual corner cannot stand in for two expected ones.
        // That is why `actual` is taken by value.
        actual.erase(it);
    }
    return true;
}

struct VelocityLimitCase {
    float limit;
    float expectedSpeed;
    /// After 60 frames from 400: each step moves by the previous step's capped speed (1000 / 60 px/s
    /// more each step, up to the limit).
    float expectedY;
};

TEST_F(BodyTest, VelocityLimitIsAppliedAfterGravityEveryStep)
{
    world->setGravity(Vec2(0.f, -1000.f));
    // Gravity adds 16.667 px/s a step and each step moves by the speed of the step before. With a
    // limit of 100 the first six steps use 0, 16.667, ... 83.333, together 250, and the other 54
    // use 100. That is (250 + 5400) / 60 = 94.167 px, and 400 - 94.167 = 305.833. A limit of 0
    // lets nothing move.
    for (const VelocityLimitCase& c : {VelocityLimitCase{0.f, 0.f, 400.f}, VelocityLimitCase{100.f, 100.f, 305.833f}}) {
        SCOPED_TRACE(c.limit);
        // The node of the previous case has to go, or the new one would start in contact with it.
        layer->removeAllChildren();
        Node* node = addBox(kPlayer, Vec2(300.f, 400.f));
        PhysicsBody* body = node->getPhysicsBody();
        body->setGravityEnable(true);
        body->setVelocityLimit(c.limit);
        frames(60);
        EXPECT_NEAR(c.expectedSpeed, body->getVelocity().length(), 1e-3f);
        EXPECT_NEAR(c.expectedY, node->getPositionY(), 0.01f);
    }
}

// The transform given to the parent node; the body's node itself is neither scaled nor turned.
struct ParentCase {
    const char* name;
    Vec2 scale;
    float rotation;
};

class ShapeUnderParentTest : public PhysicsSceneTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(ShapeUnderParentTest, WorldShapeFollowsTheNodeTransform)
{
    const ParentCase& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(Vec2(600.f, 300.f));
    parent->setScaleX(c.scale.x);
    parent->setScaleY(c.scale.y);
    parent->setRotation(c.rotation);
    layer->addChild(parent);

    // A static node of 40 x 20 with a box covering its right half and a circle on its left end.
    Node* node = Node::create();
    node->setContentSize(Size(40.f, 20.f));
    // Shape offsets count from the node's centre. An offset of 10 puts the 20 px wide box over
    // content x 20 to 40, and the circle's offset of -15 puts its centre at content x 5.
    PhysicsBody* body = PhysicsBody::createBox(Size(20.f, 20.f), PhysicsMaterial(), Vec2(10.f, 0.f));
    body->addShape(PhysicsShape::createCircle(5.f, PhysicsMaterial(), Vec2(-15.f, 0.f)));
    // A static body follows its node, so the frame below carries the parent's transform into the
    // shapes.
    body->setDynamic(false);
    node->setPhysicsBody(body);
    node->setPosition(Vec2(50.f, 30.f));
    parent->addChild(node);
    frames(1);

    // Expected: the node's own content rectangle mapped by the scene graph (content space has its
    // origin at the lower-left corner; the centre is (20, 10)).
    const AffineTransform toScene = node->getNodeToWorldTransform();
    const std::vector<Vec2> expectedBox = {toScene.apply(Vec2(20.f, 0.f)), toScene.apply(Vec2(40.f, 0.f)),
                                           toScene.apply(Vec2(40.f, 20.f)), toScene.apply(Vec2(20.f, 20.f))};
    // Corners are compared in any order because a mirroring parent reverses the direction in which
    // they run.
    EXPECT_TRUE(samePoints(body->getShapes().at(0)->getWorldPoints(), expectedBox));
    const std::vector<Vec2> circle = body->getShapes().at(1)->getWorldPoints();
    ASSERT_EQ(1u, circle.size());
    EXPECT_TRUE(near(toScene.apply(Vec2(5.f, 10.f)), circle[0]));
    // A circle cannot become an ellipse, so its radius is scaled by the mean of the absolute
    // factors: (2, 0.5) gives 5 x 2.5 / 2 = 6.25, and a mirrored (-1, 1) keeps 5.
    EXPECT_NEAR(5.f * (std::fabs(c.scale.x) + std::fabs(c.scale.y)) / 2.f, body->getShapes().at(1)->getWorldRadius(),
                1e-3f);
    // The body's position is the node's centre, not the middle of the offset box.
    EXPECT_TRUE(near(toScene.apply(Vec2(20.f, 10.f)), body->getPosition()));

    // Point queries agree: inside the box half, outside the bare middle between circle and box.
    EXPECT_TRUE(body->getShapes().at(0)->containsPoint(toScene.apply(Vec2(35.f, 5.f))));
    // Content x 15 lies between the circle, which ends at 10, and the box, which starts at 20.
    EXPECT_FALSE(body->getShapes().at(0)->containsPoint(toScene.apply(Vec2(15.f, 5.f))));
    EXPECT_TRUE(body->getShapes().at(1)->containsPoint(toScene.apply(Vec2(5.f, 12.f))));
}

// The mirrored and flipped rows have one negative factor, which turns the corner order around, and
// the stretched row has unequal factors. GoogleTest accepts only letters, digits and underscores
// in the names.
INSTANTIATE_TEST_SUITE_P(Parents, ShapeUnderParentTest,
                         ::testing::Values(ParentCase{"plain", {1.f, 1.f}, 0.f}, ParentCase{"scaled", {2.f, 2.f}, 0.f},
                                           ParentCase{"stretched", {2.f, 0.5f}, 0.f},
                                           ParentCase{"rotated", {1.f, 1.f}, 90.f},
                                           ParentCase{"mirrored", {-1.f, 1.f}, 0.f},
                                           ParentCase{"flipped", {1.f, -1.f}, 0.f},
                                           ParentCase{"mirrored_scaled_rotated", {-1.5f, 1.5f}, 30.f}),
                         [](const ::testing::TestParamInfo<ParentCase>& param) { return param.param.name; });

TEST_F(BodyTest, ScalingTheNodeAfterAttachScalesItsShapes)
{
    Node* node = Node::create();
    node->setContentSize(Size(20.f, 20.f));
    // The scale is set before the body is attached, and the scale at attachment is the reference
    // for later changes.
    node->setScale(0.5f);
    // Sized for the node as it is now: 10 x 10 on screen.
    PhysicsBody* body = PhysicsBody::createBox(Size(10.f, 10.f));
    body->setDynamic(false);
    node->setPhysicsBody(body);
    node->setPosition(Vec2(100.f, 100.f));
    layer->addChild(node);
    frames(1);
    EXPECT_TRUE(samePoints(body->getFirstShape()->getWorldPoints(),
                           {{95.f, 95.f}, {105.f, 95.f}, {105.f, 105.f}, {95.f, 105.f}}));
    // Horizontally the scale goes from 0.5 to -1, a factor of 2 in size, so the 10 px width
    // becomes 20, from 90 to 110. The vertical scale is still 0.5 and the height stays 10.
    node->setScaleX(-1.f);
    frames(1);
    EXPECT_TRUE(samePoints(body->getFirstShape()->getWorldPoints(),
                           {{90.f, 95.f}, {110.f, 95.f}, {110.f, 105.f}, {90.f, 105.f}}));
}

TEST_F(BodyTest, ScrollingALayerMovesItsBodiesAndNotASiblings)
{
    world->setGravity(Vec2(0.f, -1000.f));
    Node* hud = Node::create();
    // The second parent is a sibling of the layer, so scrolling the layer must leave its body
    // alone.
    scene->addChild(hud);
    Node* ground = addBox(kBrick, Vec2(300.f, 100.f), Size(600.f, 20.f));
    ground->getPhysicsBody()->getFirstShape()->setFriction(1.f);
    Node* item = addBox(kItem, Vec2(300.f, 130.f), Size(40.f, 40.f));
    item->getPhysicsBody()->setGravityEnable(true);
    // Friction on both surfaces makes the test sensitive: ground that moved as a physical body
    // would drag the item along.
    item->getPhysicsBody()->getFirstShape()->setFriction(1.f);
    Node* fixed = addBox(kBrick, Vec2(900.f, 600.f), Size(40.f, 40.f), hud);
    // Half a second to settle. The ground's top is at 110 and the item's half height is 20, so it
    // rests near 130.
    frames(30);
    const Vec2 restingAt = item->getPosition();
    ASSERT_NEAR(130.f, restingAt.y, 1.5f);

    // The camera scrolls the world layer left by 8 px a frame.
    for (int i = 1; i <= 60; ++i) {
        layer->setPositionX(-8.f * static_cast<float>(i));
        frames(1);
    }
    // 60 frames of 8 px shift the layer by 480, which takes the ground's body from 300 to -180 in
    // the world.
    EXPECT_TRUE(near(Vec2(300.f - 480.f, 100.f), ground->getPhysicsBody()->getPosition()));
    EXPECT_TRUE(near(Vec2(900.f, 600.f), fixed->getPhysicsBody()->getPosition()));
    // What rests on the ground stays on it, in the layer's space: scrolling pushes nothing.
    EXPECT_NEAR(restingAt.x, item->getPositionX(), 0.05f);
    EXPECT_NEAR(restingAt.y, item->getPositionY(), 0.5f);
    // The scroll moves the body's place but must not appear as velocity, which contacts would pass
    // on to the item.
    EXPECT_TRUE(near(Vec2(0.f, 0.f), ground->getPhysicsBody()->getVelocity()));
}

TEST_F(BodyTest, StaticBodyMovedByItsNodeCarriesWhatStandsOnIt)
{
    world->setGravity(Vec2(0.f, -1000.f));
    // A velocity limit (the bosses' outlines carry 0) caps simulated motion only, not a followed node.
    for (const float limit : {std::numeric_limits<float>::infinity(), 0.f}) {
        SCOPED_TRACE(limit);
        layer->removeAllChildren();
        Node* platform = addBox(kBrick, Vec2(300.f, 100.f), Size(200.f, 20.f));
        platform->getPhysicsBody()->setVelocityLimit(limit);
        Node* box = addBox(kBox, Vec2(300.f, 130.f), Size(40.f, 40.f));
        box->getPhysicsBody()->setGravityEnable(true);
        frames(30);
        // The gap is measured after settling, so a small resting overlap does not count against
        // the later checks.
        const float gap = box->getPositionY() - platform->getPositionY();
        ASSERT_NEAR(30.f, gap, 1.5f);
        // Rising 2 px a frame, as an action would move it, then 6 px a frame.
        for (int i = 0; i < 60; ++i) {
            platform->setPositionY(platform->getPositionY() + 2.f);
            frames(1);
        }
        // 2 px a frame at 60 frames a second is 120 px/s. The platform's body has to report this
        // even with a limit of 0.
        EXPECT_NEAR(120.f, platform->getPhysicsBody()->getVelocity().y, 1e-2f);
        EXPECT_NEAR(gap, box->getPositionY() - platform->getPositionY(), 2.f);
        for (int i = 0; i < 30; ++i) {
            platform->setPositionY(platform->getPositionY() + 6.f);
            frames(1);
        }
        // The tolerance of 2 px is smaller than one 6 px step, so a box left behind for a single
        // frame would show.
        EXPECT_NEAR(gap, box->getPositionY() - platform->getPositionY(), 2.f) << "the box must not sink in";
        // Writing the same position again is no displacement, so the velocity taken from the
        // node's movement must fall back to exactly 0.
        platform->setPositionY(platform->getPositionY());
        frames(1);
        EXPECT_EQ(0.f, platform->getPhysicsBody()->getVelocity().y) << "a still node gives a still body";
    }
}

TEST_F(BodyTest, ABodyRidingAMovingNodeMovesWithItOnly)
{
    // The rider is a child of a moving platform, held by a velocity limit of 0 and standing on a
    // solid child of the platform: it must follow the platform, neither sinking nor drifting.
    constexpr BodyKind kLandKind{"land", 2, 1, 184, false};
    constexpr BodyKind kStanding{"standing body", 17, 1, 1, false};
    world->setGravity(Vec2(0.f, -1000.f));
    Node* land = addBox(kLandKind, Vec2(300.f, 200.f), Size(160.f, 40.f));
    addBox(kStanding, Vec2(80.f, 20.f), Size(160.f, 40.f), land);
    // Positions are in the platform's space. The solid child is centred at y 20 with a half height
    // of 20, so its top is at 40, and the 40 px rider stands exactly on it at y 60.
    Node* rider = addBox(kPlayer, Vec2(80.f, 60.f), Size(40.f, 40.f), land);
    rider->getPhysicsBody()->setGravityEnable(true);
    rider->getPhysicsBody()->setVelocityLimit(0.f);
    for (int i = 1; i <= 60; ++i) {
        // The platform slides 3 px a frame while the sine moves it up and down by at most 1 px, so
        // both a sideways drag and a changing height are tried.
        land->setPosition(Vec2(300.f + 3.f * static_cast<float>(i), 200.f + std::sin(static_cast<float>(i) * 0.1f)));
        frames(1);
    }
    // The local position shows that the rider did not slip; the next check shows that its body
    // went along in the world.
    EXPECT_TRUE(near(Vec2(80.f, 60.f), rider->getPosition(), 0.05f));
    EXPECT_TRUE(near(land->convertToWorldSpace(Vec2(80.f, 60.f)), rider->getPhysicsBody()->getPosition(), 0.05f));
}

TEST_F(BodyTest, DynamicBodyMovesItsNodeThroughTheParentTransform)
{
    Node* parent = Node::create();
    parent->setPosition(Vec2(200.f, 100.f));
    parent->setScale(2.f);
    parent->setRotation(90.f);
    layer->addChild(parent);
    Node* node = addBox(kPlayer, Vec2(10.f, 10.f), Size(10.f, 10.f), parent);
    // Velocity is in world axes: the parent's quarter turn and doubled scale must not affect how
    // the body moves.
    node->getPhysicsBody()->setVelocity(Vec2(120.f, 0.f));
    frames(1);
    // The start is read after one frame, once the body has been placed through the parent's
    // transform.
    const Vec2 start = node->getPhysicsBody()->getPosition();
    frames(30);
    const Vec2 end = node->getPhysicsBody()->getPosition();
    // 30 frames at 120 px/s are half a second, or 60 px in the world; at the parent's scale of 2
    // that is 30 units for the node.
    EXPECT_NEAR(60.f, end.x - start.x, 1e-2f);
    // The node's position has to be the body's world position mapped back through the parent,
    // otherwise the drawn node and its body would drift apart.
    EXPECT_TRUE(near(parent->convertToNodeSpace(end), node->getPosition()));
    EXPECT_TRUE(near(node->convertToWorldSpace(node->getAnchorPointInPoints()), end));
}

TEST_F(BodyTest, VelocitySetBeforeEnteringIsKept)
{
    Node* node = Node::create();
    node->setContentSize(Size(10.f, 10.f));
    PhysicsBody* body = PhysicsBody::createCircle(5.f);
    body->setGravityEnable(false);
    body->setVelocity(Vec2(60.f, -30.f));
    node->setPhysicsBody(body);
    node->setPosition(Vec2(100.f, 100.f));
    // A frame passes before the node joins the scene.
    node->retain();
    // The node has no parent during this frame, so the reference taken above keeps it alive should
    // the frame drain the autorelease pool. It is given back once the layer holds the node.
    frames(1);
    layer->addChild(node);
    node->release();
    frames(2);
    EXPECT_TRUE(near(Vec2(60.f, -30.f), body->getVelocity()));
    // Only the two frames inside the scene count: (60, -30) px/s moves the node by (1, -0.5) a
    // frame, from (100, 100) to (102, 99).
    EXPECT_TRUE(near(Vec2(102.f, 99.f), node->getPosition()));
}

TEST_F(BodyTest, AttachingPutsTheAnchorInTheMiddle)
{
    Node* node = Node::create();
    node->setContentSize(Size(30.f, 10.f));
    node->setPhysicsBody(PhysicsBody::createBox(Size(30.f, 10.f)));
    EXPECT_EQ(Vec2(0.5f, 0.5f), node->getAnchorPoint());
    // Attaching links both ways, so the body can find the node it has to move.
    EXPECT_EQ(node, node->getPhysicsBody()->getNode());
}

struct MassCase {
    const char* name;
    float materialDensity;
    float shapeDensity; // < 0: left as the material gives it
    float massOverride; // 0: none
    float expectedMass;
};

TEST_F(BodyTest, MassComesFromDensityTimesAreaOrTheOverride)
{
    // The box has an area of 200, so a density of 100 gives 20000. A zero or negative density
    // yields no usable mass and falls back to 1.
    const MassCase cases[] = {
        {"material density 0", 0.f, -1.f, 0.f, 1.f},
        {"shape density 100 on a 20 x 10 box", 0.f, 100.f, 0.f, 20000.f},
        {"negative density", -2.f, -1.f, 0.f, 1.f},
        {"override", 0.f, 100.f, 1.f, 1.f},
    };
    for (const MassCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsBody* body = PhysicsBody::createBox(Size(20.f, 10.f), PhysicsMaterial(c.materialDensity, 0.f, 0.f));
        // The override is set before the density on purpose: in the last row a later density of
        // 100 must not replace the mass of 1 with 20000.
        if (c.massOverride > 0.f) body->setMass(c.massOverride);
        // A negative value in the table only means that the setter is skipped.
        if (c.shapeDensity >= 0.f) body->getFirstShape()->setDensity(c.shapeDensity);
        EXPECT_FLOAT_EQ(c.expectedMass, body->getMass());
    }
    // Several shapes add up.
    PhysicsBody* body = PhysicsBody::createBox(Size(20.f, 10.f), PhysicsMaterial(1.f, 0.f, 0.f));
    body->addShape(PhysicsShape::createBox(Size(10.f, 10.f), PhysicsMaterial(2.f, 0.f, 0.f)));
    // 20 x 10 x 1 plus 10 x 10 x 2 is 200 + 200.
    EXPECT_FLOAT_EQ(400.f, body->getMass());
    EXPECT_TRUE(std::isfinite(body->getMoment()));
    body->setRotationEnable(false);
    // With an infinite moment of inertia no finite torque can turn the body, which is how rotation
    // is switched off.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), body->getMoment());
}

TEST_F(BodyTest, RotationEnabledBodyTurnsItsNode)
{
    world->setGravity(Vec2(0.f, -1000.f));
    addBox(kBrick, Vec2(300.f, 100.f), Size(600.f, 20.f));
    // A tall box standing on one corner topples.
    Node* node = Node::create();
    node->setContentSize(Size(20.f, 80.f));
    PhysicsBody* body = PhysicsBody::createBox(Size(20.f, 80.f), PhysicsMaterial(1.f, 0.f, 0.5f));
    node->setPhysicsBody(body);
    // A 20 x 80 box balances on its corner at a tilt of atan(20 / 80), about 14 degrees. At 20
    // degrees its centre is already past that corner, so it falls over instead of righting itself.
    node->setRotation(20.f);
    node->setPosition(Vec2(300.f, 160.f));
    layer->addChild(node);
    frames(90);
    // The change is taken as an absolute value, so the direction of the fall does not matter.
    EXPECT_GT(std::fabs(node->getRotation() - 20.f), 30.f);
    EXPECT_NEAR(body->getRotation(), node->getRotation(), 1e-2f);
}

TEST_F(BodyTest, EdgePolygonIsAClosedChain)
{
    // Edges (0,0)-(100,0), (100,0)-(100,100), (100,100)-(0,100); the last edge back to (0,0) closes it.
    const Vec2 points[] = {{0.f, 0.f}, {100.f, 0.f}, {100.f, 100.f}, {0.f, 100.f}};
    Node* wall = Node::create();
    wall->setContentSize(Size(100.f, 100.f));
    PhysicsBody* outline = PhysicsBody::createEdgePolygon(points, 4, PhysicsMaterial(0.f, 0.f, 0.f), 2.f);
    outline->setDynamic(false);
    wall->setPhysicsBody(outline);
    wall->setPosition(Vec2(400.f, 300.f));
    layer->addChild(wall);
    // Four points give four segments; an open chain would have three and leave the left side, the
    // one hit below, without a wall.
    EXPECT_EQ(4u, outline->getFirstShape()->chipmunkShapes().size());

    // Thrown at the closing edge from the left.
    Node* ball = Node::create();
    ball->setContentSize(Size(10.f, 10.f));
    PhysicsBody* body = PhysicsBody::createCircle(5.f, PhysicsMaterial(1.f, 0.f, 0.f));
    body->setGravityEnable(false);
    body->setVelocity(Vec2(300.f, 0.f));
    ball->setPhysicsBody(body);
    // The wall's points start at its position (400, 300), so the closing edge runs along x 400
    // from y 300 to 400, and the ball flies at the middle of it.
    ball->setPosition(Vec2(300.f, 350.f));
    layer->addChild(ball);
    frames(60);
    // Unhindered, the ball would reach x 600 after one second at 300 px/s.
    EXPECT_LT(ball->getPositionX(), 400.f);
}

TEST_F(BodyTest, DegenerateShapesAreClampedToOnePixel)
{
    Node* node = Node::create();
    PhysicsBody* body = PhysicsBody::createBox(Size(0.f, 0.f));
    body->setDynamic(false);
    node->setPhysicsBody(body);
    node->setPosition(Vec2(100.f, 100.f));
    layer->addChild(node);
    frames(1);
    // One pixel around (100, 100) reaches half a pixel to each side.
    EXPECT_TRUE(samePoints(body->getFirstShape()->getWorldPoints(),
                           {{99.5f, 99.5f}, {100.5f, 99.5f}, {100.5f, 100.5f}, {99.5f, 100.5f}}));
    // A node squashed to nothing keeps a one-pixel shape.
    node->setScaleY(0.f);
    frames(1);
    const std::vector<Vec2> squashed = body->getFirstShape()->getWorldPoints();
    ASSERT_EQ(4u, squashed.size());
    // A factor of zero could turn up as a division by zero, so the corners are checked for being
    // finite before the shape is queried.
    for (const Vec2& p : squashed) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(body->getFirstShape()->containsPoint(Vec2(100.f, 100.f)));
}

TEST_F(BodyTest, NonFiniteInputIsRejectedWithALog)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    // Only the middle point is bad. The three-point polygon therefore fails on the NaN, while the
    // one-point polygon sees just the first, finite point and fails on its count.
    const Vec2 bad[] = {{0.f, 0.f}, {nan, 1.f}, {5.f, 5.f}};
    const std::pair<const char*, std::function<PhysicsBody*()>> factories[] = {
        {"box of NaN width", [&] { return PhysicsBody::createBox(Size(nan, 10.f)); }},
        {"circle of infinite radius", [&] { return PhysicsBody::createCircle(inf); }},
        {"NaN density", [&] { return PhysicsBody::createBox(Size(10.f, 10.f), PhysicsMaterial(nan, 0.f, 0.f)); }},
        {"edge box with NaN border", [&] { return PhysicsBody::createEdgeBox(Size(10.f, 10.f), PhysicsMaterial(), nan); }},
        {"NaN polygon point", [&] { return PhysicsBody::createEdgePolygon(bad, 3); }},
        {"one-point polygon", [&] { return PhysicsBody::createEdgePolygon(bad, 1); }},
        {"null points", [&] { return PhysicsBody::createEdgePolygon(nullptr, 4); }},
    };
    for (const auto& f : factories) {
        SCOPED_TRACE(f.first);
        // Emptying the log for each factory makes sure that the line found below came from this
        // one.
        log.clear();
        EXPECT_EQ(nullptr, f.second());
        EXPECT_FALSE(log.lines().empty());
    }

    Node* node = addBox(kPlayer, Vec2(100.f, 100.f));
    PhysicsBody* body = node->getPhysicsBody();
    // A valid value goes in first, so that the check after the rejected calls can tell a kept
    // velocity from a cleared one.
    body->setVelocity(Vec2(10.f, 0.f));
    log.clear();
    body->setVelocity(Vec2(nan, 0.f));
    body->setMass(-1.f);
    body->setMass(inf);
    body->setVelocityLimit(nan);
    world->setGravity(Vec2(0.f, inf));
    world->setSpeed(nan);
    body->getFirstShape()->setDensity(inf);
    // Seven setters were called with bad values since the log was cleared, and each has to log its
    // own rejection.
    EXPECT_EQ(7, log.count("rejected"));
    EXPECT_EQ(Vec2(10.f, 0.f), body->getVelocity());
    EXPECT_EQ(1.f, world->getSpeed());

    // A node moved to a non-finite place leaves its body where it was.
    frames(1);
    const Vec2 before = body->getPosition();
    node->setPosition(Vec2(nan, 0.f));
    frames(1);
    EXPECT_TRUE(log.contains("non-finite transform"));
    EXPECT_TRUE(std::isfinite(body->getPosition().x));
    // The bad transform is not taken over, but the body goes on with its own velocity: one frame
    // at 10 px/s adds 10 / 60, about 0.167 px.
    EXPECT_NEAR(before.x + 10.f / 60.f, body->getPosition().x, 1e-3f);
}

} // namespace
} // namespace physics_test
