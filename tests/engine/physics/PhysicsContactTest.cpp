// Contact callbacks under the changes game code makes inside them: removing, disabling and
// reparenting bodies mid-step, rejecting pairs, changing restitution, pausing the world.

#include <cmath>

#include "engine/base/LogCapture.h"
#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

using Code = PhysicsContact::EventCode;

constexpr BodyKind kPlayer{"player", 1, -1, -1, true};
constexpr BodyKind kBrick{"brick", 4, 225, -1, false};
constexpr BodyKind kBox{"box", 8, 225, -1, true};
constexpr BodyKind kPlayerBullet{"player bullet", 64, 60, 0, true};

class ContactTest : public PhysicsSceneTest {
protected:
    /// Lets the autorelease pool go so that parents are the only owners, as in a running game.
    void drainPool() { AutoreleasePool::current()->clear(); }

    Node* otherNode(PhysicsContact& c, int category)
    {
        return c.getBodyA()->getCategoryBitmask() == category ? c.getNodeB() : c.getNodeA();
    }
};

TEST_F(ContactTest, TwoBulletsHittingOneBoxInOneStepRemoveItOnce)
{
    Node* box = addBox(kBox, Vec2(300.f, 300.f));
    // Both bullets overlap the box from the first step on.
    Node* first = addBox(kPlayerBullet, Vec2(280.f, 300.f), Size(10.f, 10.f));
    Node* second = addBox(kPlayerBullet, Vec2(320.f, 300.f), Size(10.f, 10.f));
    drainPool();
    int breaks = 0;
    onBegin = [&](PhysicsContact& c) {
        Node* boxNode = otherNode(c, 64);
        Node* bullet = boxNode == c.getNodeA() ? c.getNodeB() : c.getNodeA();
        ++breaks;
        // What a box's break does: switch its body off and leave the scene; the bullet goes too.
        boxNode->getPhysicsBody()->setEnabled(false);
        boxNode->removeFromParent();
        bullet->removeFromParent();
        // Both were only owned by their parent: they must still be usable until the step ends.
        EXPECT_EQ(nullptr, boxNode->getParent());
        EXPECT_EQ(8, boxNode->getPhysicsBody()->getCategoryBitmask());
        return true;
    };
    frames(1);
    EXPECT_EQ(1, breaks);
    EXPECT_EQ(1, count(Code::Begin));
    // The removed pair hears its separate when the box leaves; the other bullet never touched it.
    EXPECT_EQ(1, count(Code::Separate));
    EXPECT_EQ(1u, layer->getChildrenCount());
    Node* survivor = layer->getChildren().at(0);
    EXPECT_TRUE(survivor == first || survivor == second);
    EXPECT_NE(nullptr, survivor->getPhysicsBody()->getWorld());
    frames(3);
    EXPECT_EQ(1, breaks);
    EXPECT_EQ(1u, world->getAllBodies().size());
    (void)box;
}

TEST_F(ContactTest, ReparentingInsideBeginKeepsTheContactWithoutSeparate)
{
    world->setGravity(Vec2(0.f, -1000.f));
    Node* brick = addBox(kBrick, Vec2(300.f, 100.f), Size(200.f, 40.f));
    Node* player = addBox(kPlayer, Vec2(300.f, 140.f), Size(40.f, 40.f));
    player->getPhysicsBody()->setGravityEnable(true);
    drainPool();
    onBegin = [&](PhysicsContact&) {
        // Riding: the player moves into the brick's space at the same place on the screen.
        const Vec2 scenePos = player->getParent()->convertToWorldSpace(player->getPosition());
        player->retain();
        player->removeFromParent();
        player->setPosition(brick->convertToNodeSpace(scenePos));
        brick->addChild(player);
        player->release();
        return true;
    };
    frames(2);
    ASSERT_EQ(1, count(Code::Begin));
    ASSERT_EQ(brick, player->getParent());
    frames(30);
    EXPECT_EQ(1, count(Code::Begin)) << "re-added body must not begin again";
    EXPECT_EQ(0, count(Code::Separate)) << "removed and re-added in one frame: still in the space";
    EXPECT_EQ(world, player->getPhysicsBody()->getWorld());
    // Resting on top of the brick, in the brick's own space.
    EXPECT_NEAR(40.f, player->getPositionY() - brick->getContentSize().height / 2.f, 1.5f);

    // Leaving for real still separates.
    player->getPhysicsBody()->setVelocity(Vec2(0.f, 800.f));
    frames(10);
    EXPECT_EQ(1, count(Code::Separate));
}

TEST_F(ContactTest, ABodyThatLeftDuringAStepHearsItsOtherNewContactsOnTheNextStep)
{
    // The player starts overlapping a brick and a trap; one begin takes the player out and puts it
    // back (a reparent) while the other pair starts in the same step. Whichever Chipmunk meets first,
    // each pair begins exactly once and none separates.
    constexpr BodyKind kTrap{"trap", 48, 1, 0, false};
    for (const int toggleOn : {4, 48}) {
        SCOPED_TRACE(toggleOn);
        layer->removeAllChildren();
        events.clear();
        Node* brick = addBox(kBrick, Vec2(100.f, 100.f));
        Node* trap = addBox(kTrap, Vec2(160.f, 100.f));
        Node* player = addBox(kPlayer, Vec2(130.f, 100.f));
        bool toggled = false;
        onBegin = [&](PhysicsContact& c) {
            if (!toggled && otherNode(c, 1)->getPhysicsBody()->getCategoryBitmask() == toggleOn) {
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
    }
}

TEST_F(ContactTest, RejectedAtBeginGetsNoPreSolveButStillSeparates)
{
    world->setGravity(Vec2(0.f, -1000.f));
    addBox(kBrick, Vec2(300.f, 100.f), Size(200.f, 20.f));
    Node* player = addBox(kPlayer, Vec2(300.f, 140.f), Size(40.f, 40.f));
    player->getPhysicsBody()->setGravityEnable(true);
    onBegin = [](PhysicsContact&) { return false; };
    frames(60);
    EXPECT_EQ(1, count(Code::Begin));
    EXPECT_EQ(0, count(Code::PreSolve));
    EXPECT_EQ(1, count(Code::Separate));
    EXPECT_LT(player->getPositionY(), 0.f) << "a rejected pair passes through";
}

TEST_F(ContactTest, SeparateFiresWhenABodyIsDisabledOrRemoved)
{
    // A pair that is reported but does not collide, so no push disturbs the positions checked below.
    constexpr BodyKind kWall{"death wall", 48, 1, 0, false};
    Node* wall = addBox(kWall, Vec2(100.f, 100.f));
    Node* player = addBox(kPlayer, Vec2(130.f, 100.f));
    frames(1);
    ASSERT_EQ(1, count(Code::Begin));
    player->getPhysicsBody()->setEnabled(false);
    EXPECT_EQ(1, count(Code::Separate));
    EXPECT_EQ(nullptr, player->getPhysicsBody()->getWorld());

    // Re-enabled where its node is now, with its old velocity.
    player->setPosition(Vec2(400.f, 400.f));
    player->getPhysicsBody()->setVelocity(Vec2(60.f, 0.f));
    player->getPhysicsBody()->setEnabled(true);
    EXPECT_EQ(Vec2(400.f, 400.f), player->getPhysicsBody()->getPosition());
    frames(1);
    EXPECT_NEAR(401.f, player->getPositionX(), 1e-3f);
    EXPECT_EQ(1, count(Code::Begin));

    // Back onto the wall, then the wall leaves the scene.
    player->setPosition(Vec2(130.f, 100.f));
    frames(1);
    ASSERT_EQ(2, count(Code::Begin));
    wall->removeFromParent();
    EXPECT_EQ(2, count(Code::Separate));
}

TEST_F(ContactTest, PreSolveRestitutionDecidesTheBounce)
{
    world->setGravity(Vec2(0.f, -1000.f));
    struct Case {
        bool zeroRestitution;
        bool bounces;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.zeroRestitution ? "restitution set to 0" : "material restitution 1");
        layer->removeAllChildren();
        events.clear();
        Node* brick = addBox(kBrick, Vec2(300.f, 100.f), Size(400.f, 20.f));
        brick->getPhysicsBody()->getFirstShape()->setRestitution(1.f);
        Node* ball = Node::create();
        ball->setContentSize(Size(20.f, 20.f));
        PhysicsBody* body = PhysicsBody::createCircle(10.f, PhysicsMaterial(1.f, 1.f, 0.f));
        body->setContactTestBitmask(-1);
        ball->setPhysicsBody(body);
        ball->setPosition(Vec2(300.f, 200.f));
        layer->addChild(ball);
        onPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve& solve) {
            if (c.zeroRestitution) solve.setRestitution(0.f);
            return true;
        };
        float maxUpSpeed = 0.f;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            maxUpSpeed = std::max(maxUpSpeed, body->getVelocity().y);
        }
        ASSERT_GT(count(Code::Begin), 0);
        if (c.bounces) {
            EXPECT_GT(maxUpSpeed, 300.f);
        } else {
            EXPECT_LT(maxUpSpeed, 20.f);
        }
    }
}

TEST_F(ContactTest, SpeedZeroStepsNothingAndReportsNothing)
{
    world->setGravity(Vec2(0.f, -1000.f));
    Node* player = addBox(kPlayer, Vec2(100.f, 300.f));
    player->getPhysicsBody()->setGravityEnable(true);
    addBox(kBrick, Vec2(100.f, 100.f));
    addBox(kBrick, Vec2(500.f, 100.f));
    Node* overlapping = addBox(kPlayer, Vec2(530.f, 100.f));
    world->setSpeed(0.f);
    frames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Vec2(100.f, 300.f), player->getPosition());
    EXPECT_EQ(Vec2(530.f, 100.f), overlapping->getPosition());
    world->setSpeed(1.f);
    frames(2);
    EXPECT_EQ(1, count(Code::Begin));
    EXPECT_LT(player->getPositionY(), 300.f);
}

TEST_F(ContactTest, ContactPointsAreInSceneCoordinates)
{
    layer->setPosition(Vec2(-1000.f, 50.f));
    world->setGravity(Vec2(0.f, -1000.f));
    addBox(kBrick, Vec2(1300.f, 100.f), Size(400.f, 20.f));
    Node* player = addBox(kPlayer, Vec2(1300.f, 140.f), Size(40.f, 40.f));
    player->getPhysicsBody()->setGravityEnable(true);
    Node* ball = Node::create();
    ball->setContentSize(Size(20.f, 20.f));
    PhysicsBody* body = PhysicsBody::createCircle(10.f, PhysicsMaterial(1.f, 0.f, 0.f));
    body->setContactTestBitmask(-1);
    ball->setPhysicsBody(body);
    ball->setPosition(Vec2(1400.f, 140.f));
    layer->addChild(ball);
    std::vector<PhysicsContactData> boxPoints;
    std::vector<PhysicsContactData> ballPoints;
    onBegin = [&](PhysicsContact& c) {
        const bool isBall = c.getNodeA() == ball || c.getNodeB() == ball;
        (isBall ? ballPoints : boxPoints).push_back(*c.getContactData());
        return true;
    };
    frames(30);
    ASSERT_EQ(1u, boxPoints.size());
    ASSERT_EQ(1u, ballPoints.size());
    // The brick's top is at y = 50 + 110 in the scene; the box spans x 280..320 there.
    const PhysicsContactData& box = boxPoints[0];
    ASSERT_EQ(2, box.count);
    for (const Vec2& p : box.points) {
        EXPECT_NEAR(160.f, p.y, 1.f);
        EXPECT_GE(p.x, 279.f);
        EXPECT_LE(p.x, 321.f);
    }
    EXPECT_GT(std::fabs(box.points[0].x - box.points[1].x), 30.f);
    // A circle touches at one point: pb repeats pa.
    const PhysicsContactData& circle = ballPoints[0];
    ASSERT_EQ(1, circle.count);
    EXPECT_EQ(circle.points[0], circle.points[1]);
    EXPECT_NEAR(400.f, circle.points[0].x, 1.f);
    EXPECT_NEAR(160.f, circle.points[0].y, 1.f);
}

TEST_F(ContactTest, BodiesAddedInsideACallbackJoinWhenTheStepEnds)
{
    addBox(kBrick, Vec2(100.f, 100.f));
    Node* player = addBox(kPlayer, Vec2(130.f, 100.f));
    Node* dropped = nullptr;
    onBegin = [&](PhysicsContact&) {
        if (dropped) return true;
        dropped = addBox(kBox, Vec2(100.f, 130.f));
        EXPECT_EQ(nullptr, dropped->getPhysicsBody()->getWorld());
        return true;
    };
    frames(1);
    ASSERT_NE(nullptr, dropped);
    EXPECT_EQ(world, dropped->getPhysicsBody()->getWorld());
    EXPECT_EQ(0, countFor(Code::Begin, dropped, player));
    frames(1);
    // The new box overlaps the player: that begin arrives on the next step.
    EXPECT_EQ(1, countFor(Code::Begin, dropped, player));
}

TEST_F(ContactTest, TypeChangesInsideACallbackWaitForTheStepToEnd)
{
    world->setGravity(Vec2(0.f, -1000.f));
    addBox(kBrick, Vec2(100.f, 100.f));
    Node* player = addBox(kPlayer, Vec2(130.f, 100.f));
    player->getPhysicsBody()->setGravityEnable(true);
    bool inCallback = false;
    onBegin = [&](PhysicsContact&) {
        // Chipmunk's debug build aborts on a body type change inside its step.
        player->getPhysicsBody()->setDynamic(false);
        inCallback = true;
        return true;
    };
    frames(1);
    ASSERT_TRUE(inCallback);
    EXPECT_FALSE(player->getPhysicsBody()->isDynamic());
    // Now it follows its node and nothing moves it.
    const Vec2 held = player->getPosition();
    frames(30);
    EXPECT_EQ(held, player->getPosition());
    player->setPosition(Vec2(400.f, 400.f));
    frames(1);
    EXPECT_EQ(Vec2(400.f, 400.f), player->getPhysicsBody()->getPosition());

    // And dynamic again: it falls with the mass of its shape.
    player->getPhysicsBody()->setDynamic(true);
    EXPECT_FLOAT_EQ(100.f * 40.f * 40.f, player->getPhysicsBody()->getMass());
    frames(10);
    EXPECT_LT(player->getPositionY(), 390.f);
}

TEST_F(ContactTest, ListenersHearContactsOnlyWhileTheirNodeRuns)
{
    Node* outside = Node::create();
    outside->retain();
    int heard = 0;
    auto* other = EventListenerPhysicsContact::create();
    other->onContactBegin = [&](PhysicsContact&) {
        ++heard;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(other, outside);
    addBox(kBrick, Vec2(100.f, 100.f));
    Node* player = addBox(kPlayer, Vec2(130.f, 100.f));
    frames(2);
    EXPECT_EQ(1, count(Code::Begin));
    EXPECT_EQ(0, heard);

    scene->addChild(outside);
    player->setPosition(Vec2(500.f, 500.f));
    frames(2);
    player->setPosition(Vec2(130.f, 100.f));
    frames(2);
    EXPECT_EQ(2, count(Code::Begin));
    EXPECT_EQ(1, heard);
    outside->release();
}

} // namespace
} // namespace physics_test
