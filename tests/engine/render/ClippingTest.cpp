/*
 * Renders clipped content and reads single pixels back to see where it shows. ClippingNode tests
 * use a drawn circle, a rectangle or a half-transparent sprite as the stencil, while ScissorNode
 * goes through the renderer's scissor calls instead. Samples are chosen where the content would
 * draw if it were not clipped, so black there proves the clip; a few lie beyond the content as a
 * control. Two tests also draw a sibling afterwards to check that the clip state is undone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GLSceneFixture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

/// Clips its children to a design rectangle through the renderer's scissor group.
class ScissorNode : public Node {
public:
    // Returns an autoreleased node, so the caller must add it to a parent to keep it.
    static ScissorNode* create(const Rect& rect)
    {
        auto* node = new ScissorNode();
        node->init();
        node->_clip = rect;
        node->autorelease();
        return node;
    }
    // Push and pop must stay paired around the whole subtree visit; without the pop, siblings
    // drawn later would be clipped too. The rectangle is passed on untransformed, so moving this
    // node does not move its clip.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override
    {
        renderer->pushScissor(_clip);
        Node::visit(renderer, parentTransform, parentFlags);
        renderer->popScissor();
    }

private:
    Rect _clip;
};

// Makes an opaque circle from 64 segments, close enough to round for samples 5 px either side of
// the radius.
DrawNode* circle(const Vec2& centre, float radius)
{
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidCircle(centre, radius, 0.f, 64, Color4F(1, 1, 1, 1));
    return stencil;
}

using ClippingTest = GLSceneTest;

TEST_F(ClippingTest, CircleStencilClipsSprite)
{
    ClippingNode* clip = ClippingNode::create(circle(Vec2(600, 360), 50));
    ASSERT_NE(clip, nullptr);
    Sprite* square = Sprite::createWithTexture(solidTexture(200, 200, kGreen));
    square->setPosition(Vec2(600, 360));
    clip->addChild(square);
    scene_->addChild(clip);
    frame();
    EXPECT_TRUE(near(pixel(600, 360), kGreen));
    // 45 px from the centre, within the radius of 50.
    EXPECT_TRUE(near(pixel(645, 360), kGreen));
    EXPECT_TRUE(near(pixel(600, 315), kGreen));
    // Inside the square, outside the circle: corners and the ring beyond the radius.
    EXPECT_TRUE(near(pixel(640, 400), kBlack)); // 56.6 from the centre
    // 90 px off on both axes: inside the square, which reaches 100 px each way, but about 127 px
    // from the centre.
    EXPECT_TRUE(near(pixel(510, 270), kBlack));
    EXPECT_TRUE(near(pixel(655, 360), kBlack));
    // The stencil itself never reaches the screen.
    EXPECT_FALSE(near(pixel(600, 360), kWhite, 10));
}

TEST_F(ClippingTest, InvertedShowsOnlyOutsideTheStencil)
{
    ClippingNode* clip = ClippingNode::create(circle(Vec2(600, 360), 50));
    clip->setInverted(true);
    Sprite* square = Sprite::createWithTexture(solidTexture(200, 200, kGreen));
    square->setPosition(Vec2(600, 360));
    clip->addChild(square);
    scene_->addChild(clip);
    frame();
    EXPECT_TRUE(near(pixel(600, 360), kBlack));
    EXPECT_TRUE(near(pixel(640, 400), kGreen));
    EXPECT_TRUE(near(pixel(510, 270), kGreen));
    EXPECT_TRUE(near(pixel(720, 360), kBlack)); // outside the square anyway
}

TEST_F(ClippingTest, StencilFollowsTheClippingNodeTransform)
{
    // Stencil drawn around its own origin; moving the clipping node moves the hole with the content.
    ClippingNode* clip = ClippingNode::create(circle(Vec2(0, 0), 40));
    // The sprite keeps its local origin too, so stencil and content both end up centred on (300,
    // 200). With radius 40, a sample 35 px up is red and one 45 px up is black.
    clip->setPosition(Vec2(300, 200));
    Sprite* square = Sprite::createWithTexture(solidTexture(200, 200, kRed));
    clip->addChild(square);
    scene_->addChild(clip);
    frame();
    EXPECT_TRUE(near(pixel(300, 200), kRed));
    EXPECT_TRUE(near(pixel(300, 235), kRed));
    EXPECT_TRUE(near(pixel(300, 245), kBlack));
    EXPECT_TRUE(near(pixel(600, 360), kBlack));
}

struct ThresholdCase {
    const char* name;
    float threshold;
    bool leftHalfVisible; // the stencil sprite's left half is transparent
};

// Lets GoogleTest print the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

// A threshold of 1 accepts whatever the stencil draws, transparent pixels included. Below 1 a
// pixel must have alpha above the threshold, so at 0 an alpha of 0 still fails.
const ThresholdCase kThresholdCases[] = {
    {"AllDrawnPixelsCount", 1.f, true},
    {"AlphaTestDropsTransparentHalf", 0.5f, false},
    {"ZeroThresholdStillDropsFullyTransparent", 0.f, false},
};

class ClippingThresholdTest : public GLSceneTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClippingThresholdTest, AlphaThresholdShapesTheMask)
{
    const ThresholdCase& c = GetParam();
    // Centred on x = 600, the mask is transparent over 550 to 600 and opaque over 600 to 650. The
    // samples at 570 and 630 fall one in each half.
    Texture2D* mask = makeTexture(100, 100, [](int x, int) { return x < 50 ? Color4B(0, 0, 0, 0) : kWhite; });
    Sprite* stencil = Sprite::createWithTexture(mask);
    stencil->setPosition(Vec2(600, 360));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(c.threshold);
    Sprite* content = Sprite::createWithTexture(solidTexture(300, 300, kBlue));
    content->setPosition(Vec2(600, 360));
    clip->addChild(content);
    scene_->addChild(clip);
    frame();
    EXPECT_TRUE(near(pixel(630, 360), kBlue)) << c.name;
    EXPECT_TRUE(near(pixel(570, 360), c.leftHalfVisible ? kBlue : kBlack)) << c.name;
    // 80 px above the centre is outside the mask, which reaches 50 px, but inside the content,
    // which reaches 150 px. Even a threshold of 1 must not let content out of the stencil sprite's
    // own area.
    EXPECT_TRUE(near(pixel(600, 440), kBlack)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ClippingThresholdTest, ::testing::ValuesIn(kThresholdCases),
                         [](const ::testing::TestParamInfo<ThresholdCase>& p) { return p.param.name; });

TEST_F(ClippingTest, NestedClipsIntersect)
{
    // Outer: rectangle x 500..600; inner: circle of radius 60 at (600, 360). Only the left half of the
    // circle may show.
    DrawNode* rect = DrawNode::create();
    rect->drawSolidRect(Vec2(500, 200), Vec2(600, 500), Color4F(1, 1, 1, 1));
    ClippingNode* outer = ClippingNode::create(rect);
    ClippingNode* inner = ClippingNode::create(circle(Vec2(600, 360), 60));
    Sprite* content = Sprite::createWithTexture(solidTexture(400, 400, kGreen));
    content->setPosition(Vec2(600, 360));
    inner->addChild(content);
    // The inner clip is visited within the outer one, so its circle has to narrow the existing
    // mask and not replace it.
    outer->addChild(inner);
    scene_->addChild(outer);
    // A sibling drawn after the clips must be unclipped again.
    Sprite* after = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    after->setPosition(Vec2(900, 360));
    scene_->addChild(after);
    frame();
    // 30 px left of the circle's centre and within the rectangle's 500 to 600, so it passes both
    // clips.
    EXPECT_TRUE(near(pixel(570, 360), kGreen));
    EXPECT_TRUE(near(pixel(630, 360), kBlack)); // in the circle, right of the rectangle
    EXPECT_TRUE(near(pixel(510, 250), kBlack)); // in the rectangle, outside the circle
    EXPECT_TRUE(near(pixel(900, 360), kRed));
}

TEST_F(ClippingTest, WithoutStencilChildrenDrawUnclipped)
{
    ClippingNode* clip = ClippingNode::create();
    Sprite* content = Sprite::createWithTexture(solidTexture(100, 100, kGreen));
    content->setPosition(Vec2(600, 360));
    clip->addChild(content);
    scene_->addChild(clip);
    frame();
    // 40 px off on both axes, inside the 100 px sprite. The circle stencil test expects black at
    // this same spot.
    EXPECT_TRUE(near(pixel(640, 400), kGreen));
}

TEST_F(ClippingTest, ScissorGroupClipsToDesignRect)
{
    ScissorNode* scissor = ScissorNode::create(Rect(100, 100, 200, 100));
    // Spans x -100 to 500 and y -50 to 350, overfilling the clip of x 100 to 300 and y 100 to 200
    // on all sides.
    Sprite* content = Sprite::createWithTexture(solidTexture(600, 400, kBlue));
    content->setPosition(Vec2(200, 150));
    scissor->addChild(content);
    scene_->addChild(scissor);
    Sprite* after = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    // Placed outside the scissor rectangle on purpose: if the scissor were still active, this
    // sprite would vanish.
    after->setPosition(Vec2(400, 300));
    scene_->addChild(after);
    frame();
    EXPECT_TRUE(near(pixel(105, 105), kBlue));
    EXPECT_TRUE(near(pixel(295, 195), kBlue));
    EXPECT_TRUE(near(pixel(95, 150), kBlack));
    EXPECT_TRUE(near(pixel(200, 205), kBlack));
    EXPECT_TRUE(near(pixel(400, 300), kRed));
}

} // namespace
