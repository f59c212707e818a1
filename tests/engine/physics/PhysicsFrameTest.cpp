// The simulation frame (a reference node the camera scrolls), the broad-phase filters that follow the
// masks, and callbacks that run only while some listener asks for them.

#include <cmath>

#include "engine/base/LogCapture.h"
#include "engine/physics/PhysicsContactPostSolve.h"
#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

using Code = PhysicsContact::EventCode;

constexpr BodyKind kPlayer{"player", 1, -1, -1, true};
constexpr BodyKind kBrick{"brick", 4, 225, -1, false};
constexpr BodyKind kBox{"box", 8, 225, -1, true};
constexpr BodyKind kItem{"item", 16, 1, 14, true};
constexpr BodyKind kDeathWall{"death wall", 48, 1, 0, false};
constexpr BodyKind kTrap{"trap", 48, 1, 0, false};

bool near(const Vec2& a, const Vec2& b, float tolerance) { return a.distance(b) <= tolerance; }

using FrameTest = PhysicsSceneTest;

/// What one run of the busy scene below leaves behind, all in scene coordinates.
struct Outcome {
    std::vector<Vec2> positions;
    std::vector<Vec2> beginPoints;
    std::vector<Vec2> beginNormals;
    int begins = 0;
    int separates = 0;
};

class FrameIndependenceTest : public PhysicsSceneTest {
protected:
    /// A scrolling world layer with a floor, a falling player, a box on a rising platform, a ball and
    /// an item, and a death wall standing in the scene that the scroll brings to the player.
    Outcome run(bool layerIsFrame)
    {
        world->setGravity(Vec2(0.f, -1000.f));
        layer->setPosition(Vec2(-1000.f, 50.f));
        if (layerIsFrame) world->setReferenceNode(layer);
        std::vector<Node*> nodes;
        nodes.push_back(addBox(kBrick, Vec2(1300.f, 100.f), Size(800.f, 20.f)));
        Node* player = addBox(kPlayer, Vec2(1300.f, 160.f));
        player->getPhysicsBody()->setGravityEnable(true);
        nodes.push_back(player);
        Node* platform = addBox(kBrick, Vec2(1500.f, 200.f), Size(120.f, 20.f));
        nodes.push_back(platform);
        Node* box = addBox(kBox, Vec2(1500.f, 232.f));
        box->getPhysicsBody()->setGravityEnable(true);
        nodes.push_back(box);
        Node* item = addBox(kItem, Vec2(1200.f, 300.f), Size(20.f, 20.f));
        item->getPhysicsBody()->setGravityEnable(true);
        nodes.push_back(item);
        Node* ball = Node::create();
        ball->setContentSize(Size(20.f, 20.f));
        PhysicsBody* body = PhysicsBody::createCircle(10.f, PhysicsMaterial(1.f, 0.5f, 0.f));
        body->setContactTestBitmask(-1);
        ball->setPhysicsBody(body);
        ball->setPosition(Vec2(1400.f, 400.f));
        layer->addChild(ball);
        nodes.push_back(ball);
        nodes.push_back(addBox(kDeathWall, Vec2(150.f, 200.f), Size(20.f, 400.f), scene));

        Outcome out;
        onBegin = [&](PhysicsContact& c) {
            // Chipmunk may order a pair and its points either way: normalise to the lower category
            // first and the lower point first.
            const PhysicsContactData& data = *c.getContactData();
            const bool swapped = c.getBodyA()->getCategoryBitmask() > c.getBodyB()->getCategoryBitmask();
            const Vec2& p0 = data.points[0];
            const Vec2& p1 = data.points[1];
            out.beginPoints.push_back((p0.y < p1.y || (p0.y == p1.y && p0.x < p1.x)) ? p0 : p1);
            out.beginNormals.push_back(swapped ? -data.normal : data.normal);
            return true;
        };
        for (int i = 1; i <= 90; ++i) {
            layer->setPositionX(-1000.f - 2.f * static_cast<float>(i));
            platform->setPositionY(200.f + 0.5f * static_cast<float>(i));
            frames(1);
        }
        for (Node* node : nodes) out.positions.push_back(node->getPhysicsBody()->getPosition());
        out.begins = count(Code::Begin);
        out.separates = count(Code::Separate);
        return out;
    }
};

TEST_F(FrameIndependenceTest, ScrollingFrameReportsWhatTheSceneFrameReports)
{
    const Outcome inScene = run(false);
    layer->removeAllChildren();
    scene->removeChild(scene->getChildren().back());
    events.clear();
    const Outcome inLayer = run(true);

    ASSERT_GE(inScene.begins, 3);
    EXPECT_EQ(inScene.begins, inLayer.begins);
    EXPECT_EQ(inScene.separates, inLayer.separates);
    ASSERT_EQ(inScene.positions.size(), inLayer.positions.size());
    for (size_t i = 0; i < inScene.positions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(inScene.positions[i], inLayer.positions[i], 0.5f))
            << inScene.positions[i].x << "," << inScene.positions[i].y << " vs " << inLayer.positions[i].x << ","
            << inLayer.positions[i].y;
    }
    ASSERT_EQ(inScene.beginPoints.size(), inLayer.beginPoints.size());
    for (size_t i = 0; i < inScene.beginPoints.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(inScene.beginPoints[i], inLayer.beginPoints[i], 0.5f))
            << inScene.beginPoints[i].x << "," << inScene.beginPoints[i].y << " vs " << inLayer.beginPoints[i].x << ","
            << inLayer.beginPoints[i].y;
        EXPECT_TRUE(near(inScene.beginNormals[i], inLayer.beginNormals[i], 1e-3f));
    }
}

TEST_F(FrameTest, InTheLayersFrameAScrollMovesNothingThatRests)
{
    world->setGravity(Vec2(0.f, -1000.f));
    world->setReferenceNode(layer);
    EXPECT_EQ(layer, world->getReferenceNode());
    addBox(kBrick, Vec2(300.f, 100.f), Size(600.f, 20.f));
    Node* item = addBox(kItem, Vec2(300.f, 130.f), Size(40.f, 40.f));
    item->getPhysicsBody()->setGravityEnable(true);
    Node* hud = addBox(kBrick, Vec2(900.f, 600.f), Size(40.f, 40.f), scene);
    frames(60);
    const Vec2 resting = item->getPosition();
    for (int i = 1; i <= 60; ++i) {
        layer->setPositionX(-8.f * static_cast<float>(i));
        frames(1);
    }
    // Exactly where it was in the layer: no push, no teleport, no float round trip.
    EXPECT_EQ(resting, item->getPosition());
    EXPECT_TRUE(near(Vec2(300.f - 480.f, resting.y), item->getPhysicsBody()->getPosition(), 1e-3f));
    EXPECT_EQ(Vec2(0.f, 0.f), item->getPhysicsBody()->getVelocity());
    // The node outside the layer is carried along and reported where it stands in the scene.
    EXPECT_TRUE(near(Vec2(900.f, 600.f), hud->getPhysicsBody()->getPosition(), 1e-3f));
    EXPECT_EQ(Vec2(0.f, 0.f), hud->getPhysicsBody()->getVelocity());
    const std::vector<Vec2> corners = hud->getPhysicsBody()->getFirstShape()->getWorldPoints();
    ASSERT_EQ(4u, corners.size());
    EXPECT_TRUE(hud->getPhysicsBody()->getFirstShape()->containsPoint(Vec2(915.f, 615.f)));
    EXPECT_FALSE(item->getPhysicsBody()->getFirstShape()->containsPoint(Vec2(300.f, 130.f)));
    EXPECT_TRUE(item->getPhysicsBody()->getFirstShape()->containsPoint(Vec2(300.f - 480.f, resting.y)));
}

TEST_F(FrameTest, ChangingTheFrameKeepsSceneVelocitiesAndPlaces)
{
    Node* scaled = Node::create();
    scaled->setPosition(Vec2(100.f, 50.f));
    scaled->setScale(2.f);
    scene->addChild(scaled);
    Node* mover = addBox(kPlayer, Vec2(100.f, 100.f), Size(10.f, 10.f), scaled);
    mover->getPhysicsBody()->setVelocity(Vec2(120.f, 0.f));
    frames(1);
    const Vec2 before = mover->getPhysicsBody()->getPosition();
    world->setReferenceNode(scaled);
    EXPECT_TRUE(near(before, mover->getPhysicsBody()->getPosition(), 1e-3f));
    EXPECT_TRUE(near(Vec2(120.f, 0.f), mover->getPhysicsBody()->getVelocity(), 1e-3f));
    frames(30);
    // 60 scene pixels in half a second: 30 in the doubled layer's own space.
    EXPECT_TRUE(near(before + Vec2(60.f, 0.f), mover->getPhysicsBody()->getPosition(), 1e-2f));
    EXPECT_NEAR(100.f + 1.f + 30.f, mover->getPositionX(), 1e-2f);
    EXPECT_NEAR(5.f * 2.f, mover->getPhysicsBody()->getFirstShape()->getWorldPoints()[1].x -
                               mover->getPhysicsBody()->getFirstShape()->getWorldPoints()[0].x - 10.f,
                1e-3f);

    // Back to the scene frame; a disabled body keeps its velocity in scene terms too.
    world->setReferenceNode(nullptr);
    EXPECT_TRUE(near(Vec2(120.f, 0.f), mover->getPhysicsBody()->getVelocity(), 1e-3f));
    world->setReferenceNode(scaled);
    mover->getPhysicsBody()->setEnabled(false);
    EXPECT_TRUE(near(Vec2(120.f, 0.f), mover->getPhysicsBody()->getVelocity(), 1e-3f));

    LogCapture log;
    Node* flat = Node::create();
    flat->setScaleY(0.f);
    scene->addChild(flat);
    world->setReferenceNode(flat);
    EXPECT_TRUE(log.contains("cannot be inverted"));
    EXPECT_EQ(scaled, world->getReferenceNode());
}

TEST_F(FrameTest, TheDeathWallInTheSceneMeetsThePlayerInTheScrollingLayer)
{
    world->setReferenceNode(layer);
    Node* wall = addBox(kDeathWall, Vec2(100.f, 200.f), Size(20.f, 400.f), scene);
    Node* player = addBox(kPlayer, Vec2(300.f, 200.f));
    std::vector<PhysicsContactData> points;
    onBegin = [&](PhysicsContact& c) {
        points.push_back(*c.getContactData());
        return true;
    };
    int framesToMeet = 0;
    for (int i = 1; i <= 100 && points.empty(); ++i) {
        layer->setPositionX(-3.f * static_cast<float>(i));
        frames(1);
        framesToMeet = i;
    }
    ASSERT_EQ(1u, points.size());
    // The gap of 170 px closes at 3 px a frame.
    EXPECT_EQ(57, framesToMeet);
    EXPECT_NEAR(110.f, points[0].points[0].x, 2.f);
    EXPECT_EQ(Vec2(300.f, 200.f), player->getPosition()) << "a reported, non-colliding pair pushes nothing";
    EXPECT_TRUE(near(Vec2(100.f, 200.f), wall->getPhysicsBody()->getPosition(), 1e-3f));
}

TEST_F(FrameTest, ShapeFiltersFollowMaskChangesAfterCreation)
{
    // Two overlapping bodies that can neither collide nor report: culled before the narrow phase.
    constexpr BodyKind kGhost{"ghost", 128, 0, 0, true};
    Node* a = addBox(kGhost, Vec2(100.f, 100.f));
    Node* b = addBox(kPlayer, Vec2(130.f, 100.f));
    frames(2);
    EXPECT_EQ(0, countFor(Code::Begin, a, b));
    // What the game does to a grenade after it is thrown: new masks that ask for a report.
    a->getPhysicsBody()->setContactTestBitmask(1);
    frames(2);
    EXPECT_EQ(1, countFor(Code::Begin, a, b));
    EXPECT_EQ(Vec2(100.f, 100.f), a->getPosition());
    // A category that the other no longer tests for ends the contact.
    a->getPhysicsBody()->setCategoryBitmask(0);
    frames(2);
    EXPECT_EQ(1, countFor(Code::Separate, a, b));
    // And a collision mask alone makes them push apart.
    a->getPhysicsBody()->setCategoryBitmask(128);
    a->getPhysicsBody()->setContactTestBitmask(0);
    a->getPhysicsBody()->setCollisionBitmask(1);
    frames(4);
    EXPECT_EQ(1, countFor(Code::Begin, a, b));
    EXPECT_GT(std::fabs(a->getPositionX() - 100.f) + std::fabs(b->getPositionX() - 130.f), 0.5f);
}

TEST_F(FrameTest, SolveCallbacksRunOnlyForListenersThatSetThem)
{
    world->setGravity(Vec2(0.f, -1000.f));
    listener->onContactPreSolve = nullptr;
    Node* brick = addBox(kBrick, Vec2(300.f, 100.f), Size(200.f, 20.f));
    Node* player = addBox(kPlayer, Vec2(300.f, 131.f));
    player->getPhysicsBody()->setGravityEnable(true);
    frames(10);
    EXPECT_EQ(1, countFor(Code::Begin, brick, player));
    EXPECT_EQ(0, count(Code::PreSolve));

    // A second listener asks for post-solve: it hears the resting pair every step, and pre-solve
    // comes back once the first listener sets it again.
    int postSolves = 0;
    auto* post = EventListenerPhysicsContact::create();
    post->onContactPostSolve = [&](PhysicsContact& c, const PhysicsContactPostSolve& solve) {
        EXPECT_EQ(Code::PostSolve, c.getEventCode());
        EXPECT_GE(solve.getFriction(), 0.f);
        ++postSolves;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(post, layer);
    frames(5);
    EXPECT_EQ(5, postSolves);
    listener->onContactPreSolve = [this](PhysicsContact& c, PhysicsContactPreSolve&) {
        record(c);
        return true;
    };
    frames(3);
    EXPECT_EQ(3, count(Code::PreSolve));
    // Removed, the listener is gone with its callback: post-solve stops with it.
    Director::getInstance()->getEventDispatcher()->removeEventListener(post);
    frames(3);
    EXPECT_EQ(8, postSolves);
    EXPECT_NEAR(130.f, player->getPositionY(), 1.5f);
}

TEST_F(FrameTest, ABodyThatLeftDuringAStepIsDecidedLaterWithoutAPreSolveListener)
{
    // As the contact test of the same name, with no listener asking for pre-solve: the waiting pair
    // still gets its begin on the next step, once.
    listener->onContactPreSolve = nullptr;
    for (const int toggleOn : {4, 48}) {
        SCOPED_TRACE(toggleOn);
        layer->removeAllChildren();
        events.clear();
        Node* brick = addBox(kBrick, Vec2(100.f, 100.f));
        Node* trap = addBox(kTrap, Vec2(160.f, 100.f));
        Node* player = addBox(kPlayer, Vec2(130.f, 100.f));
        bool toggled = false;
        onBegin = [&](PhysicsContact& c) {
            const PhysicsBody* other = c.getBodyA()->getCategoryBitmask() == 1 ? c.getBodyB() : c.getBodyA();
            if (!toggled && other->getCategoryBitmask() == toggleOn) {
                toggled = true;
                player->getPhysicsBody()->setEnabled(false);
                player->getPhysicsBody()->setEnabled(true);
            }
            return true;
        };
        frames(3);
        EXPECT_TRUE(toggled);
        EXPECT_EQ(1, countFor(Code::Begin, player, brick));
        EXPECT_EQ(1, countFor(Code::Begin, player, trap));
        EXPECT_EQ(0, count(Code::Separate));
        EXPECT_EQ(0, count(Code::PreSolve));
    }
    (void)kBox;
}

} // namespace
} // namespace physics_test
