/*
 * Checks how Scale9Sprite cuts a picture into nine parts and stretches them to a requested size.
 * The tests paint corners, edges and centre in different colours, draw the result and probe pixels
 * near the expected borders, so a wrong cut shows up as a wrong colour. makeNine() builds a sprite
 * from a whole texture, while the atlas test goes through a sprite frame; the last test covers
 * failed construction.
 */
#include <gtest/gtest.h>

#include "GLSceneFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace rendertest;

namespace {

// 30 x 30 picture cut 10 / 10 / 10: red corners, green edges, blue centre.
Color4B nineSlice(int x, int y)
{
    // For example (5, 15) is an edge in x only and gives green, while (5, 25) is an edge in both
    // and gives red.
    const bool edgeX = x < 10 || x >= 20;
    const bool edgeY = y < 10 || y >= 20;
    if (edgeX && edgeY) return kRed;
    if (edgeX || edgeY) return kGreen;
    return kBlue;
}

using Scale9SpriteTest = GLSceneTest;

// The default insets fit the 30 x 30 picture. A failed init() gives null, so callers assert on the
// result before using it.
Scale9Sprite* makeNine(Texture2D* texture, const Rect& rect = Rect(), const Rect& insets = Rect(10, 10, 10, 10))
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    Scale9Sprite* nine = Scale9Sprite::create();
    if (!nine->init(sprite, rect, insets)) return nullptr;
    return nine;
}

TEST_F(Scale9SpriteTest, StretchedKeepsCornersAtPixelSize)
{
    Texture2D* texture = makeTexture(30, 30, nineSlice);
    texture->setAliasTexParameters();
    Scale9Sprite* nine = makeNine(texture);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getOriginalSize(), Size(30, 30));
    // Corners stay 10 x 10, leaving a centre of 180 x 80. Scaling the picture as a whole would
    // make the corners about 67 x 33, and the green probe at (112, 105) would be red.
    nine->setPreferredSize(Size(200, 100));
    nine->setAnchorPoint(Vec2(0, 0));
    nine->setPosition(Vec2(100, 100)); // covers 100..300 x 100..200
    scene_->addChild(nine);
    frame();
    // The four corners: 10 x 10 each, red.
    for (const auto& p : {std::pair<int, int>{105, 105}, {295, 105}, {105, 195}, {295, 195}})
        EXPECT_TRUE(near(pixel(p.first, p.second), kRed)) << p.first << "," << p.second;
    // Just past a corner the edges start: corners did not stretch.
    EXPECT_TRUE(near(pixel(112, 105), kGreen));
    EXPECT_TRUE(near(pixel(105, 112), kGreen));
    EXPECT_TRUE(near(pixel(288, 195), kGreen));
    EXPECT_TRUE(near(pixel(200, 105), kGreen));
    EXPECT_TRUE(near(pixel(105, 150), kGreen));
    // The centre fills the rest.
    EXPECT_TRUE(near(pixel(200, 150), kBlue));
    EXPECT_TRUE(near(pixel(112, 112), kBlue));
    EXPECT_TRUE(near(pixel(288, 188), kBlue));
    EXPECT_TRUE(near(pixel(305, 150), kBlack));
}

TEST_F(Scale9SpriteTest, SmallerThanCornersShrinksThemInProportion)
{
    Texture2D* texture = makeTexture(30, 30, nineSlice);
    texture->setAliasTexParameters();
    Scale9Sprite* nine = makeNine(texture);
    ASSERT_NE(nine, nullptr);
    // Two 10-unit corners need 20 units but have 10, so each shrinks to 5 and nothing remains for
    // edges or centre. After scaling, the red probes at 25 and 75 pixels from the origin sit in
    // the middle of their corners.
    nine->setContentSize(Size(10, 10));
    nine->setAnchorPoint(Vec2(0, 0));
    nine->setPosition(Vec2(400, 400));
    nine->setScale(10.f); // each 5-unit corner becomes 50 px
    scene_->addChild(nine);
    frame();
    EXPECT_TRUE(near(pixel(425, 425), kRed));
    EXPECT_TRUE(near(pixel(475, 475), kRed));
    EXPECT_TRUE(near(pixel(425, 475), kRed));
    EXPECT_TRUE(near(pixel(505, 450), kBlack));
}

TEST_F(Scale9SpriteTest, SubRectOfAnAtlasAndDefaultInsets)
{
    // The nine-slice picture sits at (30, 0) in a 60 x 30 atlas whose left half is white.
    Texture2D* atlas = makeTexture(60, 30, [](int x, int y) { return x < 30 ? kWhite : nineSlice(x - 30, y); });
    atlas->setAliasTexParameters();
    SpriteFrame* cell = SpriteFrame::createWithTexture(atlas, Rect(30, 0, 30, 30));
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(cell);
    ASSERT_NE(nine, nullptr);
    // Zero insets mean thirds: the same 10 / 10 / 10 cut.
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 10.f);
    EXPECT_FLOAT_EQ(nine->getInsetBottom(), 10.f);
    nine->setContentSize(Size(90, 60));
    nine->setPosition(Vec2(600, 360)); // centred: 555..645 x 330..390
    scene_->addChild(nine);
    frame();
    // The probe is 5 units in from the left and bottom, inside the 10-unit corner. White here
    // would mean that the atlas's left half was sampled.
    EXPECT_TRUE(near(pixel(560, 335), kRed));
    EXPECT_TRUE(near(pixel(600, 335), kGreen));
    EXPECT_TRUE(near(pixel(600, 360), kBlue));
    EXPECT_TRUE(near(pixel(640, 385), kRed));
}

TEST_F(Scale9SpriteTest, MissingSpriteOrFileFails)
{
    LogCapture log;
    Scale9Sprite* nine = Scale9Sprite::create();
    // A null sprite and a sprite without a texture must both be refused, as neither offers a
    // picture to cut.
    EXPECT_FALSE(nine->init(nullptr, Rect(), Rect()));
    EXPECT_FALSE(nine->init(Sprite::create(), Rect(), Rect()));
    EXPECT_EQ(Scale9Sprite::create("no/such/nine.png", Rect(), Rect(1, 1, 1, 1)), nullptr);
    EXPECT_TRUE(log.contains("no/such/nine.png"));
}

} // namespace
