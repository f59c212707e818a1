// Boxes and bricks on the game's physics world: bodies, a box standing on a brick, breaking into coins.

#include <set>

#include "WorldTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "gameplay/BoxModel.h"
#include "gameplay/BrickModel.h"
#include "gameplay/ItemModel.h"

using namespace engine;

namespace world_test {
namespace {

class BoxBrickTest : public WorldTest {
protected:
    BrickModel* addBrick(const Size& size, const Vec2& lowerLeft)
    {
        BrickModel* brick = BrickModel::create(size);
        // A brick is placed by its centre: lower-left (100, 0) with size 300 x 60 gives (250, 30),
        // which is then multiplied by the brick's own scale.
        brick->setPosition(Vec2((lowerLeft.x + size.width / 2) * brick->getScaleX(),
                                (lowerLeft.y + size.height / 2) * brick->getScaleY()));
        layer->addChild(brick);
        return brick;
    }
    // The pointers are copied out, so a caller may remove items from the layer while walking the
    // result.
    std::vector<ItemModel*> items() const
    {
        std::vector<ItemModel*> out;
        for (Node* child : layer->getChildren()) {
            if (auto* item = dynamic_cast<ItemModel*>(child)) out.push_back(item);
        }
        return out;
    }
};

TEST_F(BoxBrickTest, BrickIsAStaticSolidOfTheRecordSize)
{
    BrickModel* brick = addBrick(Size(300, 60), Vec2(100, 0));
    frames(1);
    PhysicsBody* body = brick->getPhysicsBody();
    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(4, body->getCategoryBitmask());
    // 225 is 128 + 64 + 32 + 1. It holds neither the brick's own bit 4 nor the box's bit 8, so the
    // two collide (-1 has all bits set) without asking for a contact report.
    EXPECT_EQ(225, body->getContactTestBitmask());
    EXPECT_EQ(-1, body->getCollisionBitmask());
    EXPECT_FLOAT_EQ(0.f, body->getFirstShape()->getRestitution());
    EXPECT_EQ(Rect(100, 0, 300, 60), worldBounds(body));

    // Both expected numbers come from one factor: 1125 / 1200 = 0.9375, and 300 * 0.9375 = 281.25.
    // The width has to be set before the brick is created.
    setDesignWidth(1125.f);
    BrickModel* narrow = BrickModel::create(Size(300, 60));
    EXPECT_NEAR(281.25f, narrow->getContentSize().width, 0.001f);
    EXPECT_FLOAT_EQ(0.9375f, narrow->getScaleX());
}

TEST_F(BoxBrickTest, BoxFallsAndStandsOnABrick)
{
    addBrick(Size(600, 40), Vec2(0, 0));
    std::set<float> widths;
    // Twelve draws, so that both widths turn up: with an even pick, one of them would be missing
    // in 2 of 4096 runs.
    for (int i = 0; i < 12; ++i) {
        BoxModel* box = BoxModel::create();
        widths.insert(box->getContentSize().width);
        PhysicsBody* body = box->getPhysicsBody();
        EXPECT_TRUE(body->isDynamic());
        EXPECT_FALSE(body->isRotationEnabled());
        EXPECT_EQ(8, body->getCategoryBitmask());
        EXPECT_EQ(225, body->getContactTestBitmask());
        EXPECT_EQ(-1, body->getCollisionBitmask());
        EXPECT_FLOAT_EQ(1.f, body->getFirstShape()->getFriction());
    }
    EXPECT_EQ((std::set<float>{80.f, 120.f}), widths) << "both pictures, by the random pick";

    BoxModel* box = BoxModel::create();
    box->setPosition(Vec2(300, 300));
    layer->addChild(box);
    frames(90);
    // The brick's top is at 40, so the box comes to rest with its centre half its height above
    // that; 1.5 px are left for the solver.
    EXPECT_NEAR(40.f + box->getContentSize().height / 2.f, box->getPositionY(), 1.5f);
    EXPECT_NEAR(300.f, box->getPositionX(), 0.01f);
}

TEST_F(BoxBrickTest, BreakingGivesOneToFourCoinsAndRemovesTheBox)
{
    std::set<int> counts;
    int coins = 0, gold = 0;
    // Fixed seeds repeat the same draws on each run, and 200 boxes are enough for all four counts
    // to appear.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::seed(seed);
        BoxModel* box = BoxModel::create();
        box->setPosition(Vec2(400, 300));
        layer->addChild(box);
        AudioRecorder::clear();
        box->beBreak();
        EXPECT_EQ(nullptr, box->getParent());
        EXPECT_FALSE(box->getPhysicsBody()->isEnabled());
        box->beBreak(); // a box that has gone breaks no more
        const std::vector<ItemModel*> made = items();
        counts.insert(static_cast<int>(made.size()));
        ASSERT_GE(made.size(), 1u);
        ASSERT_LE(made.size(), 4u);
        EXPECT_EQ(1, soundCount("sound/break_box.mp3"));
        for (ItemModel* coin : made) {
            ASSERT_TRUE(coin->getType() == 8 || coin->getType() == 9);
            EXPECT_EQ(Vec2(400, 300), coin->getPosition());
            gold += coin->getType() == 9 ? 1 : 0;
            ++coins;
            // Without this the next seed's items() would count these coins too.
            coin->removeFromParent();
        }
    }
    EXPECT_EQ((std::set<int>{1, 2, 3, 4}), counts);
    // Gold with chance 1 in 4: about 125 of 500 coins.
    EXPECT_GT(gold, coins / 8);
    // For 500 coins the two bounds are 62 and 187, about half and one and a half times the
    // expected 125.
    EXPECT_LT(gold, coins * 3 / 8);
}

} // namespace
} // namespace world_test
