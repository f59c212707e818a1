/*
 * Gives tests a headless GL view, a temporary asset directory and a new scene each, and lets them
 * draw, read pixels and send touches. The view and directory are static and reused by later
 * suites, while the Director, search paths and scene are set up and undone around each test. Call
 * frame() before pixel(), which reads the copy that frame() stored.
 */
#include "HeadlessSceneTest.h"

#include <filesystem>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/scene/FontAtlasCache.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace r2test {

using namespace engine;

GLViewEGL* HeadlessSceneTest::s_view = nullptr;
std::string HeadlessSceneTest::s_root;

namespace {
void writePng(const std::string& path, Color4B colour)
{
    std::vector<uint8_t> rgba(40 * 30 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = colour.r;
        rgba[i + 1] = colour.g;
        rgba[i + 2] = colour.b;
        rgba[i + 3] = colour.a;
    }
    // The last argument is the row stride in bytes: 40 pixels of 4 channels, 160.
    stbi_write_png(path.c_str(), 40, 30, 4, rgba.data(), 40 * 4);
}
} // namespace

void HeadlessSceneTest::SetUpTestSuite()
{
    if (s_root.empty()) {
        namespace fs = std::filesystem;
        s_root = testenv::makeTempDir("render2-gl");
        fs::create_directories(s_root + "fonts");
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", s_root + FONT);
        writePng(s_root + "normal.png", Color4B(255, 0, 0, 255));
        writePng(s_root + "pressed.png", Color4B(0, 255, 0, 255));
    }
    if (!s_view) {
        s_view = GLViewEGL::create("render2-gl", WIDTH, HEIGHT);
        if (s_view) {
            // This reference keeps the static view alive when teardown clears the autorelease
            // pool.
            s_view->retain();
            s_view->setDesignResolutionSize(WIDTH, HEIGHT, ResolutionPolicy::EXACT_FIT);
        }
    }
}

void HeadlessSceneTest::TearDownTestSuite()
{
    // The view lives for the program; atlases go so each suite starts from an empty cache.
    if (s_view) s_view->makeCurrent();
    // GL objects can only be deleted while their context is current, hence makeCurrent() first.
    FontAtlasCache::purgeCachedData();
    AutoreleasePool::current()->clear();
}

void HeadlessSceneTest::SetUp()
{
    ASSERT_NE(s_view, nullptr) << "no headless EGL context";
    // Saved before s_root is added, so TearDown can put back the list without it.
    _savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(s_root, true);
    Director* director = Director::getInstance();
    director->resetForTests();
    director->setOpenGLView(s_view);
    s_view->makeCurrent();
    _scene = Scene::create();
    director->runWithScene(_scene);
}

void HeadlessSceneTest::TearDown()
{
    Director::getInstance()->resetForTests();
    AutoreleasePool::current()->clear();
    FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
    // The fixture holds no reference to the scene, so the pointer must not outlive the reset
    // above.
    _scene = nullptr;
}

void HeadlessSceneTest::frame()
{
    Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_TRUE(s_view->readPixels(&_pixels));
}

Color4B HeadlessSceneTest::pixel(int x, int y) const
{
    // Outside the view, or before the first frame, the answer is this fixed dark colour instead of
    // a bad read.
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT || _pixels.empty()) return Color4B(1, 2, 3, 4);
    // Stored rows run from the top down: y = 0 reads row 719 and y = 719 reads row 0.
    const uint8_t* p = _pixels.data() + (static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + static_cast<size_t>(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void HeadlessSceneTest::touch(bool begin, Vec2 at)
{
    const intptr_t id = 1;
    const float x = at.x;
    // The view counts y downwards, so a design y of 700 is sent as 20.
    const float y = static_cast<float>(HEIGHT) - at.y;
    if (begin) s_view->handleTouchesBegin(1, &id, &x, &y);
    else s_view->handleTouchesEnd(1, &id, &x, &y);
}

} // namespace r2test
