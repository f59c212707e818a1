// The play screen's contact rules on the real physics world with the real models: one-way lands, springs,
// brick walls, riding moving lands, hits, the death wall, items eaten, battle zones, and the contacts that
// must act once.

#include <cmath>

#include "PlayArena.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/data/UserDefault.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Label.h"
#include "frame/AppManager.h"
#include "gameplay/BoxModel.h"
#include "gameplay/BrickModel.h"
#include "gameplay/BulletModel.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/ItemModel.h"
#include "gameplay/LandModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/TrapModel.h"

using namespace engine;

namespace world_test {
namespace {

// Added to the top of the ground, this gives the height of his centre when he stands: 40 + 61.5 =
// 101.5 on the floor, 250 + 61.5 = 311.5 on a land whose top is 250.
constexpr float kSoldierHalfHeight = 61.5f;

/// Keeps a node alive past its removal, so a test can look at it afterwards.
class RefPtr {
public:
    // The node must not be null, as neither the constructor nor the destructor checks it.
    explicit RefPtr(Ref* ref) : mRef(ref) { mRef->retain(); }
    ~RefPtr() { mRef->release(); }
    // A copy would release the node a second time without having retained it, so copying is ruled
    // out.
    RefPtr(const RefPtr&) = delete;
    RefPtr& operator=(const RefPtr&) = delete;

private:
    Ref* mRef;
};

class ContactRulesTest : public ArenaTest {
protected:
    LandModel* addLand(const Size& size, int type, const Vec2& lowerLeft, int subType = 0)
    {
        LandModel* land = LandModel::create(size, type, subType);
        // Lands are placed by their lower-left corner, unlike bricks: a land 40 high at y 210 has
        // its top at 250. The world layer holds the land from addChild on, and the returned
        // pointer is a plain borrowed one.
        land->setPositionLand(lowerLeft);
        world()->addChild(land);
        return land;
    }
    BrickModel* addBrick(const Rect& r)
    {
        BrickModel* brick = BrickModel::create(r.size);
        // A brick is placed by its centre, so Rect(500, 40, 60, 300) goes to (530, 190). No scale
        // is applied here.
        brick->setPosition(Vec2(r.getMidX(), r.getMidY()));
        world()->addChild(brick);
        return brick;
    }
    /// The scene point of the soldier's centre.
    Vec2 onScreen() const { return soldier->getParent()->convertToWorldSpace(soldier->getPosition()); }
    // Looks at the direct children of the app node and compares the whole text; a label nested
    // deeper is not counted.
    int labelsWithText(const std::string& text) const
    {
        int n = 0;
        for (Node* child : app->getChildren()) {
            auto* label = dynamic_cast<Label*>(child);
            n += label && label->getString() == text ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ContactRulesTest, OneWayLandLetsTheSoldierUpThroughAndHoldsHimFromAbove)
{
    LandModel* land = addLand(Size(400, 40), 0, Vec2(200, 210)); // top 250
    addBrick(Rect(0, 0, 1200, 40));
    soldier = play->start(Vec2(400, 40 + kSoldierHalfHeight));
    frames(10);
    soldier->jump(false); // 1000 px/s up: through the land from below
    // The peak has to be collected frame by frame, because by the end of the loop he is back at
    // rest and his position no longer tells how high he went.
    float highest = 0.f;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        highest = std::max(highest, soldier->getPositionY());
    }
    // Taking off the half-height gives his feet. Feet above 250 mean the whole body passed through
    // the land, not just his head.
    EXPECT_GT(highest - kSoldierHalfHeight, 250.f) << "came up through the land";
    EXPECT_NEAR(250.f + kSoldierHalfHeight, soldier->getPositionY(), 2.f) << "stands on it";
    EXPECT_TRUE(land->isTurnOn());
    EXPECT_FALSE(soldier->isJumping());
    // Another second at rest, to show that the land goes on holding him and did not merely slow
    // his fall.
    frames(60);
    EXPECT_NEAR(250.f + kSoldierHalfHeight, soldier->getPositionY(), 2.f);

    // Jumping off: the land turns off once he is clear of it.
    soldier->jump(true);
    frames(20);
    EXPECT_FALSE(land->isTurnOn());
}

TEST_F(ContactRulesTest, WalkingAcrossTwoLandsSideBySideKeepsTheSoldierUp)
{
    // The lands cover x 100 to 400 and 400 to 700, both with their top at 250, so the seam lies at
    // x 400. He starts over the left one and has to cross it.
    LandModel* left = addLand(Size(300, 40), 0, Vec2(100, 210));
    LandModel* right = addLand(Size(300, 40), 0, Vec2(400, 210));
    soldier = play->start(Vec2(300, 400));
    frames(60);
    ASSERT_NEAR(250.f + kSoldierHalfHeight, soldier->getPositionY(), 2.f);
    EXPECT_TRUE(left->isTurnOn());
    play->hold(PlayScreen::kButtonRight, true);
    float lowest = soldier->getPositionY();
    // At 650 he is 250 px past the seam and still 50 px short of the right land's end, so the left
    // land has had time to turn off while the right one still carries him.
    while (soldier->getPositionX() < 650.f) {
        frames(1);
        // Sampled on each frame, since a short dip at the seam would be gone again by the end of
        // the walk. The check below allows 4 px under the standing height.
        lowest = std::min(lowest, soldier->getPositionY());
    }
    EXPECT_GT(lowest, 250.f + kSoldierHalfHeight - 4.f);
    EXPECT_TRUE(right->isTurnOn());
    EXPECT_FALSE(left->isTurnOn());
}

TEST_F(ContactRulesTest, SpringThrowsTheSoldierUpAndNeverHoldsHim)
{
    // Its centre is at x 360, right under the soldier's start, so he falls straight onto it.
    LandModel* spring = addLand(Size(120, 40), 4, Vec2(300, 100)); // centre y 120
    addBrick(Rect(0, 0, 1200, 40));
    soldier = play->start(Vec2(360, 300));
    float highest = 0.f;
    bool rose = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // The upward speed fades as soon as he is thrown, so it is looked for on each frame and
        // remembered.
        if (soldier->getPhysicsBody()->getVelocity().y > 900.f) rose = true;
        highest = std::max(highest, soldier->getPositionY());
    }
    EXPECT_TRUE(rose) << "the spring's high jump";
    EXPECT_FALSE(spring->isTurnOn());
    // He starts at 300 and no button is pressed, so a height above 400 can come only from the
    // throw.
    EXPECT_GT(highest, 400.f);
}

TEST_F(ContactRulesTest, BrickSideIsAWallUntilTheSoldierWalksAway)
{
    addBrick(Rect(0, 0, 1200, 40));
    addBrick(Rect(500, 40, 60, 300)); // a wall from x 500
    soldier = play->start(Vec2(420, 40 + kSoldierHalfHeight));
    frames(10);
    play->hold(PlayScreen::kButtonRight, true);
    frames(30);
    const float stopped = soldier->getPositionX();
    // A quarter of his picture's width to the right of his centre must not go past the wall's face
    // at 500; 1 px is allowed for overlap.
    EXPECT_LT(stopped + soldier->getContentSize().width / 4.f, 501.f);
    // Asks for a step directly to see it refused; the position check after ten more frames, with
    // the button still held, shows that he does not creep into the wall either.
    EXPECT_FALSE(soldier->setMove(1)) << "the wall on the right stops the walk";
    frames(10);
    EXPECT_NEAR(stopped, soldier->getPositionX(), 0.5f);
    play->hold(PlayScreen::kButtonRight, false);
    play->hold(PlayScreen::kButtonLeft, true);
    frames(10);
    play->hold(PlayScreen::kButtonLeft, false);
    EXPECT_LT(soldier->getPositionX(), stopped - 20.f);
    // The same call that was refused at the wall. It succeeds now that he has moved off, which
    // shows the block is lifted by leaving the wall and does not stick.
    EXPECT_TRUE(soldier->setMove(1)) << "separation cleared the wall";
}

TEST_F(ContactRulesTest, RidingAMovingLandAndBeingHitWhileRiding)
{
    actionGame path;
    path.typeAction = 2;
    path.speed = 1;
    path.beginPos = Vec2(6, 0); // 216 px right in 6 s
    LandModel* land = addLand(Size(), 5, Vec2(200, 200), 1);
    land->setAction(path);
    soldier = play->start(Vec2(land->getPositionX(), 420));
    int frame = 0;
    // Stops at the frame in which he mounts, or after 120 frames; in that case the assertion below
    // reports that he never did.
    while (soldier->getTag() != PlayScreen::kTagMainOnLand && frame < 120) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(PlayScreen::kTagMainOnLand, soldier->getTag());
    EXPECT_EQ(land, soldier->getParent());
    frames(5);
    // Compared in scene coordinates, because his own position is now relative to the land. The
    // land travels 216 px in 6 s, so 36 px in the 60 frames that follow: a soldier left behind
    // would miss the 0.5 px tolerance by far.
    const float offset = onScreen().x - land->convertToWorldSpace(Vec2(land->getContentSize().width / 2, 0)).x;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_EQ(land, soldier->getParent()) << i;
    }
    EXPECT_NEAR(offset, onScreen().x - land->convertToWorldSpace(Vec2(land->getContentSize().width / 2, 0)).x, 0.5f)
        << "carried with the land";
    EXPECT_GT(onScreen().y, land->convertToWorldSpace(Vec2(0, land->getContentSize().height)).y) << "on top of it";

    // A hit while riding: back into the world layer at the same place on the screen, then the hit.
    const Vec2 before = onScreen();
    const int lives = soldier->getHealth();
    TrapModel* laser = TrapModel::create(Size(40, 40), 1, actionGame(), 0.f);
    // While he rides, his position is in the land's coordinates. The scene point has to be
    // converted for the world layer, or the laser would appear somewhere else.
    laser->setPosition(world()->convertToNodeSpace(before));
    world()->addChild(laser);
    frames(1);
    EXPECT_EQ(PlayScreen::kTagMainInWorld, soldier->getTag());
    EXPECT_EQ(world(), soldier->getParent());
    EXPECT_EQ(lives - 1, soldier->getHealth());
    EXPECT_TRUE(soldier->isDead());
    // He has changed parent, so the two places are compared on the screen. The 8 px leave room for
    // the motion of that one frame.
    EXPECT_NEAR(before.x, onScreen().x, 8.f);
    EXPECT_FLOAT_EQ(1000.f, soldier->getPhysicsBody()->getVelocityLimit());
}

TEST_F(ContactRulesTest, RiderJumpsOffAMovingLandAndLandsBackOnIt)
{
    actionGame circle;
    circle.typeAction = 1;
    circle.beginPos = Vec2(-3, 0);
    LandModel* land = addLand(Size(), 5, Vec2(400, 200), 1);
    land->setAction(circle);
    soldier = play->start(Vec2(land->getPositionX(), 420));
    frames(60);
    ASSERT_EQ(land, soldier->getParent());
    // Taken in scene coordinates, since his parent changes from the land to the world layer during
    // the jump and raw positions could not be compared.
    const float y0 = onScreen().y;
    soldier->jump(true);
    frames(10);
    EXPECT_GT(onScreen().y, y0 + 50.f) << "the jump button works on a moving land";
    EXPECT_EQ(world(), soldier->getParent());
    EXPECT_FALSE(land->isTurnOn());
    // Falling back onto the land (which has moved on) mounts it again.
    for (int i = 0; i < 120 && soldier->getParent() != land; ++i) frames(1);
    // The loop above also ends after 120 frames without a landing, so this check is what tells the
    // two cases apart.
    EXPECT_EQ(land, soldier->getParent());
    EXPECT_FALSE(soldier->isJumping());
}

TEST_F(ContactRulesTest, DeathWallHurtsThroughAFreshShield)
{
    addBrick(Rect(0, 0, 1200, 40));
    soldier = play->start(Vec2(300, 40 + kSoldierHalfHeight));
    frames(5);
    soldier->reborn(0);
    frames(2);
    // Without a running shield the laser check below would prove nothing about it.
    ASSERT_GT(soldier->getShieldTime(), 0);
    // A laser does nothing through the shield...
    const int lives = soldier->getHealth();
    TrapModel* laser = TrapModel::create(Size(40, 40), 1, actionGame(), 0.f);
    // He stands in the world layer, the laser's parent too, so his position can be used as it is
    // and the two overlap at once.
    laser->setPosition(soldier->getPosition());
    world()->addChild(laser);
    frames(2);
    EXPECT_EQ(lives, soldier->getHealth());
    // Taken away first, so that the life lost below can come only from the death wall.
    laser->removeFromParent();
    // ...the death wall always hurts.
    soldier->setPosition(Vec2(300, -200));
    frames(2);
    // Compared with the count from before the laser, so this also confirms that both dangers
    // together cost exactly one life.
    EXPECT_EQ(lives - 1, soldier->getHealth());
    EXPECT_TRUE(soldier->isDead());
}

TEST_F(ContactRulesTest, CoinsAreSavedAtOnceAndShownByTheHud)
{
    addBrick(Rect(0, 0, 1200, 40));
    soldier = play->start(Vec2(300, 40 + kSoldierHalfHeight));
    frames(5);
    struct CoinCase {
        int kind;
        int total;
    };
    // The totals are running balances, so the order matters: from 0, kind 8 adds 3, kind 9 adds 10
    // to make 13, and another kind 8 makes 16.
    for (const CoinCase& c : {CoinCase{8, 3}, CoinCase{9, 13}, CoinCase{8, 16}}) {
        SCOPED_TRACE(c.kind);
        ItemModel* coin = ItemModel::create(c.kind);
        coin->setPosition(soldier->getPosition());
        world()->addChild(coin);
        // The coin leaves the world when eaten, yet its parent is read afterwards. The hold ends
        // with each pass of the loop.
        const RefPtr held(coin);
        AudioRecorder::clear();
        frames(2);
        EXPECT_EQ(nullptr, coin->getParent());
        EXPECT_EQ(c.total, AppManager::getInstance()->getCoin());
        EXPECT_EQ(std::to_string(c.total), play->getLbCoin()->getString());
        EXPECT_EQ(1, soundCount("sound/eatItem.mp3"));
        // Written through: a store opened afresh reads the new balance.
        UserDefault::purgeForTests();
        // The default of -1 tells a missing key from a stored balance.
        EXPECT_EQ(c.total, UserDefault::getInstance()->getIntegerForKey("key_save_coin", -1));
    }
    // The "+n" label rises in the world layer and goes.
    int plus3 = 0, plus10 = 0;
    for (Node* child : world()->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        plus3 += label && label->getString() == "+3" ? 1 : 0;
        plus10 += label && label->getString() == "+10" ? 1 : 0;
    }
    // Two coins of kind 8 and one of kind 9 were eaten. Six frames have run since the first, so
    // all three labels must still be up; a second later none may be.
    EXPECT_EQ(2, plus3);
    EXPECT_EQ(1, plus10);
    frames(60);
    for (Node* child : world()->getChildren()) EXPECT_EQ(nullptr, dynamic_cast<Label*>(child));
}

TEST_F(ContactRulesTest, BattleZoneKeepsItsHalfWidthUnlessAnItemGivesOne)
{
    addBrick(Rect(0, 0, 3000, 40));
    soldier = play->start(Vec2(300, 40 + kSoldierHalfHeight));
    frames(5);
    struct ZoneCase {
        int deltaX;
        int radius;
        int halfWidth;
    };
    // The order matters here too. The first zone gives no radius and gets 1500; the second sets
    // 900; the third gives none and keeps that 900. From an item at x 300 the centres are 700, 200
    // and 300.
    for (const ZoneCase& c : {ZoneCase{400, 0, 1500}, ZoneCase{-100, 900, 900}, ZoneCase{0, 0, 900}}) {
        ItemModel* zone = ItemModel::create(-2);
        zone->setDeltaX(c.deltaX);
        zone->setRadius(c.radius);
        zone->setPosition(soldier->getPosition());
        world()->addChild(zone);
        const RefPtr held(zone);
        // Read before the step, so that the expected centre rests on where the item lay when it
        // was touched. The sum is cut to a whole number, as the centre is compared as one.
        const float x = zone->getPositionX();
        AudioRecorder::clear();
        frames(1);
        EXPECT_TRUE(play->getStop().isActive);
        EXPECT_EQ(static_cast<int>(x + static_cast<float>(c.deltaX)), play->getStop().centerX);
        EXPECT_EQ(c.halfWidth, play->getStop().halfWidth);
        EXPECT_EQ(nullptr, zone->getParent());
        EXPECT_TRUE(sounds().empty()) << "triggers are eaten silently";
    }
    EXPECT_GE(labelsWithText("-TRELMAVOR-"), 1);
}

TEST_F(ContactRulesTest, BattleZoneEndsWithGoWhenNothingInsideIsLeft)
{
    addBrick(Rect(0, 0, 4000, 40));
    soldier = play->start(Vec2(300, 40 + kSoldierHalfHeight));
    // An enemy inside the zone (its start within the half-width) holds it; one outside does not.
    EnemyModel* inside = play->addEnemy(EnemyModel::createEnemy(3, 0, actionGame()), Vec2(900, 40));
    play->addEnemy(EnemyModel::createEnemy(3, 0, actionGame()), Vec2(3500, 40));
    frames(5);
    ItemModel* zone = ItemModel::create(-2);
    // Measured from the item at x 300, a half-width of 1000 reaches to 1300: the enemy at 900 is
    // within it, the one at 3500 is not.
    zone->setRadius(1000);
    zone->setPosition(soldier->getPosition());
    world()->addChild(zone);
    // Half a second with the inner enemy alive shows that the zone does not end by itself.
    // Checking for no "Go!" here makes the single one below belong to the kill.
    frames(30);
    EXPECT_TRUE(play->getStop().isActive);
    EXPECT_EQ(0, labelsWithText("Go!"));
    // Damage equal to its whole health brings it down in one hit. The outer enemy is left alive,
    // and the zone must end all the same.
    inside->beShoot(inside->getHealth());
    frames(2);
    EXPECT_FALSE(play->getStop().isActive);
    EXPECT_EQ(1, labelsWithText("Go!"));
}

TEST_F(ContactRulesTest, BattleZoneHoldsTheWalkAtBothEdgesUntilItEnds)
{
    addBrick(Rect(0, 0, 3000, 40));
    soldier = play->start(Vec2(900, 40 + kSoldierHalfHeight));
    // What holds the zone: a walker inside it, down and waiting to come back (in 5 s), so it touches nobody.
    EnemyModel* waiting = play->addEnemy(EnemyModel::createEnemy(0, 2, actionGame()), Vec2(1000, 40));
    frames(5);
    waiting->beShoot(waiting->getHealth());
    // Edges at 1201 and 795 lie on the soldier's 7 px steps from 900, so the walk reaches each edge exactly:
    // a step from the edge itself is refused, one from short of it allowed.
    ItemModel* zone = ItemModel::create(-2);
    // 900 + 98 = 998 is the centre, and 998 + 203 = 1201 and 998 - 203 = 795 are the edges. From
    // 900 that is 301 px or 43 steps of 7 to the right, and 105 px or 15 steps to the left.
    zone->setDeltaX(98);
    zone->setRadius(203);
    zone->setPosition(soldier->getPosition());
    world()->addChild(zone);
    frames(1);
    ASSERT_TRUE(play->getStop().isActive);
    ASSERT_EQ(998, play->getStop().centerX);
    const float right = 1201.f;
    const float left = 795.f;

    play->hold(PlayScreen::kButtonRight, true);
    frames(90);
    const float heldRight = soldier->getPositionX();
    EXPECT_GE(heldRight, right);
    // Less than one step past the edge: the step that reaches 1201 is allowed, the next one is
    // refused.
    EXPECT_LT(heldRight, right + 7.f);
    frames(10);
    // The button is still held during these ten frames, so standing still means that the steps are
    // refused.
    EXPECT_FLOAT_EQ(heldRight, soldier->getPositionX()) << "no step right past centre + half-width";
    play->hold(PlayScreen::kButtonRight, false);
    play->hold(PlayScreen::kButtonLeft, true);
    // The way back from 1201 to 795 is 406 px, or 58 steps of 7.
    frames(90);
    const float heldLeft = soldier->getPositionX();
    EXPECT_LE(heldLeft, left);
    EXPECT_GT(heldLeft, left - 7.f);
    frames(10);
    EXPECT_FLOAT_EQ(heldLeft, soldier->getPositionX()) << "no step left past centre - half-width";
    play->hold(PlayScreen::kButtonLeft, false);
    ASSERT_TRUE(play->getStop().isActive) << "the waiting walker still holds the zone";

    // Streamed out, the walker holds nothing: the zone ends and the same walk goes on past the edge.
    play->removeEnemiesByIdx(0);
    frames(1);
    EXPECT_FALSE(play->getStop().isActive);
    play->hold(PlayScreen::kButtonRight, true);
    frames(80);
    // From 795 it takes 66 steps of 7 to get past 1251, well beyond the 1201 where the same walk
    // was held before.
    EXPECT_GT(soldier->getPositionX(), right + 50.f);
}

TEST_F(ContactRulesTest, TwoBulletsOnOneBoxBreakItOnce)
{
    addBrick(Rect(0, 0, 1200, 40));
    soldier = play->start(Vec2(100, 40 + kSoldierHalfHeight));
    BoxModel* box = BoxModel::create();
    box->setPosition(Vec2(600, 40 + box->getContentSize().height / 2));
    world()->addChild(box);
    const RefPtr heldBox(box);
    frames(10);
    // Both records are emptied just before the shots, so that what happened while the box settled
    // is not counted.
    AudioRecorder::clear();
    seen.clear();
    // Both overlap the box from their first step on.
    BulletModel* first = BulletModel::create(true, 0, 1, 0.f);
    BulletModel* second = BulletModel::create(true, 0, 1, 180.f);
    // 10 px to either side of the centre is well inside the box, whose narrower picture is 80 px
    // wide.
    first->setPosition(box->getPosition() + Vec2(-10, 0));
    second->setPosition(box->getPosition() + Vec2(10, 0));
    world()->addChild(first);
    world()->addChild(second);
    // One of the two is removed during the step, and which one is not known beforehand, so both
    // are held until their parents have been read.
    first->retain();
    second->retain();
    frames(1);
    EXPECT_EQ(nullptr, box->getParent());
    EXPECT_EQ(1, soundCount("sound/break_box.mp3"));
    // The box left in the step of the first hit: the engine reports nothing more about it in that step.
    EXPECT_EQ(1, begins(box, first) + begins(box, second));
    // The two conditions must differ: exactly one bullet has lost its parent, whichever it was.
    EXPECT_NE(first->getParent() == nullptr, second->getParent() == nullptr) << "one bullet spent, one flies on";
    int coins = 0;
    for (Node* child : world()->getChildren()) coins += dynamic_cast<ItemModel*>(child) ? 1 : 0;
    // One break gives one to four coins. Two breaks could also give as few as two, so it is the
    // single sound above that proves the box broke once.
    EXPECT_GE(coins, 1);
    EXPECT_LE(coins, 4);
    first->release();
    second->release();
}

TEST_F(ContactRulesTest, AVolleyOnTheCarrierDropsOnce)
{
    soldier = play->start(Vec2(100, 400));
    ItemModel* carrier = ItemModel::create(0);
    carrier->setPosition(Vec2(600, 450));
    world()->addChild(carrier);
    const RefPtr held(carrier);
    frames(2);
    AudioRecorder::clear();
    for (int i = 0; i < 3; ++i) {
        BulletModel* bullet = BulletModel::create(true, 0, 1, 0.f);
        // The offsets are -10, 0 and 10 px, so all three bullets lie on the carrier in the same
        // step.
        bullet->setPosition(carrier->getPosition() + Vec2(-10.f + 10.f * static_cast<float>(i), 0.f));
        world()->addChild(bullet);
    }
    frames(1);
    EXPECT_EQ(nullptr, carrier->getParent());
    EXPECT_EQ(1, soundCount("sound/initItem.wav"));
    int drops = 0;
    // The carrier is an item as well, but it has left the world by now, so each item found here is
    // a drop.
    for (Node* child : world()->getChildren()) {
        auto* item = dynamic_cast<ItemModel*>(child);
        if (!item) continue;
        ++drops;
        EXPECT_GE(item->getType(), 2) << "never F";
        EXPECT_LE(item->getType(), 6) << "all lives left: a weapon";
    }
    EXPECT_EQ(1, drops);
}

TEST_F(ContactRulesTest, RemovedNodesRunNoMoreActions)
{
    soldier = play->start(Vec2(100, 400));
    actionGame path;
    path.typeAction = 2;
    path.beginPos = Vec2(4, 0);
    LandModel* land = addLand(Size(), 5, Vec2(600, 300), 2);
    land->setAction(path);
    ItemModel* trigger = ItemModel::create(-1);
    trigger->setPosition(Vec2(1400, 300));
    world()->addChild(trigger);
    // Called directly, without the soldier touching the trigger; the carrier it sends is then
    // found in the world as the item of type 0.
    trigger->deliver();
    ItemModel* carrier = nullptr;
    for (Node* child : world()->getChildren()) {
        auto* item = dynamic_cast<ItemModel*>(child);
        if (item && item->getType() == 0) carrier = item;
    }
    ASSERT_NE(nullptr, carrier);
    // Both are held before the removal, since their positions and actions are read after the world
    // has let go of them.
    land->retain();
    carrier->retain();
    // Lets both get under way, so that they are removed in the middle of their movement.
    frames(30);
    land->removeFromParent();
    carrier->removeFromParent();
    const Vec2 landAt = land->getPosition();
    const Vec2 carrierAt = carrier->getPosition();
    frames(30);
    EXPECT_EQ(landAt, land->getPosition());
    EXPECT_EQ(carrierAt, carrier->getPosition());
    // Standing still could also mean a paused action; a count of zero shows that the actions are
    // really gone.
    EXPECT_EQ(0u, land->getNumberOfRunningActions());
    EXPECT_EQ(0u, carrier->getNumberOfRunningActions());
    land->release();
    carrier->release();
}

} // namespace
} // namespace world_test
