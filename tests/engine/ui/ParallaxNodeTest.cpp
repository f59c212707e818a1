#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ParallaxNode.h"

namespace engine {
namespace {

struct ParallaxCase {
    const char* name;
    Vec2 worldPos;     // the parallax node's parent (the scrolling world layer)
    Vec2 parallaxPos;  // the parallax node in the world
    Vec2 ratio;
    Vec2 offset;
    Vec2 expectedScreen; // the child's position on screen (world space)
};

class ParallaxPlacement : public ::testing::TestWithParam<ParallaxCase> {
protected:
    void TearDown() override { AutoreleasePool::current()->clear(); }
};

TEST_P(ParallaxPlacement, PlacesChildForItsRatio)
{
    const ParallaxCase& c = GetParam();
    Node* world = Node::create();
    ParallaxNode* parallax = ParallaxNode::create();
    Node* child = Node::create();
    world->addChild(parallax);
    parallax->addChild(child, -1, c.ratio, c.offset);
    world->setPosition(c.worldPos);
    parallax->setPosition(c.parallaxPos);

    world->visit(nullptr, AffineTransform::identity(), 0);
    const Vec2 screen = child->convertToWorldSpace(Vec2::zero());
    EXPECT_NEAR(screen.x, c.expectedScreen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.expectedScreen.y, 1e-3f);
    EXPECT_EQ(child->getLocalZOrder(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParallaxPlacement,
    ::testing::Values(
        // Ratio 1 scrolls with the world; 0 stays where the offset puts it on screen.
        ParallaxCase{"RatioOneMovesWithWorld", {-500.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}, {100.f, 50.f}, {-400.f, 50.f}},
        ParallaxCase{"RatioZeroStaysOnScreen", {-500.f, -30.f}, {0.f, 0.f}, {0.f, 0.f}, {100.f, 50.f}, {100.f, 50.f}},
        // The backdrop strips: 1/20 of the world's scroll, x only.
        ParallaxCase{"StripAtOneTwentieth", {-2000.f, -40.f}, {0.f, 0.f}, {0.05f, 0.f}, {1300.f, 0.f}, {1200.f, 0.f}},
        // abs sums the parallax node's own position and its ancestors'.
        ParallaxCase{"OwnPositionCounts", {-300.f, 0.f}, {-100.f, 20.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-200.f, 10.f}},
        ParallaxCase{"AxesIndependent", {-400.f, -200.f}, {0.f, 0.f}, {0.25f, 2.f}, {10.f, 10.f},
                     {-90.f, -390.f}}),
    [](const ::testing::TestParamInfo<ParallaxCase>& p) { return std::string(p.param.name); });

TEST(ParallaxNodeTest, EntriesAreWritableAndFollowTheirChildren)
{
    Node* world = Node::create();
    ParallaxNode* parallax = ParallaxNode::create();
    world->addChild(parallax);
    Node* a = Node::create();
    Node* b = Node::create();
    a->setTag(7);
    parallax->addChild(a, 0, Vec2(0.05f, 0.f), Vec2(0.f, 0.f));
    parallax->addChild(b, 1, Vec2(0.05f, 0.f), Vec2(1300.f, 0.f));
    EXPECT_EQ(a->getTag(), 7);

    const Vector<ParallaxEntry*>& entries = parallax->getParallaxArray();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at(0)->getChild(), a);
    EXPECT_EQ(entries.at(1)->getChild(), b);
    EXPECT_EQ(parallax->getEntryForChild(b), entries.at(1));

    world->setPosition(-1000.f, 0.f);
    world->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_NEAR(b->convertToWorldSpace(Vec2::zero()).x, 1250.f, 1e-3f);

    // Wrapping a strip to the right, as an endless backdrop does: the next visit applies it.
    ParallaxEntry* entry = entries.at(1);
    entry->setOffset(entry->getOffset() + Vec2(3900.f, 0.f));
    world->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_NEAR(b->convertToWorldSpace(Vec2::zero()).x, 5150.f, 1e-3f);

    parallax->removeChild(a);
    ASSERT_EQ(parallax->getParallaxArray().size(), 1u);
    EXPECT_EQ(parallax->getParallaxArray().at(0)->getChild(), b);

    // A child taken out through another path loses its entry at the next placement.
    b->retain();
    b->removeFromParent();
    world->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_EQ(parallax->getParallaxArray().size(), 0u);
    b->release();
    AutoreleasePool::current()->clear();
}

} // namespace
} // namespace engine
