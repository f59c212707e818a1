/*
 * Draws vector shapes through DrawNode, renders a frame and samples pixels against a black
 * background. A table of shapes, each with points that must be coloured and points that must stay
 * black, drives one parameterised test. Separate tests cover exact border and fill colours,
 * blending, clearing, transforms and geometry too large for one draw call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GLSceneFixture.h"
#include "engine/scene/DrawNode.h"

using namespace engine;
using namespace rendertest;

namespace {

struct Point {
    int x, y;
};

struct ShapeCase {
    const char* name;
    std::function<void(DrawNode*)> draw;
    // These points need only differ from black, so a case may mix colours; exact colours are
    // checked in the tests further down.
    std::vector<Point> coloured;
    // Mostly a few pixels outside an edge or in a hollow middle, so a shape drawn too large or
    // filled by mistake is caught.
    std::vector<Point> empty;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const Color4F kShape(1, 0, 0, 1);

const ShapeCase kShapeCases[] = {
    {"SolidRect", [](DrawNode* d) { d->drawSolidRect(Vec2(100, 100), Vec2(200, 150), kShape); },
     {{102, 102}, {198, 148}, {150, 125}}, {{97, 125}, {203, 125}, {150, 153}}},
    {"OutlinedRectIsHollow",
     [](DrawNode* d) {
         // The coloured samples lie right on the edges; those at x = 106 and x = 95 are 6 px
         // inside and 5 px outside the left edge, clear of a 4 px line.
         d->setLineWidth(4);
         d->drawRect(Vec2(100, 100), Vec2(200, 150), kShape);
     },
     {{100, 125}, {200, 125}, {150, 100}, {150, 150}}, {{150, 125}, {106, 125}, {95, 125}}},
    {"Dot", [](DrawNode* d) { d->drawDot(Vec2(300, 300), 20, kShape); }, {{300, 300}, {317, 300}, {300, 283}},
     {{316, 316}, {323, 300}}},
    {"SolidCircle", [](DrawNode* d) { d->drawSolidCircle(Vec2(300, 300), 30, 0, 48, kShape); },
     {{300, 300}, {327, 300}}, {{324, 324}, {333, 300}}},
    {"CircleOutlineIsHollow",
     [](DrawNode* d) {
         // Sampled on the radius at 330, then at the centre, halfway out at 315 and 10 px beyond
         // at 340, which must all be empty.
         d->setLineWidth(4);
         d->drawCircle(Vec2(300, 300), 30, 0, 48, false, kShape);
     },
     {{330, 300}, {300, 270}}, {{300, 300}, {315, 300}, {340, 300}}},
    {"SegmentWithRoundEnds", [](DrawNode* d) { d->drawSegment(Vec2(100, 400), Vec2(300, 400), 10, kShape); },
     {{200, 400}, {200, 408}, {92, 400}, {308, 400}}, {{200, 413}, {86, 400}, {314, 400}}},
    {"ConvexPolygonWithBorder",
     [](DrawNode* d) {
         // At y = 250 the triangle has narrowed to x 575 to 625, so the empty samples at 500 and
         // 700 lie within its bounding box but well outside its sides.
         const Vec2 tri[3] = {Vec2(500, 100), Vec2(700, 100), Vec2(600, 300)};
         d->drawPolygon(tri, 3, Color4F(0, 0, 1, 1), 6, Color4F(0, 1, 0, 1));
     },
     {{600, 150}}, {{500, 250}, {700, 250}}},
};

class DrawNodeShapeTest : public GLSceneTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DrawNodeShapeTest, CoversItsShapeOnly)
{
    const ShapeCase& c = GetParam();
    DrawNode* node = DrawNode::create();
    c.draw(node);
    scene_->addChild(node);
    frame();
    for (const Point& p : c.coloured)
        EXPECT_FALSE(near(pixel(p.x, p.y), kBlack, 20)) << c.name << " expected colour at " << p.x << "," << p.y;
    for (const Point& p : c.empty) EXPECT_TRUE(near(pixel(p.x, p.y), kBlack)) << c.name << " at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Table, DrawNodeShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

using DrawNodeTest = GLSceneTest;

TEST_F(DrawNodeTest, PolygonBorderAndFillColours)
{
    DrawNode* node = DrawNode::create();
    const Vec2 square[4] = {Vec2(100, 100), Vec2(300, 100), Vec2(300, 300), Vec2(100, 300)};
    node->drawPolygon(square, 4, Color4F(0, 0, 1, 1), 10, Color4F(0, 1, 0, 1));
    scene_->addChild(node);
    frame();
    EXPECT_TRUE(near(pixel(200, 200), kBlue));
    // This sample and the next are 1 px inside the square's edge, so the border has to cover the
    // fill there.
    EXPECT_TRUE(near(pixel(200, 101), kGreen));
    EXPECT_TRUE(near(pixel(299, 200), kGreen));
    EXPECT_TRUE(near(pixel(200, 310), kBlack));
}

TEST_F(DrawNodeTest, TranslucentColourAndNodeOpacityBlend)
{
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(100, 100), Vec2(200, 200), Color4F(1, 1, 1, 0.5f));
    node->drawSolidRect(Vec2(300, 100), Vec2(400, 200), Color4F(1, 0, 0, 1));
    // Set after the shapes were added, yet it must still affect them when the frame is drawn.
    node->setOpacity(128);
    scene_->addChild(node);
    frame();
    // Shape alpha and node opacity multiply: 0.5 x 128/255 is about 0.25, and white at that
    // strength over black gives 64. The opaque red below keeps the full 128.
    EXPECT_TRUE(near(pixel(150, 150), Color4B(64, 64, 64, 255)));
    EXPECT_TRUE(near(pixel(350, 150), Color4B(128, 0, 0, 255)));
}

TEST_F(DrawNodeTest, ClearRemovesShapesAndTransformApplies)
{
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 10), kShape);
    node->setPosition(Vec2(500, 500));
    // The 10 px square becomes 30 px and covers 500 to 530 on both axes, so 528 is inside and 533
    // is outside.
    node->setScale(3.f);
    scene_->addChild(node);
    frame();
    EXPECT_TRUE(near(pixel(528, 528), kRed));
    EXPECT_TRUE(near(pixel(533, 515), kBlack));
    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
    frame();
    EXPECT_TRUE(near(pixel(515, 515), kBlack));
    // Nothing else in the scene draws, so a cleared node must not issue even an empty draw call.
    EXPECT_EQ(renderer()->getDrawCallCount(), 0u);
}

TEST_F(DrawNodeTest, ManyShapesSpillIntoMoreChunksAndStillDraw)
{
    // 9,000 solid circles of 12 vertices exceed one 16-bit chunk.
    DrawNode* node = DrawNode::create();
    // Lays out 90 rows of 100. Steps of 10 and 7 px exceed the 4 px diameter, so no circle hides
    // another; i = 8999 lands at 99 x 10 + 50 = 1040 and 89 x 7 + 20 = 643.
    for (int i = 0; i < 9000; ++i)
        node->drawSolidCircle(Vec2(static_cast<float>(i % 100) * 10 + 50, static_cast<float>(i / 100) * 7 + 20), 2, 0,
                              12, kShape);
    scene_->addChild(node);
    frame();
    // A 12-sided polygon splits into 12 - 2 = 10 triangles.
    EXPECT_EQ(node->getTriangleCount(), 9000u * 10u);
    // 9,000 x 12 = 108,000 vertices, while 16-bit indices address at most 65,536, so one draw call
    // cannot hold them.
    EXPECT_GE(renderer()->getDrawCallCount(), 2u);
    EXPECT_TRUE(near(pixel(50, 20), kRed));
    EXPECT_TRUE(near(pixel(1040, 643), kRed)); // the last circle
}

} // namespace
