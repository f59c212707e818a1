/*
 * Checks by reading pixels back that PostProcess redraws a node through its own shader program.
 * All tests share one EGL view, while SetUp gives each a new scene and a directory holding the
 * shader files. A test calls draw() on a node and then frame(), which runs the director and copies
 * the picture into pixels_; pixel() reads that copy, so it shows the last frame() and nothing
 * later.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "widgets/PostProcess.h"

using engine::Color4B;
using engine::Director;
using engine::LayerColor;
using engine::Node;
using engine::Vec2;

namespace {

// The design size equals the view size, so one scene point is one pixel and pixel() takes scene
// coordinates.
constexpr int W = 1200;
constexpr int H = 720;

const char* const kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Swaps red and green, so pixels show that the post-processor's own program drew them.
const char* const kSwapRedGreen = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    lowp vec4 c = v_color * texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(c.g, c.r, c.b, c.a);
}
)";

class PostProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (view_) return;
        view_ = engine::GLViewEGL::create("post-process", W, H);
        if (!view_) return;
        // The fixture's own reference keeps the view alive from test to test, whatever the pools
        // drain.
        view_->retain();
        view_->setDesignResolutionSize(static_cast<float>(W), static_cast<float>(H),
                                       engine::ResolutionPolicy::EXACT_FIT);
    }
    void SetUp() override
    {
        ASSERT_NE(view_, nullptr) << "no headless EGL context";
        Director* director = Director::getInstance();
        director->resetForTests();
        director->setOpenGLView(view_);
        // The context has to be current before a test compiles shaders or creates textures.
        view_->makeCurrent();
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
        dir_ = testenv::makeTempDir("post-process");
        write("post.vsh", kVertex);
        write("swap.fsh", kSwapRedGreen);
        // The undeclared identifier makes this shader fail to compile.
        write("broken.fsh", "void main() { gl_FragColor = nonsense; }");
    }
    void TearDown() override { Director::getInstance()->resetForTests(); }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // PostProcess reads it.
    void write(const std::string& name, const char* text) { std::ofstream(dir_ + name) << text; }
    void frame()
    {
        Director::getInstance()->mainLoop(1.f / 60.f);
        ASSERT_TRUE(view_->readPixels(&pixels_));
    }
    // y counts up from the bottom while the buffer starts with the top row, hence the flip:
    // pixel(300, 500) reads row 219, byte offset (219 * 1200 + 300) * 4 = 1052400.
    Color4B pixel(int x, int y) const
    {
        const uint8_t* p = pixels_.data() + (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // Allows 3 steps of rounding per channel (255 matches 252, not 251) and ignores alpha.
    static bool near(Color4B a, Color4B b)
    {
        auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
    }

    static engine::GLViewEGL* view_;
    engine::Scene* scene_ = nullptr;
    std::string dir_;
    std::vector<uint8_t> pixels_;
};

engine::GLViewEGL* PostProcessTest::view_ = nullptr;

LayerColor* box(Color4B color, float x, float y, float w, float h)
{
    LayerColor* layer = LayerColor::create(color, w, h);
    layer->setPosition(Vec2(x, y));
    return layer;
}

TEST_F(PostProcessTest, SecondDrawingReplacesTheFirstThroughItsOwnProgram)
{
    PostProcess* post = PostProcess::create(dir_ + "post.vsh", dir_ + "swap.fsh");
    ASSERT_NE(post, nullptr);
    ASSERT_NE(post->getGLp(), nullptr);
    EXPECT_TRUE(post->getGLp()->isLinked());
    ASSERT_NE(post->getTextture(nullptr), nullptr);
    EXPECT_EQ(post->getTextture(nullptr)->getPixelsWide(), W);
    EXPECT_EQ(post->getTextture(nullptr)->getPixelsHigh(), H);
    scene_->addChild(post);

    // First: blue over the left half. Second: red in the top-right quarter only.
    Node* first = box(Color4B(0, 0, 255, 255), 0, 0, 600, 720);
    Node* second = box(Color4B(255, 0, 0, 255), 600, 360, 600, 360);
    first->retain(); // outside the scene: frames would drain them
    second->retain();
    post->draw(first);
    frame();
    // Blue passes the red-green swap unchanged, so this checks position only; the program shows in
    // the second drawing.
    EXPECT_TRUE(near(pixel(300, 500), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(pixel(900, 500), Color4B(0, 0, 0, 255)));

    post->draw(second);
    frame();
    EXPECT_TRUE(near(pixel(900, 600), Color4B(0, 255, 0, 255))); // red shown as green, top stays top
    // Below the red box, which starts at y = 360: an upside-down picture would show green here.
    EXPECT_TRUE(near(pixel(900, 100), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(pixel(300, 600), Color4B(0, 0, 0, 255))); // nothing left of the first drawing
    EXPECT_TRUE(near(pixel(300, 100), Color4B(0, 0, 0, 255)));
    first->release();
    second->release();
}

// The vertex shader is good in both cases, so the null result comes from the fragment shader:
// first a file that is not there, then one that does not compile.
TEST_F(PostProcessTest, MissingOrBrokenShaderFailsCreation)
{
    EXPECT_EQ(PostProcess::create(dir_ + "post.vsh", dir_ + "absent.fsh"), nullptr);
    EXPECT_EQ(PostProcess::create(dir_ + "post.vsh", dir_ + "broken.fsh"), nullptr);
}

} // namespace
