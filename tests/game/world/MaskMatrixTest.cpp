// The masks of every gameplay body these models make, against the numbers their Parts give, and each pair of
// real bodies overlapped on the real physics world: a contact is reported exactly when the Parts' category
// and contact-test values meet both ways, and the bodies push apart exactly when category and collision
// values meet both ways. The expectations come from the table below, never from the code under test.

#include <functional>

#include "WorldTestEnv.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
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

/// A real body in the layer: the node added to the layer and the body under test.
struct Placed {
    Node* root = nullptr;
    PhysicsBody* body = nullptr;
};

struct BodyRow {
    const char* name;
    // As the Parts give them (2.106 to 2.111).
    int category;
    int contactTest;
    int collision;
    bool dynamic;
    std::function<Placed(Node* layer, const Vec2& at)> make;
};

Placed place(Node* layer, Node* node, const Vec2& at, PhysicsBody* body = nullptr)
{
    node->setPosition(at);
    layer->addChild(node);
    return {node, body ? body : node->getPhysicsBody()};
}

/// Holds a model still: its own flight, launch or walk would carry it out of the overlap.
Placed still(Placed p)
{
    p.root->stopAllActions();
    if (p.body && p.body->isDynamic()) p.body->setVelocity(Vec2());
    return p;
}

Placed bullet(Node* layer, const Vec2& at, bool isMain, int type)
{
    return still(place(layer, BulletModel::create(isMain, type, 1, 0.f), at));
}

Placed trapPart(Node* layer, const Vec2& at, bool beam)
{
    TrapModel* trap = TrapModel::create(Size(), 2, actionGame(), 0.f);
    Node* keep = trap->getPartSprite();
    Node* drop = nullptr;
    for (Node* child : trap->getChildren()) {
        if (child != keep) drop = child;
    }
    if (!beam) std::swap(keep, drop);
    // Only the part under test simulates.
    drop->getPhysicsBody()->setEnabled(false);
    trap->setPosition(at - keep->getPosition());
    layer->addChild(trap);
    return {trap, keep->getPhysicsBody()};
}

const std::vector<BodyRow>& rows()
{
    static const std::vector<BodyRow> table = {
        {"soldier", 1, -1, -1, true, [](Node* l, const Vec2& at) { return place(l, MainModel::create(), at); }},
        {"land", 2, 1, 184, false,
         [](Node* l, const Vec2& at) { return place(l, LandModel::create(Size(200, 40), 0, 0), at); }},
        {"spring", 2, 1, 184, false,
         [](Node* l, const Vec2& at) { return place(l, LandModel::create(Size(200, 160), 4, 0), at); }},
        {"moving land", 2, 1, 184, false,
         [](Node* l, const Vec2& at) { return place(l, LandModel::create(Size(), 5, 1), at); }},
        {"standing body", 17, 1, 1, false,
         [](Node* l, const Vec2& at) {
             LandModel* land = LandModel::create(Size(200, 40), 0, 0);
             land->turnOn();
             land->getPhysicsBody()->setEnabled(false); // the main body has its own row
             return place(l, land, at, land->getChildByTag(LandModel::TAG_STAND_BODY)->getPhysicsBody());
         }},
        {"turn marker", 130, 32, 0, false,
         [](Node* l, const Vec2& at) { return place(l, LandModel::create(Size(60, 200), 9, 0), at); }},
        {"brick", 4, 225, -1, false,
         [](Node* l, const Vec2& at) { return place(l, BrickModel::create(Size(200, 60)), at); }},
        {"box", 8, 225, -1, true, [](Node* l, const Vec2& at) { return place(l, BoxModel::create(), at); }},
        {"pick-up", 16, 1, 14, true, [](Node* l, const Vec2& at) { return still(place(l, ItemModel::create(3), at)); }},
        {"coin", 16, 1, 14, true, [](Node* l, const Vec2& at) { return still(place(l, ItemModel::create(9), at)); }},
        {"trigger", 16, 1, 14, false, [](Node* l, const Vec2& at) { return place(l, ItemModel::create(-2), at); }},
        {"carrier", 16, 64, 0, true, [](Node* l, const Vec2& at) { return place(l, ItemModel::create(0), at); }},
        {"laser", 48, 1, 0, false,
         [](Node* l, const Vec2& at) { return place(l, TrapModel::create(Size(60, 200), 1, actionGame(), 0.f), at); }},
        {"laser2 beam", 48, 1, 0, false, [](Node* l, const Vec2& at) { return trapPart(l, at, true); }},
        {"laser2 emitter", 4, 1, -1, false, [](Node* l, const Vec2& at) { return trapPart(l, at, false); }},
        {"saw", 48, 1, 0, false,
         [](Node* l, const Vec2& at) { return place(l, TrapModel::create(Size(), 3, actionGame(), 0.f), at); }},
        {"bridge", 48, 1, 49, false,
         [](Node* l, const Vec2& at) { return place(l, TrapModel::create(Size(), 4, actionGame(), 0.f), at); }},
        {"player bullet", 64, 60, 0, true, [](Node* l, const Vec2& at) { return bullet(l, at, true, 0); }},
        {"player bullet R", 64, 60, 0, true, [](Node* l, const Vec2& at) { return bullet(l, at, true, 4); }},
        {"enemy shot", 128, 13, 0, true, [](Node* l, const Vec2& at) { return bullet(l, at, false, 0); }},
        {"grenade", 128, 13, 2, true, [](Node* l, const Vec2& at) { return bullet(l, at, false, -1); }},
        {"boss bullet 13", 128, 13, 2, true, [](Node* l, const Vec2& at) { return bullet(l, at, false, 13); }},
        {"enemy", 32, 207, 6, true,
         [](Node* l, const Vec2& at) {
             EnemyModel* enemy = EnemyModel::createEnemy(0, 0, actionGame());
             Placed p = place(l, enemy, at);
             enemy->stopAllActions(); // no blinking in: the body takes part at once
             p.body->setEnabled(true);
             return p;
         }},
    };
    return table;
}

bool contactByParts(const BodyRow& a, const BodyRow& b)
{
    return (a.category & b.contactTest) != 0 && (b.category & a.contactTest) != 0;
}

bool collideByParts(const BodyRow& a, const BodyRow& b)
{
    return (a.category & b.collision) != 0 && (b.category & a.collision) != 0;
}

const BodyRow& row(const char* name)
{
    for (const BodyRow& r : rows()) {
        if (std::string(r.name) == name) return r;
    }
    throw std::runtime_error(name);
}

class MaskMatrixTest : public WorldTest {};

TEST_F(MaskMatrixTest, TheTableSaysWhatTheRulesOfPlayNeed)
{
    // The soldier passes through a land's main body but hears it, and stands on its standing body.
    EXPECT_TRUE(contactByParts(row("soldier"), row("land")));
    EXPECT_FALSE(collideByParts(row("soldier"), row("land")));
    EXPECT_TRUE(collideByParts(row("soldier"), row("standing body")));
    EXPECT_FALSE(collideByParts(row("pick-up"), row("standing body")));
    // Player bullets fly through lands, markers and traps unheard; they report bricks, boxes, items, enemies.
    for (const char* other : {"land", "moving land", "turn marker", "laser", "saw", "bridge", "laser2 beam"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(contactByParts(row("player bullet"), row(other)));
        EXPECT_FALSE(collideByParts(row("player bullet"), row(other)));
    }
    for (const char* other : {"brick", "box", "carrier", "enemy"}) EXPECT_TRUE(contactByParts(row("player bullet"), row(other)));
    // Grenades and boss bullet 13 roll on lands.
    EXPECT_TRUE(collideByParts(row("grenade"), row("land")));
    EXPECT_TRUE(collideByParts(row("boss bullet 13"), row("land")));
    EXPECT_FALSE(collideByParts(row("enemy shot"), row("land")));
    // Items rest on lands, bricks and boxes without a report.
    for (const char* other : {"land", "brick", "box"}) {
        EXPECT_TRUE(collideByParts(row("coin"), row(other)));
        EXPECT_FALSE(contactByParts(row("coin"), row(other)));
    }
    // Only player bullets touch the carrier.
    for (const BodyRow& other : rows()) {
        const bool bullet = other.category == 64;
        EXPECT_EQ(bullet, contactByParts(row("carrier"), other)) << other.name;
        EXPECT_FALSE(collideByParts(row("carrier"), other)) << other.name;
    }
    // Enemies turn at markers; the soldier never hears a marker.
    EXPECT_TRUE(contactByParts(row("enemy"), row("turn marker")));
    EXPECT_FALSE(contactByParts(row("soldier"), row("turn marker")));
}

TEST_F(MaskMatrixTest, RealBodiesCarryTheMasksOfTheirParts)
{
    for (const BodyRow& r : rows()) {
        SCOPED_TRACE(r.name);
        const Placed p = r.make(layer, Vec2(600, 360));
        ASSERT_NE(nullptr, p.body);
        EXPECT_EQ(r.category, p.body->getCategoryBitmask());
        EXPECT_EQ(r.contactTest, p.body->getContactTestBitmask());
        EXPECT_EQ(r.collision, p.body->getCollisionBitmask());
        EXPECT_EQ(r.dynamic, p.body->isDynamic());
        p.root->removeFromParent();
    }
}

TEST_F(MaskMatrixTest, EveryPairTouchesOnTheRealWorldAsTheTableSays)
{
    world->setGravity(Vec2(0, 0));
    const std::vector<BodyRow>& table = rows();
    int checked = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        for (size_t j = i; j < table.size(); ++j) {
            const BodyRow& a = table[i];
            const BodyRow& b = table[j];
            if (!a.dynamic && !b.dynamic) continue; // two bodies that never move never meet
            SCOPED_TRACE(std::string(a.name) + " / " + b.name);
            seen.clear();
            const Placed pa = a.make(layer, Vec2(600, 360));
            const Placed pb = b.make(layer, Vec2(600, 366));
            frames(1);
            ASSERT_NE(nullptr, pa.body->getWorld());
            ASSERT_NE(nullptr, pb.body->getWorld());
            const Vec2 before = pb.body->getPosition() - pa.body->getPosition();
            frames(8);
            const Vec2 after = pb.body->getPosition() - pa.body->getPosition();
            const bool reported = begins(pa.body->getNode(), pb.body->getNode()) > 0;
            const bool pushed = after.distance(before) > 1.f;
            EXPECT_EQ(contactByParts(a, b), reported);
            EXPECT_EQ(collideByParts(a, b), pushed);
            pa.root->removeFromParent();
            pb.root->removeFromParent();
            frames(1);
            ++checked;
        }
    }
    EXPECT_EQ(198, checked) << "pairs with a moving body among the table's 23 rows";
}

} // namespace
} // namespace world_test
