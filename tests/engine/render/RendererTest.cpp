/*
 * Checks the renderer's command queue by its results: nodes or the tests themselves queue
 * commands, frame() sorts and runs them, and the tests then compare recorded names, log text or
 * pixels. Commands queued directly on the renderer between two frames run in the next one. The
 * misuse table feeds wrong calls into a scene whose sprite must still appear. The last tests cover
 * texture updates, alpha-only textures, clear colour and design scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLSceneFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

/// Emits custom commands at given global z values from inside the scene visit; each records its name.
class RecorderNode : public Node {
public:
    // The node keeps the raw log pointer, so the vector must outlive the frames that draw the
    // node. The result is autoreleased; the caller does not own a reference.
    static RecorderNode* create(std::vector<std::string>* log, std::vector<std::pair<float, std::string>> entries)
    {
        auto* node = new RecorderNode();
        node->init();
        node->_log = log;
        node->_entries = std::move(entries);
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const AffineTransform&, uint32_t) override
    {
        for (const auto& e : _entries) {
            // The command runs after draw() has returned, so the lambda copies the pointer and the
            // name instead of referring to the node's entries.
            std::vector<std::string>* log = _log;
            const std::string name = e.second;
            renderer->addCustom(e.first, [log, name] { log->push_back(name); });
        }
    }

private:
    std::vector<std::string>* _log = nullptr;
    std::vector<std::pair<float, std::string>> _entries;
};

using RendererTest = GLSceneTest;

TEST_F(RendererTest, CustomCommandsRunSortedByGlobalZThenArrival)
{
    // Arrival order is a0, a2, a-1, b0, b-1, b2. The sort must be stable: within z -1, a-1 stays
    // ahead of b-1.
    std::vector<std::string> ran;
    Node* first = RecorderNode::create(&ran, {{0.f, "a0"}, {2.f, "a2"}, {-1.f, "a-1"}});
    Node* second = RecorderNode::create(&ran, {{0.f, "b0"}, {-1.f, "b-1"}, {2.f, "b2"}});
    scene_->addChild(first);
    scene_->addChild(second);
    frame();
    const std::vector<std::string> expected = {"a-1", "b-1", "a0", "b0", "a2", "b2"};
    EXPECT_EQ(ran, expected);
    ran.clear();
    frame();
    EXPECT_EQ(ran, expected) << "the queue is rebuilt each frame, not replayed twice";
}

TEST_F(RendererTest, GroupsSortAsOneUnitAtTheirGlobalZ)
{
    std::vector<std::string> ran;
    Renderer* r = renderer();
    frame(); // settle: the direct commands below go into the next frame's queue
    // The group at 0.5 lands as a whole between z 0 and z 1. Its inner 9 and -9 order its two
    // commands against each other but cannot carry them past the commands outside.
    r->addCustom(1.f, [&] { ran.push_back("outside z1"); });
    r->pushGroup(0.5f);
    r->addCustom(9.f, [&] { ran.push_back("inside z9"); });
    r->addCustom(-9.f, [&] { ran.push_back("inside z-9"); });
    r->popGroup();
    r->addCustom(0.f, [&] { ran.push_back("outside z0"); });
    frame();
    const std::vector<std::string> expected = {"outside z0", "inside z-9", "inside z9", "outside z1"};
    EXPECT_EQ(ran, expected);
}

// One wrong use of the renderer and a piece of the log text it must cause; an empty text skips the
// log check. The name becomes part of the test name, so it must be unique and hold just letters,
// digits or underscores.
struct MisuseCase {
    const char* name;
    std::function<void(Renderer*)> misuse;
    const char* logged;
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

// Three vertices allow indices 0 to 2, so 7 is out of range. PartialTriangle passes a count of 2,
// which stops before the 7.
const uint16_t kBadIndices[3] = {0, 1, 7};
const Vertex2D kThree[3] = {};

const MisuseCase kMisuses[] = {
    {"PopScissorWithoutPush", [](Renderer* r) { r->popScissor(); }, "popScissor"},
    {"PopStencilWithoutPush", [](Renderer* r) { r->popStencil(); }, "popStencil"},
    {"MismatchedPop",
     [](Renderer* r) {
         // The group is the innermost open scope when popScissor arrives; popGroup then closes it.
         r->pushGroup(0);
         r->popScissor();
         r->popGroup();
     },
     "popScissor"},
    {"StencilContentOutsideStencil", [](Renderer* r) { r->beginStencilContent(); }, "beginStencilContent"},
    {"GroupLeftOpen", [](Renderer* r) { r->pushScissor(Rect(0, 0, 10, 10)); }, "still open"},
    {"IndexOutOfRange",
     [](Renderer* r) {
         r->addTriangles(0, nullptr, nullptr, BlendFunc::alphaPremultiplied(), AffineTransform::identity(), kThree, 3,
                         kBadIndices, 3);
     },
     "index 7"},
    {"PartialTriangle",
     [](Renderer* r) {
         r->addTriangles(0, nullptr, nullptr, BlendFunc::alphaPremultiplied(), AffineTransform::identity(), kThree, 3,
                         kBadIndices, 2);
     },
     ""},
};

class RendererMisuseTest : public GLSceneTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(RendererMisuseTest, IsLoggedAndTheFrameStillDraws)
{
    const MisuseCase& c = GetParam();
    Sprite* sprite = Sprite::createWithTexture(solidTexture(20, 20, kGreen));
    sprite->setPosition(Vec2(600, 360));
    scene_->addChild(sprite);
    LogCapture log;
    frame();
    // The wrong call joins the second frame's queue. The third frame shows whether its state
    // leaks: a leftover 10 x 10 scissor at the origin, for example, would hide the sprite at (600,
    // 360).
    c.misuse(renderer());
    frame();
    if (*c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
    EXPECT_TRUE(near(pixel(600, 360), kGreen)) << c.name;
    EXPECT_TRUE(near(pixel(100, 100), kBlack)) << c.name;
    frame();
    EXPECT_TRUE(near(pixel(600, 360), kGreen)) << c.name << ": the next frame is clean";
}

INSTANTIATE_TEST_SUITE_P(Table, RendererMisuseTest, ::testing::ValuesIn(kMisuses),
                         [](const ::testing::TestParamInfo<MisuseCase>& p) { return p.param.name; });

TEST_F(RendererTest, TextureSubUpdateShowsAndBoundsAreChecked)
{
    Texture2D* texture = solidTexture(4, 4, kRed);
    texture->setAliasTexParameters();
    const uint8_t green[2 * 2 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(texture->updateWithData(green, 2, 0, 2, 2)); // the top-right quarter
    LogCapture log;
    // 3 + 2 = 5 exceeds the 4-pixel side, and a negative offset is refused as well. Neither call
    // may change the picture checked below.
    EXPECT_FALSE(texture->updateWithData(green, 3, 3, 2, 2));
    EXPECT_FALSE(texture->updateWithData(green, -1, 0, 2, 2));
    EXPECT_TRUE(log.contains("outside 4 x 4"));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(20.f);
    sprite->setPosition(Vec2(600, 360)); // 560..640 x 320..400
    scene_->addChild(sprite);
    frame();
    EXPECT_TRUE(near(pixel(620, 380), kGreen));
    EXPECT_TRUE(near(pixel(580, 380), kRed));
    EXPECT_TRUE(near(pixel(620, 340), kRed));
}

TEST_F(RendererTest, AlphaTexturesTakeColourFromVertices)
{
    // A8: one byte of coverage per pixel, as glyph atlases store it.
    const uint8_t coverage[4] = {255, 128, 0, 255};
    Texture2D* glyphs = Texture2D::createWithData(coverage, Texture2D::PixelFormat::A8, 2, 2, false);
    ASSERT_NE(glyphs, nullptr);
    glyphs->setAliasTexParameters();
    Quad quad;
    const Color4B yellow(255, 255, 0, 255);
    // v is 0 at the top edge because the first row of the data is the top row. Each texel covers
    // 100 x 100 pixels.
    quad.bl = {500, 300, yellow, 0, 1};
    quad.br = {700, 300, yellow, 1, 1};
    quad.tl = {500, 500, yellow, 0, 0};
    quad.tr = {700, 500, yellow, 1, 0};
    renderer()->addQuads(0, glyphs, nullptr, BlendFunc::alphaNonPremultiplied(), AffineTransform::identity(), &quad, 1);
    frame();
    EXPECT_TRUE(near(pixel(550, 450), yellow));                      // coverage 255
    EXPECT_TRUE(near(pixel(650, 450), Color4B(128, 128, 0, 255)));   // coverage 128
    EXPECT_TRUE(near(pixel(550, 350), kBlack));                      // coverage 0
}

TEST_F(RendererTest, ClearColourAndDesignScaleFollowTheView)
{
    renderer()->setClearColor(Color4F(0, 0, 1, 1));
    // Design space is half the frame: each design unit covers two pixels.
    view_->setDesignResolutionSize(600, 360, ResolutionPolicy::EXACT_FIT);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(10, 10, kRed));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(100, 100));
    scene_->addChild(sprite);
    frame();
    renderer()->setClearColor(Color4F(0, 0, 0, 1));
    view_->setDesignResolutionSize(static_cast<float>(WIDTH), static_cast<float>(HEIGHT), ResolutionPolicy::EXACT_FIT);
    // The sprite's 100..110 design units become pixels 200..220, so 218 is inside and 222 outside.
    // The view and clear colour are already restored here, but no new frame has been drawn since.
    EXPECT_TRUE(near(pixel(201, 201), kRed));
    EXPECT_TRUE(near(pixel(218, 218), kRed));
    EXPECT_TRUE(near(pixel(222, 210), kBlue));
    EXPECT_TRUE(near(pixel(50, 50), kBlue));
}

} // namespace
