// Items on the game's physics world: kinds, their pictures and bodies, coins launched and at rest, eating
// sounds, battle zone values, and the supply carrier's flight and drops.

#include <algorithm>
#include <cmath>
#include <set>

#include "WorldTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "gameplay/BoxModel.h"
#include "gameplay/BrickModel.h"
#include "gameplay/ItemModel.h"
#include "gameplay/LandModel.h"

using namespace engine;

namespace world_test {
namespace {

// Puts real items into the test layer, steps the world and reads back the nodes, their bodies, the
// sounds recorded and the log. Items go in through addItem and are found again by itemsOf, which
// looks at the layer's direct children, so an item dropped or launched by another one can be
// picked up there. Where the outcome depends on chance, Random is seeded just before the items are
// made, which makes a failing seed repeatable. Where sounds are counted, the recorder is cleared
// after the item exists and before the act under test. Loops remove their items at the end of a
// round so the next round starts without them.
class ItemTest : public WorldTest {
protected:
    // Gives null for a kind that ItemModel::create refuses, so a caller trying doubtful kinds must
    // check before use. The place is set before the item joins its parent, and a null parent means
    // the layer.
    ItemModel* addItem(int kind, const Vec2& at, Node* parent = nullptr)
    {
        ItemModel* item = ItemModel::create(kind);
        if (!item) return nullptr;
        item->setPosition(at);
        (parent ? parent : layer)->addChild(item);
        return item;
    }
    // Matches on the exact kind and skips children that are not items. The pointers are not
    // retained: a caller that steps the world past an item's removal has to hold it itself.
    std::vector<ItemModel*> itemsOf(int kind) const
    {
        std::vector<ItemModel*> out;
        for (Node* child : layer->getChildren()) {
            auto* item = dynamic_cast<ItemModel*>(child);
            if (item && item->getType() == kind) out.push_back(item);
        }
        return out;
    }
};

TEST_F(ItemTest, KindsHaveTheirPictureSizesAndBodies)
{
    struct KindCase {
        int kind;
        Size picture;
    };
    // The size listed serves twice below: as the node's content size and as the size of the
    // simulated body.
    const KindCase cases[] = {{-4, Size(100, 900)}, {-3, Size(10, 900)}, {-2, Size(100, 800)}, {-1, Size(100, 800)},
                              {0, Size(92, 108)},   {1, Size(60, 60)},   {6, Size(60, 60)},    {7, Size(60, 60)},
                              {8, Size(50, 50)},    {9, Size(50, 50)}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ItemModel* item = addItem(c.kind, Vec2(500, 400));
        ASSERT_NE(nullptr, item);
        frames(1);
        EXPECT_EQ(c.kind, item->getType());
        EXPECT_EQ(c.picture, item->getContentSize());
        PhysicsBody* body = item->getPhysicsBody();
        EXPECT_EQ(16, body->getCategoryBitmask());
        EXPECT_FALSE(body->isRotationEnabled());
        EXPECT_FLOAT_EQ(1.f, body->getMass());
        EXPECT_FLOAT_EQ(1.f, body->getFirstShape()->getFriction());
        EXPECT_NEAR(c.picture.width, worldBounds(body).size.width, 0.01f);
        EXPECT_NEAR(c.picture.height, worldBounds(body).size.height, 0.01f);
        // The sign of the kind decides: those below 0 are static, 0 and above are moved by the
        // simulation.
        EXPECT_EQ(c.kind >= 0, body->isDynamic());
        // The carrier flies by its own step, so gravity is off, and a collision mask of 0 lets it
        // pass through whatever it meets while contacts with category 64 are still reported.
        if (c.kind == 0) {
            EXPECT_FALSE(body->isGravityEnabled());
            EXPECT_EQ(64, body->getContactTestBitmask());
            EXPECT_EQ(0, body->getCollisionBitmask());
        } else {
            // 14 is 2 + 4 + 8. Bit 2 is the category of a land's main body, whose own collision
            // mask (184) contains the items' 16, so the two agree to collide.
            EXPECT_EQ(1, body->getContactTestBitmask());
            EXPECT_EQ(14, body->getCollisionBitmask());
        }
        if (c.kind >= 0) {
            EXPECT_FLOAT_EQ(500.f, body->getVelocityLimit());
        }
        // The next case is placed on the same spot; a body left there would overlap it and could
        // push it.
        item->removeFromParent();
    }
    LogCapture log;
    // 10 and -5 lie just outside the two ends of the accepted range, -4 to 9.
    EXPECT_EQ(nullptr, ItemModel::create(10));
    EXPECT_EQ(nullptr, ItemModel::create(-5));
    EXPECT_TRUE(log.contains("kind 10"));
}

TEST_F(ItemTest, EachKindShowsItsOwnPicture)
{
    // Many of these pictures share a size (the pick-ups are all 60 x 60), so only the texture tells them apart:
    // the item's texture is the one the cache holds under the kind's asset name. Animated kinds keep their
    // picture while the animation runs.
    struct PictureCase {
        int kind;
        const char* asset;
        Rect cut; // empty: the whole picture
        bool animated;
    };
    const PictureCase cases[] = {
        {-4, "common/bgedt_tran.png", Rect(0, 0, 100, 900), false},
        {-3, "common/bgedt_tran.png", Rect(0, 0, 10, 900), false},
        {-2, "common/bgedt_tran.png", Rect(0, 0, 100, 800), false},
        {-1, "common/bgedt_tran.png", Rect(0, 0, 100, 800), false},
        {0, "Gameplay/pet_item.png", Rect(0, 0, 92, 108), true},
        {1, "Gameplay/item_weaponF.png", Rect(), false},
        {2, "Gameplay/item_weaponL.png", Rect(), false},
        {3, "Gameplay/item_weaponM.png", Rect(), false},
        {4, "Gameplay/item_weaponA.png", Rect(), false},
        {5, "Gameplay/item_weaponR.png", Rect(), false},
        {6, "Gameplay/item_weaponB.png", Rect(), false},
        {7, "Gameplay/item_heart.png", Rect(), false},
        {8, "Gameplay/silver_coin.png", Rect(0, 0, 50, 50), true},
        {9, "Gameplay/gold_coin.png", Rect(0, 0, 50, 50), true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ItemModel* item = addItem(c.kind, Vec2(500, 400));
        ASSERT_NE(nullptr, item);
        // Looked up after the item was created, because creating it is what brings the picture
        // into the cache.
        Texture2D* picture = TextureCache::getInstance()->getTextureForKey(c.asset);
        ASSERT_NE(nullptr, picture) << c.asset << " was never loaded";
        EXPECT_EQ(picture, item->getTexture()) << c.asset;
        // An animated kind changes its cell with time, so its cut is not compared, only its
        // texture.
        if (!c.animated) {
            const Rect whole(0, 0, static_cast<float>(picture->getPixelsWide()),
                             static_cast<float>(picture->getPixelsHigh()));
            // An empty cut has width 0, which selects the whole picture: the heart is compared
            // with its full pixel size, the kind 0 picture would be with its 92 x 108 cell.
            EXPECT_EQ(c.cut.size.width > 0 ? c.cut : whole, item->getTextureRect());
        }
        frames(15);
        EXPECT_EQ(picture, item->getTexture()) << c.asset << " after 0.25 s";
        item->removeFromParent();
    }
}

TEST_F(ItemTest, CoinsPopUpWithinTheirLaunchRanges)
{
    std::set<int> sides;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Random::seed(seed);
        // Odd seeds make silver coins, even ones gold. The coin is not added to the layer:
        // create() already sets the launch speed, and no step can change it before it is read.
        ItemModel* coin = ItemModel::create(seed % 2 ? 8 : 9);
        const Vec2 v = coin->getPhysicsBody()->getVelocity();
        const float speed = v.length();
        // Measured from the positive x axis, so 90 is straight up and the range is 45 degrees to
        // either side. At the top speed of 200 the sideways part is at most about 141.
        const float degrees = std::atan2(v.y, v.x) * 180.f / static_cast<float>(M_PI);
        EXPECT_GE(speed, 50.f - 0.01f);
        EXPECT_LE(speed, 200.f + 0.01f);
        EXPECT_GE(degrees, 45.f - 0.01f);
        EXPECT_LE(degrees, 135.f + 0.01f);
        // Less than 1 px/s sideways counts as straight up; at a speed of 50 that is within about
        // 1.1 degrees of vertical.
        sides.insert(v.x > 1.f ? 1 : (v.x < -1.f ? -1 : 0));
    }
    // Comparing the whole set demands launches to the left, to the right and nearly straight up
    // among the 300 seeds.
    EXPECT_EQ((std::set<int>{-1, 0, 1}), sides);
    // Pick-ups that are not coins do not move by themselves.
    EXPECT_EQ(Vec2(), ItemModel::create(3)->getPhysicsBody()->getVelocity());
}

TEST_F(ItemTest, CoinsComeToRestOnTheFirstSolidBelow)
{
    // A land above a brick floor, and a box standing on the floor elsewhere. Lands and bricks have no
    // friction: a coin that kept its launch's sideways speed on them would slide off out of reach.
    LandModel* land = LandModel::create(Size(1000, 20), 0, 0);
    // The brick floor runs on beneath this land, so a coin that fell through would rest near 65
    // instead of 346 and fail the height check.
    land->setPositionLand(Vec2(100, 300)); // top 320
    layer->addChild(land);
    BrickModel* floor = BrickModel::create(Size(6000, 40));
    floor->setPosition(Vec2(1000, 20)); // top 40
    layer->addChild(floor);
    BoxModel* box = BoxModel::create();
    box->setPosition(Vec2(3000, 40 + box->getContentSize().height / 2));
    layer->addChild(box);
    // The box settles first, since its top is measured next and fixes both the third coin's start
    // and its resting height.
    frames(30);
    const float boxTop = box->getPositionY() + box->getContentSize().height / 2;

    // One coin's record over a run. landedAt stays -1 until the first landing and is then kept, so
    // a later bounce does not restart the count; farthest is the largest sideways distance from
    // landedX within the 120 updates that follow.
    struct Watch {
        ItemModel* coin;
        float restY;
        const char* on;
        float launchSpeedX = 0.f;
        float airSpeedX = 0.f;
        bool limited = false; // reached the velocity limit, which scales the sideways speed down too
        long landedAt = -1;
        float landedX = 0.f;
        float farthest = 0.f;
    };
    // Seeds that launch to either side, slow and fast.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 21u, 64u, 99u, 250u}) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        // A resting centre is the surface's top plus half the 50 px coin. The land adds 1 more
        // because its body is 2 px taller than the land, 1 px on each edge: 320 + 25 + 1 = 346.
        // The list is evaluated in order, so the coins draw from the seeded generator in the same
        // sequence each run.
        Watch watches[] = {{addItem(8, Vec2(600, 400)), 320.f + 25.f + 1.f, "land"},
                           {addItem(9, Vec2(1800, 300)), 40.f + 25.f, "brick floor"},
                           {addItem(8, Vec2(3000, boxTop + 60)), boxTop + 25.f, "box"}};
        // The box is narrower than a launch's reach: only its upward part is kept.
        PhysicsBody* onBox = watches[2].coin->getPhysicsBody();
        onBox->setVelocity(Vec2(0, onBox->getVelocity().y));
        const float width = watches[0].coin->getContentSize().width;
        for (Watch& w : watches) {
            // Read before the first step, and after the box coin lost its sideways part, so that
            // coin is expected to keep 0.
            w.launchSpeedX = w.coin->getPhysicsBody()->getVelocity().x;
        }
        // 90 updates to come down and 120 more to watch for sliding.
        for (long frame = 0; frame < 90 + 120; ++frame) {
            frames(1);
            for (Watch& w : watches) {
                const float y = w.coin->getPositionY();
                // Until it first comes within a few pixels of its resting height, the coin is in the air.
                const Vec2 v = w.coin->getPhysicsBody()->getVelocity();
                // The margin of 3 px keeps out updates in which the touch may already have taken
                // the sideways speed away.
                if (w.landedAt < 0 && y > w.restY + 3.f) w.airSpeedX = v.x;
                if (v.length() > 499.f) w.limited = true;
                if (w.landedAt < 0 && std::fabs(y - w.restY) < 1.5f) {
                    w.landedAt = frame;
                    w.landedX = w.coin->getPositionX();
                }
                if (w.landedAt >= 0 && frame - w.landedAt <= 120)
                    w.farthest = std::max(w.farthest, std::fabs(w.coin->getPositionX() - w.landedX));
            }
        }
        for (const Watch& w : watches) {
            SCOPED_TRACE(w.on);
            // Has to come before the drift check: a coin that did not land still has farthest at 0
            // and would pass it.
            ASSERT_GE(w.landedAt, 0) << "never came down on the " << w.on;
            ASSERT_LE(w.landedAt, 90) << "lands within one and a half seconds";
            // In the air the launch's sideways speed is kept: the coin comes down where its pop carries it.
            if (!w.limited) {
                EXPECT_NEAR(w.launchSpeedX, w.airSpeedX, 0.5f);
            }
            EXPECT_NEAR(w.restY, w.coin->getPositionY(), 1.5f) << "held by the first solid below";
            // The allowance is one coin width, 50 px.
            EXPECT_LT(w.farthest, width) << "stays where it came down";
            EXPECT_LT(w.coin->getPhysicsBody()->getVelocity().length(), 1.f) << "at rest";
        }
        for (const Watch& w : watches) w.coin->removeFromParent();
    }
}

TEST_F(ItemTest, EatingPlaysTheSoundOfPickUpsOnly)
{
    for (int kind : {-4, -3, -2, -1, 1, 5, 7, 8, 9}) {
        SCOPED_TRACE(kind);
        ItemModel* item = addItem(kind, Vec2(500, 500));
        // Cleared after the item is made, so only what beEat() plays is counted.
        AudioRecorder::clear();
        item->beEat();
        EXPECT_EQ(nullptr, item->getParent());
        EXPECT_FALSE(item->getPhysicsBody()->isEnabled());
        EXPECT_EQ(0u, item->getNumberOfRunningActions());
        EXPECT_EQ(kind > 0 ? 1 : 0, soundCount("sound/eatItem.mp3"));
        // The total is compared as well, so a second, different sound would fail too.
        EXPECT_EQ(kind > 0 ? 1u : 0u, sounds().size());
    }
}

TEST_F(ItemTest, BattleZoneSettersIgnoreZero)
{
    ItemModel* zone = ItemModel::create(-2);
    EXPECT_EQ(0, zone->getDeltaX());
    EXPECT_EQ(0, zone->getRadius());
    zone->setRadius(900);
    zone->setDeltaX(-300);
    zone->setRadius(0);
    zone->setDeltaX(0);
    // The zeros left the earlier values standing, while the negative shift was taken like any
    // other.
    EXPECT_EQ(900, zone->getRadius());
    EXPECT_EQ(-300, zone->getDeltaX());
}

TEST_F(ItemTest, CarrierCrossesTheWorldAndLeavesAfter5000Pixels)
{
    ItemModel* trigger = addItem(-1, Vec2(2000, 400));
    // With the trigger at (2000, 400) the carrier starts at (1200, 450), 800 px to its left and 50
    // above.
    trigger->deliver();
    std::vector<ItemModel*> carriers = itemsOf(0);
    ASSERT_EQ(1u, carriers.size());
    ItemModel* carrier = carriers[0];
    // The flight ends with the carrier leaving the layer, which drops the layer's reference. This
    // one keeps it readable for the last checks and is paired with the release at the end.
    carrier->retain();
    EXPECT_EQ(Vec2(1200, 450), carrier->getPosition());
    frames(90);
    // 6 pixels an update, bobbing 200 pixels around height 450.
    EXPECT_NEAR(1200.f + 6.f * 90.f, carrier->getPositionX(), 0.01f);
    // The bob advances 1 degree an update: after 90 it is at its peak, 450 + 200 = 650, and after
    // 180 back at 450.
    EXPECT_NEAR(450.f + 200.f * std::sin(90.f * static_cast<float>(M_PI) / 180.f), carrier->getPositionY(), 0.01f);
    frames(90);
    EXPECT_NEAR(450.f, carrier->getPositionY(), 0.01f);
    // Brings the flight to 833 updates, 6 x 833 = 4998 px, still short of the limit. Update 834
    // makes 5004 and passes it.
    frames(833 - 180);
    EXPECT_EQ(layer, carrier->getParent());
    EXPECT_NEAR(1200.f + 6.f * 833.f, carrier->getPositionX(), 0.01f);
    frames(3);
    EXPECT_EQ(nullptr, carrier->getParent()) << "gone once the base point is more than 5000 past the start";
    EXPECT_FALSE(carrier->getPhysicsBody()->isEnabled());
    EXPECT_EQ(0u, carrier->getNumberOfRunningActions());
    carrier->release();
}

TEST_F(ItemTest, CarrierDropsNeverWeaponFAndALifeOnlyWhenOneIsMissing)
{
    std::set<int> full, missing;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        for (int choice : {0, -1}) {
            // Seeded again for each choice, so both see the same random sequence.
            Random::seed(seed);
            ItemModel* carrier = addItem(0, Vec2(700, 450));
            AudioRecorder::clear();
            carrier->fall(choice);
            carrier->fall(choice); // a second hit on a fallen carrier drops nothing
            std::vector<ItemModel*> drops;
            for (Node* child : layer->getChildren()) {
                if (auto* item = dynamic_cast<ItemModel*>(child)) drops.push_back(item);
            }
            // One item in the whole layer proves two things: the carrier is gone and the second
            // fall() added nothing.
            ASSERT_EQ(1u, drops.size());
            EXPECT_EQ(nullptr, carrier->getParent());
            EXPECT_EQ(Vec2(700, 450), drops[0]->getPosition());
            // The carrier itself flies without gravity; what it drops has to fall.
            EXPECT_TRUE(drops[0]->getPhysicsBody()->isGravityEnabled());
            (choice == 0 ? full : missing).insert(drops[0]->getType());
            // Two sounds in total, together with one of each below, leave no room for a third.
            EXPECT_EQ((std::vector<std::string>{"sound/initItem.wav", "sound/eatItem.mp3"}).size(), sounds().size());
            EXPECT_EQ(1, soundCount("sound/initItem.wav"));
            EXPECT_EQ(1, soundCount("sound/eatItem.mp3"));
            drops[0]->removeFromParent();
        }
    }
    // Equality needs each kind to turn up at least once in the 120 seeds, so cutting the seeds
    // down can fail this without a change in the game. Kind 1 is missing from both sets, and 7,
    // the heart, appears only for choice -1.
    EXPECT_EQ((std::set<int>{2, 3, 4, 5, 6}), full);
    EXPECT_EQ((std::set<int>{2, 3, 4, 5, 6, 7}), missing);
}

} // namespace
} // namespace world_test
