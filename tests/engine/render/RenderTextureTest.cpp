#include <gtest/gtest.h>

#include "GLSceneFixture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

using RenderTextureTest = GLSceneTest;

/// Draws `sprite` into `rt` after clearing it to transparent black.
void drawInto(RenderTexture* rt, Node* node)
{
    rt->beginWithClear(0, 0, 0, 0);
    node->visit(Director::getInstance()->getRenderer(), AffineTransform::identity(), 0);
    rt->end();
}

TEST_F(RenderTextureTest, SecondClearedDrawingReplacesTheFirst)
{
    RenderTexture* rt = RenderTexture::create(100, 100);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(Vec2(600, 360)); // the sprite is centred on the node: covers 550..650 x 310..410
    scene_->addChild(rt);

    // First: red over the left half. Second: green in the top-right quarter only.
    Sprite* red = Sprite::createWithTexture(solidTexture(50, 100, kRed));
    red->setAnchorPoint(Vec2(0, 0));
    Sprite* green = Sprite::createWithTexture(solidTexture(50, 50, kGreen));
    green->setAnchorPoint(Vec2(0, 0));
    green->setPosition(Vec2(50, 50));
    drawInto(rt, red);
    drawInto(rt, green);
    frame();

    EXPECT_TRUE(near(pixel(625, 385), kGreen)); // top-right stays top-right: the sprite is flipped back
    EXPECT_TRUE(near(pixel(575, 385), kBlack));
    EXPECT_TRUE(near(pixel(575, 335), kBlack)); // no red left from the first drawing
    EXPECT_TRUE(near(pixel(625, 335), kBlack));
    EXPECT_TRUE(near(pixel(700, 360), kBlack));
}

TEST_F(RenderTextureTest, KeepsItsPictureAcrossFramesAndRedrawsOnDemand)
{
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(Vec2(300, 300));
    scene_->addChild(rt);
    Sprite* red = Sprite::createWithTexture(solidTexture(64, 64, kRed));
    red->setAnchorPoint(Vec2(0, 0));
    drawInto(rt, red);
    frame();
    EXPECT_TRUE(near(pixel(300, 300), kRed));
    frame(); // nothing redrawn: the texture keeps the picture
    EXPECT_TRUE(near(pixel(300, 300), kRed));

    Sprite* blue = Sprite::createWithTexture(solidTexture(32, 64, kBlue));
    blue->setAnchorPoint(Vec2(0, 0));
    drawInto(rt, blue);
    frame();
    EXPECT_TRUE(near(pixel(280, 300), kBlue));
    EXPECT_TRUE(near(pixel(320, 300), kBlack));
}

TEST_F(RenderTextureTest, ReadPixelsSeesQueuedPassesTopRowFirst)
{
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    // Top half white, bottom half transparent, in the texture's own y-up space.
    Sprite* top = Sprite::createWithTexture(solidTexture(8, 4, kWhite));
    top->setAnchorPoint(Vec2(0, 0));
    top->setPosition(Vec2(0, 4));
    drawInto(rt, top);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(rt->readPixels(&rgba));
    ASSERT_EQ(rgba.size(), 8u * 8u * 4u);
    EXPECT_EQ(rgba[0], 255);        // row 0 = top
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7 * 32 + 0], 0); // bottom row stays cleared
    EXPECT_EQ(rgba[7 * 32 + 3], 0);
}

TEST_F(RenderTextureTest, BadSizeGivesNull)
{
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, 100000), nullptr);
}

} // namespace
