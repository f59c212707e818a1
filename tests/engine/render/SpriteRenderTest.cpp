/*
 * Checks what sprites and colour layers put on screen: position, flips, texture rects, blending,
 * draw order and batching. Most tests are table-driven: a case struct holds inputs and expected
 * pixels or counts, a parameterised fixture builds the scene from it, frame() draws, and probes
 * compare colours. Probe coordinates grow upward on screen, whereas texture rects and picture
 * functions count down from the top-left. The last test draws one texture under two views in turn
 * and has to switch the current view back itself.
 */
#include <gtest/gtest.h>

#include "GLSceneFixture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

// A pixel of the drawn frame, with y growing upward.
struct Probe {
    int x, y;
};

// Inside probes must be red and outside probes black. Rotation is in degrees, positive clockwise,
// about the anchor point. The name also serves as the test name suffix, so it must be unique in
// the table.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    std::vector<Probe> inside;
    std::vector<Probe> outside;
};

// GoogleTest calls this when it prints a parameter, so a failure shows the case name instead of
// raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

// A 40 x 20 red sprite; probes sit at least 2 px from the expected edges.
const TransformCase kTransformCases[] = {
    {"CentreAnchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0,
     {{82, 92}, {118, 108}, {100, 100}}, {{77, 100}, {123, 100}, {100, 87}, {100, 113}}},
    {"LowerLeftAnchor", {100, 100}, {0, 0}, 1, 1, 0,
     {{102, 102}, {138, 118}}, {{97, 110}, {143, 110}, {120, 97}, {120, 123}}},
    {"Scaled", {300, 300}, {0.5f, 0.5f}, 2, 2, 0,
     {{262, 282}, {338, 318}}, {{257, 300}, {343, 300}, {300, 277}, {300, 323}}},
    {"ScaledXOnly", {300, 500}, {0.5f, 0.5f}, 3, 1, 0,
     {{243, 500}, {357, 500}}, {{237, 500}, {363, 500}, {300, 513}}},
    {"RotatedAboutCentre", {500, 300}, {0.5f, 0.5f}, 1, 1, 90,
     {{500, 318}, {500, 282}}, {{515, 300}, {485, 300}, {500, 323}}},
    // Clockwise about the lower-left anchor: the width now points down, the height right.
    {"RotatedAboutCorner", {600, 300}, {0, 0}, 1, 1, 90,
     {{610, 262}, {618, 298}}, {{610, 303}, {623, 280}, {597, 280}, {610, 257}}},
    {"Rotated45", {800, 400}, {0.5f, 0.5f}, 1, 1, 45,
     {{800, 400}, {810, 390}, {790, 410}}, {{818, 408}, {782, 392}}},
};

// TEST_P needs a fixture that also carries the parameter, which GLSceneTest alone does not
// provide.
class SpriteTransformTest : public GLSceneTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(SpriteTransformTest, CoversExpectedPixels)
{
    const TransformCase& c = GetParam();
    Sprite* sprite = Sprite::createWithTexture(solidTexture(40, 20, kRed));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(c.position);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setRotation(c.rotation);
    scene_->addChild(sprite);
    frame();
    // For RotatedAboutCorner the 40-unit width runs down from y 300 to 260 and the height runs
    // right from x 600 to 620, so (610, 262) is inside and (610, 303) outside. In Rotated45, (818,
    // 408) would be covered without rotation or with a counter-clockwise one; it is black just for
    // the clockwise turn.
    for (const Probe& p : c.inside)
        EXPECT_TRUE(near(pixel(p.x, p.y), kRed)) << c.name << " inside " << p.x << "," << p.y;
    for (const Probe& p : c.outside)
        EXPECT_TRUE(near(pixel(p.x, p.y), kBlack)) << c.name << " outside " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const ::testing::TestParamInfo<TransformCase>& param) { return param.param.name; });

// Quadrants of a 20 x 20 picture, counted from its top-left: red | green over blue | white.
Color4B quadrant(int x, int y)
{
    if (y < 10) return x < 10 ? kRed : kGreen;
    return x < 10 ? kBlue : kWhite;
}

// The expected colours describe the picture as it appears after the rect is cut out and the flips
// are applied.
struct OrientationCase {
    const char* name;
    bool flipX, flipY;
    Rect rect; // zero = whole texture
    // Expected colours on screen: top-left, top-right, bottom-left, bottom-right of the sprite.
    Color4B tl, tr, bl, br;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

// RectBottomHalf shows only the lower ten rows, so its top and bottom probes see the same pair:
// blue on the left, white on the right.
const OrientationCase kOrientationCases[] = {
    {"Plain", false, false, Rect(), kRed, kGreen, kBlue, kWhite},
    {"FlippedX", true, false, Rect(), kGreen, kRed, kWhite, kBlue},
    {"FlippedY", false, true, Rect(), kBlue, kWhite, kRed, kGreen},
    {"FlippedBoth", true, true, Rect(), kWhite, kBlue, kGreen, kRed},
    // Rect origin is the picture's top-left: (10, 0) is the green quadrant.
    {"RectTopRight", false, false, Rect(10, 0, 10, 10), kGreen, kGreen, kGreen, kGreen},
    {"RectBottomHalf", false, false, Rect(0, 10, 20, 10), kBlue, kWhite, kBlue, kWhite},
};

class SpriteOrientationTest : public GLSceneTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(SpriteOrientationTest, TextureRectAndFlips)
{
    const OrientationCase& c = GetParam();
    Texture2D* texture = makeTexture(20, 20, quadrant);
    // Without smoothing, neighbouring quadrants do not blend at their borders when scaled up.
    texture->setAliasTexParameters();
    Sprite* sprite =
        c.rect.size.width > 0 ? Sprite::createWithTexture(texture, c.rect) : Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(10.f); // 4 px texels become large areas, easy to probe
    sprite->setPosition(Vec2(100, 100));
    scene_->addChild(sprite);
    frame();
    const Size size = sprite->getContentSize();
    // Size times the scale of 10 gives pixels: the whole 20 x 20 texture covers 200, a 10 x 10
    // rect 100. Probes at one and four fifths therefore fall well inside a quadrant, at 140 and
    // 260 for the whole texture. The top probes use four fifths because screen y grows upward.
    const int w = static_cast<int>(size.width * 10), h = static_cast<int>(size.height * 10);
    EXPECT_TRUE(near(pixel(100 + w / 5, 100 + h * 4 / 5), c.tl)) << c.name << " top-left";
    EXPECT_TRUE(near(pixel(100 + w * 4 / 5, 100 + h * 4 / 5), c.tr)) << c.name << " top-right";
    EXPECT_TRUE(near(pixel(100 + w / 5, 100 + h / 5), c.bl)) << c.name << " bottom-left";
    EXPECT_TRUE(near(pixel(100 + w * 4 / 5, 100 + h / 5), c.br)) << c.name << " bottom-right";
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteOrientationTest, ::testing::ValuesIn(kOrientationCases),
                         [](const ::testing::TestParamInfo<OrientationCase>& param) { return param.param.name; });

using SpriteTest = GLSceneTest;

TEST_F(SpriteTest, SetTextureResetsRectAndContentSize)
{
    Sprite* sprite = Sprite::createWithTexture(solidTexture(64, 32, kRed), Rect(0, 0, 8, 8));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    // Setting a texture drops the earlier 8 x 8 rect and takes the full size of the new one.
    sprite->setTexture(solidTexture(30, 50, kGreen));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 30, 50));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 50));
    // Without a texture the content size falls to zero, while the anchor, never set here, stays at
    // the centre.
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, RectBeyondTextureStretchesEdgePixels)
{
    // 10 x 10 texture shown through a 40 x 10 rect: the content is 40 wide, the extra repeats the edge.
    Texture2D* texture = makeTexture(10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 40, 10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 10));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(100, 100));
    scene_->addChild(sprite);
    frame();
    // Texels map one to one: red covers x 100..105 and green the rest up to 140. A repeating
    // texture would show texel 0, red, at x 130, so green there proves that the last column is
    // extended.
    EXPECT_TRUE(near(pixel(101, 105), kRed));
    EXPECT_TRUE(near(pixel(130, 105), kGreen));
    EXPECT_TRUE(near(pixel(142, 105), kBlack));
}

TEST_F(SpriteTest, EmptySpriteDrawsNothing)
{
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(600, 360));
    scene_->addChild(sprite);
    frame();
    // The count catches a draw that leaves no visible trace, which the pixel check alone would
    // miss.
    EXPECT_EQ(renderer()->getDrawCallCount(), 0u);
    EXPECT_TRUE(near(pixel(600, 360), kBlack));
}

// One sprite drawn over an opaque background; expected is the colour at the sprite's centre.
struct BlendCase {
    const char* name;
    Color4B background; // opaque
    Color4B picture;    // straight alpha, as stored in the image
    uint8_t opacity;
    Color3B tint;
    Color4B expected;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

// Half opacity over red: white contributes 255 * 128 / 255 = 128 and red keeps 127 / 255 of
// itself, giving (255, 128, 128). Half alpha with half opacity multiplies: 128 * 128 / 255 is
// about 64. The transparent texel still stores red 255, which premultiplying must turn to 0;
// otherwise it would be added to the green.
const BlendCase kBlendCases[] = {
    {"OpaqueCovers", kBlue, kRed, 255, Color3B::white(), kRed},
    {"HalfOpacityOverRed", kRed, kWhite, 128, Color3B::white(), {255, 128, 128, 255}},
    {"HalfAlphaTexelOverBlue", kBlue, {255, 255, 255, 128}, 255, Color3B::white(), {128, 128, 255, 255}},
    {"HalfAlphaTexelHalfOpacity", kBlack, {255, 255, 255, 128}, 128, Color3B::white(), {64, 64, 64, 255}},
    {"TintMultiplies", kBlack, kWhite, 255, Color3B(255, 0, 128), {255, 0, 128, 255}},
    {"TransparentTexelKeepsBackground", kGreen, {255, 0, 0, 0}, 255, Color3B::white(), kGreen},
};

class SpriteBlendTest : public GLSceneTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SpriteBlendTest, PremultipliedAlphaBlending)
{
    const BlendCase& c = GetParam();
    LayerColor* background = LayerColor::create(c.background);
    ASSERT_NE(background, nullptr);
    // Added before the sprite, with equal z, so that it is drawn underneath.
    scene_->addChild(background);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(50, 50, c.picture));
    sprite->setPosition(Vec2(600, 360));
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.tint);
    scene_->addChild(sprite);
    frame();
    EXPECT_TRUE(near(pixel(600, 360), c.expected)) << c.name;
    // The sprite covers x 575..625, so this pixel must show the untouched background.
    EXPECT_TRUE(near(pixel(700, 360), c.background)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteBlendTest, ::testing::ValuesIn(kBlendCases),
                         [](const ::testing::TestParamInfo<BlendCase>& param) { return param.param.name; });

TEST_F(SpriteTest, LayerColorOpacityBlendsOverScene)
{
    Sprite* below = Sprite::createWithTexture(solidTexture(100, 100, kWhite));
    below->setPosition(Vec2(600, 360));
    scene_->addChild(below);
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 255, 128), 1200, 720);
    scene_->addChild(veil);
    frame();
    // Over white, red and green keep 255 * 127 / 255 = 127, and blue is 127 + 128 = 255. Outside
    // the white sprite the veil lies on black and leaves just its own 128 of blue.
    EXPECT_TRUE(near(pixel(600, 360), Color4B(127, 127, 255, 255)));
    EXPECT_TRUE(near(pixel(100, 100), Color4B(0, 0, 128, 255)));
}

// Global z values for two overlapping sprites in different branches, and the colour expected where
// they overlap.
struct ZCase {
    const char* name;
    float redGlobalZ, greenGlobalZ;
    Color4B onTop;
};

void PrintTo(const ZCase& c, std::ostream* os) { *os << c.name; }

// Red sits under parent A (local z 0), green under parent B (local z 1); they overlap.
const ZCase kZCases[] = {
    {"TreeOrderWithoutGlobalZ", 0, 0, kGreen},
    {"GlobalZLiftsEarlierBranch", 5, 0, kRed},
    {"NegativeGlobalZSinksLaterBranch", 0, -1, kRed},
    {"EqualNonZeroKeepsTreeOrder", 3, 3, kGreen},
};

// Global z is compared first, across branches; equal values, zero or not, fall back to tree order.
class GlobalZTest : public GLSceneTest, public ::testing::WithParamInterface<ZCase> {};

TEST_P(GlobalZTest, OrdersAcrossBranches)
{
    const ZCase& c = GetParam();
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a, 0);
    scene_->addChild(b, 1);
    Sprite* red = Sprite::createWithTexture(solidTexture(60, 60, kRed));
    Sprite* green = Sprite::createWithTexture(solidTexture(60, 60, kGreen));
    red->setPosition(Vec2(600, 360));
    green->setPosition(Vec2(620, 360));
    red->setGlobalZOrder(c.redGlobalZ);
    green->setGlobalZOrder(c.greenGlobalZ);
    a->addChild(red);
    b->addChild(green);
    frame();
    // Red covers x 570..630 and green 590..650. 610 lies in the overlap, while 575 and 645 belong
    // to one sprite each and show that both were drawn.
    EXPECT_TRUE(near(pixel(610, 360), c.onTop)) << c.name;
    EXPECT_TRUE(near(pixel(575, 360), kRed)) << c.name;
    EXPECT_TRUE(near(pixel(645, 360), kGreen)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, GlobalZTest, ::testing::ValuesIn(kZCases),
                         [](const ::testing::TestParamInfo<ZCase>& param) { return param.param.name; });

// Sprites in tree order and the draw calls they should merge into. A batch runs on as long as
// neighbouring sprites in the sorted queue share a texture.
struct BatchCase {
    const char* name;
    int sprites;
    int textures;     // sprites cycle through this many textures in tree order
    bool sortByGlobalZ; // give each sprite the global z of its texture, so sorting groups them
    unsigned int expectedDrawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

// Two alternating textures break the batch at every sprite, hence 100 calls. With global z the 100
// sprites sort into four runs of 25. 16-bit indices reach 65,536 vertices, or 16,384 quads, so
// 20,000 sprites split into 16,384 and 3,616.
const BatchCase kBatchCases[] = {
    {"SharedTexture", 500, 1, false, 1},
    {"AlternatingTextures", 100, 2, false, 100},
    {"GlobalZGroupsTextures", 100, 4, true, 4},
    // 16-bit indices: a batch holds at most 16,384 quads.
    {"SplitPast16kQuads", 20000, 1, false, 2},
};

class BatchingTest : public GLSceneTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchingTest, DrawCallsFollowTextureRuns)
{
    const BatchCase& c = GetParam();
    std::vector<Texture2D*> textures;
    // The red value 60 * t must fit in a byte, which holds for up to five textures; the table uses
    // at most four.
    for (int t = 0; t < c.textures; ++t)
        textures.push_back(solidTexture(4, 4, Color4B(static_cast<uint8_t>(60 * t), 200, 0, 255)));
    for (int i = 0; i < c.sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[static_cast<size_t>(i % c.textures)]);
        // The remainders keep centres within 10..1189 by 10..709, so the sprites lie on the 1200 x
        // 720 frame.
        s->setPosition(Vec2(static_cast<float>(10 + (i * 7) % 1180), static_cast<float>(10 + (i * 13) % 700)));
        if (c.sortByGlobalZ) s->setGlobalZOrder(static_cast<float>(i % c.textures));
        scene_->addChild(s);
    }
    frame();
    EXPECT_EQ(renderer()->getDrawCallCount(), c.expectedDrawCalls) << c.name;
    // A sprite is four vertices however the batches are split, so a lost or doubled quad shows
    // here even when the number of calls is right.
    EXPECT_EQ(renderer()->getDrawnVertexCount(), static_cast<size_t>(c.sprites) * 4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BatchingTest, ::testing::ValuesIn(kBatchCases),
                         [](const ::testing::TestParamInfo<BatchCase>& param) { return param.param.name; });

} // namespace

namespace {

TEST_F(SpriteTest, CachedObjectsStayValidUnderAnotherView)
{
    // Built under the suite's view: texture, built-in program, renderer buffers.
    Texture2D* texture = solidTexture(40, 40, kGreen);
    // The test holds its own reference because between the sprites nothing else here keeps the
    // texture alive. The release at the end balances it.
    texture->retain();
    // Draws once under the first view before the switch to the second.
    frame();
    {
        GLViewEGL* other = GLViewEGL::create("second-view", 200, 100);
        ASSERT_NE(other, nullptr);
        other->setDesignResolutionSize(200, 100, ResolutionPolicy::EXACT_FIT);
        // From here the director draws to the second view. Its design size equals its frame size,
        // so units are pixels and (100, 50) is the centre.
        Director::getInstance()->setOpenGLView(other);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(Vec2(100, 50));
        scene_->addChild(sprite);
        Director::getInstance()->mainLoop(1.f / 60.f);
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(other->readPixels(&pixels));
        // Row 50, column 100, four bytes per pixel: offset 40,400. The sprite spans rows 30 to 70,
        // so the probe hits it whichever row comes first in the buffer.
        const uint8_t* centre = &pixels[(50u * 200u + 100u) * 4u];
        EXPECT_TRUE(near(Color4B(centre[0], centre[1], centre[2], centre[3]), kGreen));
        other->end();
        // The scene outlives the second view, so the sprite must be taken out or it would be drawn
        // again under the first one.
        sprite->removeFromParent();
    }
    // And back: the first view still draws with the same objects.
    Director::getInstance()->setOpenGLView(view_);
    // GL calls go to the context that is current on the thread, so the first view's context has to
    // be current again before anything is drawn with it.
    view_->makeCurrent();
    Sprite* again = Sprite::createWithTexture(texture);
    again->setPosition(Vec2(600, 360));
    scene_->addChild(again);
    frame();
    EXPECT_TRUE(near(pixel(600, 360), kGreen));
    texture->release();
}

} // namespace
