/*
 * Runs rendering tests on one EGL view that is shared by the suites, while each test gets a reset
 * Director and a new scene. A test adds nodes to scene_, calls frame() to draw and copy the
 * framebuffer into pixels_, then looks up colours with pixel(). The free functions paint small
 * pictures through a callback, turn them into textures or encoded file bytes, and compare colours
 * within a tolerance.
 */
#include "GLSceneFixture.h"

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"

#include "StbImageWriter.h"

namespace rendertest {

using namespace engine;

GLViewEGL* GLSceneTest::view_ = nullptr;

void GLSceneTest::SetUpTestSuite()
{
    // gtest calls this once per suite, so later suites reuse the view. After a failed creation the
    // pointer stays null and the next suite tries again.
    if (view_) return;
    view_ = GLViewEGL::create("render-tests", WIDTH, HEIGHT);
    if (!view_) return;
    // The static pointer outlives the suite, so it holds a reference of its own.
    view_->retain();
    view_->setDesignResolutionSize(static_cast<float>(WIDTH), static_cast<float>(HEIGHT), ResolutionPolicy::EXACT_FIT);
}

void GLSceneTest::TearDownTestSuite()
{
    // The view (and its context) lives for the whole program: GL objects of cached textures and
    // programs stay valid across suites.
}

void GLSceneTest::SetUp()
{
    // A fatal failure here leaves SetUp before the null view is used, and gtest then skips the
    // test body.
    ASSERT_NE(view_, nullptr) << "no headless EGL context";
    Director* director = Director::getInstance();
    director->resetForTests();
    director->setOpenGLView(view_);
    view_->makeCurrent();
    scene_ = Scene::create();
    director->runWithScene(scene_);
}

void GLSceneTest::TearDown()
{
    Director::getInstance()->resetForTests();
    // scene_ is a borrowed pointer, so it must not survive the reset of the Director.
    scene_ = nullptr;
}

void GLSceneTest::frame()
{
    // The fixed step keeps animation independent of real time. Reading comes after the loop, so
    // pixels_ holds the frame just drawn.
    Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_TRUE(view_->readPixels(&pixels_));
}

Color4B GLSceneTest::pixel(int x, int y) const
{
    // Outside the picture, or before the first frame, the answer is an odd colour with alpha 4. It
    // cannot match the opaque test colours, so the comparison fails instead of reading out of
    // bounds.
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT || pixels_.empty()) return Color4B(1, 2, 3, 4);
    // The buffer starts with the top row while y counts upwards: y = 0 is row 719 and y = 719 is
    // row 0.
    const size_t row = static_cast<size_t>(HEIGHT - 1 - y);
    const uint8_t* p = pixels_.data() + (row * WIDTH + static_cast<size_t>(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

Texture2D* makeTexture(int w, int h, const std::function<Color4B(int, int)>& paint)
{
    // The sizes are widened before multiplying, so the product is not computed in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image image;
    if (!image.initWithRawData(rgba.data(), w, h, false)) return nullptr;
    return Texture2D::createWithImage(&image);
}

Texture2D* solidTexture(int w, int h, Color4B color)
{
    return makeTexture(w, h, [color](int, int) { return color; });
}

std::vector<uint8_t> encodePng(int w, int h, const std::function<Color4B(int, int)>& paint)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return stbwriter::png(w, h, rgba);
}

std::vector<uint8_t> encodeJpeg(int w, int h, Color4B color)
{
    // JPEG carries no alpha, so there are three bytes per pixel and color.a is ignored.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = color.r;
        rgb[i + 1] = color.g;
        rgb[i + 2] = color.b;
    }
    return stbwriter::jpeg(w, h, rgb);
}

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance)
{
    // The channels are widened to int, so the difference may be negative before abs. With
    // tolerance 3, 252 matches 255 and 251 does not.
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        // The int casts make the channels print as numbers; a uint8_t would be streamed as a
        // character.
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
               << ") expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ") +-" << tolerance;
    }
    return ::testing::AssertionSuccess();
}

} // namespace rendertest
