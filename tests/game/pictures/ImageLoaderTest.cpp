#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestEnv.h"
#include "TestHttpServer.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "services/ImageLoader.h"
#include "services/ManagerImageLoader.h"

using namespace engine;
using testenv::TestHttpServer;

namespace {

std::string pngBytes(int w, int h, uint8_t red, const std::string& dir)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 1] = 0;
        rgba[i + 2] = 0;
        rgba[i + 3] = 255;
    }
    Image* image = new Image();
    image->initWithRawData(rgba.data(), w, h, false);
    const std::string path = dir + "p" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(red) + ".png";
    image->saveToPng(path);
    image->release();
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ImageLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (view_) return;
        view_ = GLViewEGL::create("pictures", 1200, 720);
        if (view_) view_->retain(); // one GL context for the process
    }
    void SetUp() override
    {
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        Director* director = Director::getInstance();
        director->resetForTests();
        director->setOpenGLView(view_);
        _dir = testenv::makeTempDir("pictures");
        FileUtils::getInstance()->setWritablePath(_dir);
        _scene = Scene::create();
        director->runWithScene(_scene);
    }
    void TearDown() override
    {
        if (ManagerImageLoader::instance) ManagerImageLoader::instance->destroy();
        _server.stop();
        HttpClient::destroyInstance();
        TextureCache::getInstance()->waitForQueue();
        Director::getInstance()->getScheduler()->drainMainThreadQueue();
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->resetForTests();
        FileUtils::getInstance()->setWritablePath("");
    }
    /// Runs frames until `done` or a bound on the wall clock (downloads are real).
    void frameUntil(const std::function<bool()>& done, int boundMs = 10000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Director::getInstance()->mainLoop(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    }
    /// Until the queue is idle and no transfer or texture load is left.
    void settle()
    {
        frameUntil([]() {
            ManagerImageLoader* m = ManagerImageLoader::instance;
            return (!m || (m->pendingCount() == 0 && m->getActiveCount() == 0)) &&
                   HttpClient::getInstance()->activeCount() == 0;
        });
        TextureCache::getInstance()->waitForQueue();
        frames(3);
    }
    Sprite* spriteInScene()
    {
        Sprite* sprite = Sprite::create();
        _scene->addChild(sprite);
        return sprite;
    }
    static bool shows(Sprite* sprite, const std::string& path)
    {
        Texture2D* texture = TextureCache::getInstance()->getTextureForKey(path);
        return texture && sprite->getTexture() == texture;
    }
    void serveBodies(std::map<std::string, TestHttpServer::Reply> routes)
    {
        ASSERT_TRUE(_server.start([routes](const TestHttpServer::Request& r) {
            auto it = routes.find(r.path);
            if (it != routes.end()) return it->second;
            TestHttpServer::Reply missing;
            missing.status = 404;
            return missing;
        }));
    }
    static TestHttpServer::Reply ok(const std::string& body, int delayMs = 0)
    {
        TestHttpServer::Reply r;
        r.body = body;
        r.delayMs = delayMs;
        return r;
    }

    static GLViewEGL* view_;
    std::string _dir;
    Scene* _scene = nullptr;
    TestHttpServer _server;
};

GLViewEGL* ImageLoaderTest::view_ = nullptr;

TEST_F(ImageLoaderTest, CacheFileNames)
{
    const std::string folder = _dir + "cacle_img/";
    EXPECT_EQ(ImageLoader::getFullPathFromUrl("abc", false), folder + "YWJj.png") << "the plain form is kept";
    // "???" is "Pz8/" and "??>" is "Pz8+": the first would lose its '/' and could meet another URL's name.
    EXPECT_EQ(ImageLoader::getFullPathFromUrl("???", false), folder + "Pz8_.png");
    EXPECT_NE(ImageLoader::getFullPathFromUrl("???", false), ImageLoader::getFullPathFromUrl("??", false));
    const std::string longUrl = "http://pictures.example/" + std::string(400, 'a') + ".png";
    const std::string longPath = ImageLoader::getFullPathFromUrl(longUrl, false);
    const std::string longName = longPath.substr(folder.size());
    EXPECT_LE(longName.size(), 255u);
    EXPECT_EQ(longName[0], '_');
    EXPECT_NE(longPath, ImageLoader::getFullPathFromUrl(longUrl + "b", false));
    EXPECT_FALSE(FileUtils::getInstance()->isDirectoryExist(folder));
    ImageLoader::getFullPathFromUrl("abc", true);
    EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(folder));
}

TEST_F(ImageLoaderTest, FitTable)
{
    const Size picture(220.f, 110.f), target(110.f, 110.f);
    struct Case {
        int type;
        float sx, sy;
    };
    const Case cases[] = {{0, 0.5f, 1.f}, {3, 0.5f, 1.f}, {1, 0.5f, 0.5f}, {4, 0.5f, 0.5f}, {2, 1.f, 1.f}, {7, 1.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Size s = ImageLoader::fitScale(c.type, picture, target);
        EXPECT_FLOAT_EQ(s.width, c.sx);
        EXPECT_FLOAT_EQ(s.height, c.sy);
    }
    EXPECT_FLOAT_EQ(ImageLoader::fitScale(1, Size(0.f, 10.f), target).width, 1.f);
}

TEST_F(ImageLoaderTest, ACacheHitNeedsNoNetworkEvenOutsideTheScene)
{
    serveBodies({});
    const std::string url = _server.baseUrl() + "/cached.png";
    const std::string path = ImageLoader::getFullPathFromUrl(url, true);
    std::ofstream(path, std::ios::binary) << pngBytes(220, 110, 200, _dir);
    Sprite* sprite = Sprite::create();
    sprite->retain();
    ImageLoader::loadImage(url, sprite, Size(110.f, 110.f), SCALE_FIT);
    settle();
    EXPECT_TRUE(shows(sprite, path));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
    EXPECT_EQ(_server.requestCount(), 0u);
    sprite->release();
}

TEST_F(ImageLoaderTest, AMissDownloadsOnceCachesAndShows)
{
    serveBodies({{"/a.png", ok(pngBytes(220, 110, 100, _dir))}});
    const std::string url = _server.baseUrl() + "/a.png";
    Sprite* sprite = spriteInScene();
    int failures = 0;
    ImageLoader::loadImage(url, sprite, Size(110.f, 110.f), -1, SCALE_STRETCH, nullptr, [&]() { ++failures; }, nullptr);
    settle();
    const std::string path = ImageLoader::getFullPathFromUrl(url, false);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(path));
    EXPECT_TRUE(shows(sprite, path));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.f);
    EXPECT_EQ(_server.requestCount(), 1u);
    EXPECT_EQ(failures, 0);

    Sprite* again = spriteInScene();
    ImageLoader::loadImage(url, again, Size(110.f, 110.f), SCALE_FIT);
    settle();
    EXPECT_TRUE(shows(again, path));
    EXPECT_EQ(_server.requestCount(), 1u) << "downloaded once";
}

TEST_F(ImageLoaderTest, BadAnswersLeaveThePlaceholderAndNothingCached)
{
    TestHttpServer::Reply html = ok("<html><body>Not found, but 200</body></html>");
    TestHttpServer::Reply cut = ok(pngBytes(64, 64, 10, _dir));
    cut.truncateBodyTo = 20;
    TestHttpServer::Reply missing;
    missing.status = 404;
    missing.body = "missing";
    serveBodies({{"/html.png", html}, {"/cut.png", cut}, {"/404.png", missing}});
    Texture2D* placeholder = TextureCache::getInstance()->addImage(
        [&]() {
            Image* image = new Image();
            const uint8_t px[4] = {1, 2, 3, 255};
            image->initWithRawData(px, 1, 1, false);
            image->autorelease();
            return image;
        }(),
        "placeholder");
    for (const char* route : {"/html.png", "/cut.png", "/404.png"}) {
        SCOPED_TRACE(route);
        Sprite* sprite = spriteInScene();
        sprite->setTexture(placeholder);
        int failures = 0;
        const std::string url = _server.baseUrl() + route;
        ImageLoader::loadImage(url, sprite, Size(110.f, 110.f), -1, SCALE_FIT, nullptr, [&]() { ++failures; },
                               nullptr);
        settle();
        EXPECT_EQ(sprite->getTexture(), placeholder);
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(ImageLoader::getFullPathFromUrl(url, false)));
    }
}

TEST_F(ImageLoaderTest, ACachedFileThatDoesNotDecodeIsDropped)
{
    serveBodies({});
    const std::string url = _server.baseUrl() + "/broken.png";
    const std::string path = ImageLoader::getFullPathFromUrl(url, true);
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "garbage after the magic";
    Sprite* sprite = spriteInScene();
    ImageLoader::loadImage(url, sprite, Size(110.f, 110.f), SCALE_FIT);
    settle();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path)) << "the next request downloads it anew";

    // A downloaded picture wider than the network cap (2048) is refused the same way.
    const std::string wideUrl = _server.baseUrl() + "/wide.png";
    const std::string widePath = ImageLoader::getFullPathFromUrl(wideUrl, true);
    std::ofstream(widePath, std::ios::binary) << pngBytes(2049, 1, 9, _dir);
    Sprite* wide = spriteInScene();
    ImageLoader::loadImage(wideUrl, wide, Size(110.f, 110.f), SCALE_FIT);
    settle();
    EXPECT_EQ(wide->getTexture(), nullptr);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(widePath));
}

TEST_F(ImageLoaderTest, APictureThatDoesNotDecodeCallsTheFailureCallbackOnly)
{
    const std::string broken = std::string("\x89PNG\r\n\x1a\n", 8) + "garbage after the magic";
    const std::string wide = pngBytes(2049, 1, 9, _dir); // wider than the cap on downloaded pictures (2048)
    serveBodies({{"/broken.png", ok(broken)}, {"/wide.png", ok(wide)}});
    struct Case {
        const char* what;
        const char* route;
        bool cachedBefore; // the file is in the cache at the request, else it is downloaded
        bool circle;
        bool withOnLoaded;
    };
    const Case cases[] = {
        {"downloaded, does not decode", "/broken.png", false, false, false},
        {"downloaded, does not decode, with a loaded callback", "/broken.png", false, false, true},
        {"downloaded, over the cap, with a loaded callback", "/wide.png", false, false, true},
        {"in the cache, does not decode", "/broken.png", true, false, false},
        {"downloaded circle, does not decode", "/broken.png", false, true, false},
        {"in the cache circle, over the cap, with a loaded callback", "/wide.png", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string url = _server.baseUrl() + c.route;
        const std::string path = ImageLoader::getFullPathFromUrl(url, true);
        if (c.cachedBefore) std::ofstream(path, std::ios::binary) << (c.route == std::string("/wide.png") ? wide : broken);
        int failures = 0, loaded = 0;
        auto onFail = [&]() { ++failures; };
        ImageLoader::LoadedCallback onLoaded;
        if (c.withOnLoaded) onLoaded = [&](Node*, Sprite*) { ++loaded; };
        Sprite* shown = nullptr;
        if (c.circle) {
            ClippingNode* clip = ClippingNode::create();
            shown = Sprite::create();
            clip->addChild(shown);
            _scene->addChild(clip);
            ImageLoader::loadCircleImage(url, clip, 55.f, -1, SCALE_FIT, nullptr, onFail, onLoaded);
        } else {
            shown = spriteInScene();
            ImageLoader::loadImage(url, shown, Size(110.f, 110.f), -1, SCALE_FIT, nullptr, onFail, onLoaded);
        }
        settle();
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(loaded, 0) << "the loaded callback never gets a picture that is not shown";
        EXPECT_EQ(shown->getTexture(), nullptr);
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path)) << "the next request downloads it anew";
        TextureCache::getInstance()->removeAllTextures();
    }
}

class ImageLoaderHookTest;

/// Drives the jobs of one sprite into one order of ending; leaves the sprite retained, in the scene or not.
struct HookOrder {
    const char* what;
    std::function<Sprite*(ImageLoaderHookTest*)> drive;
};

class ImageLoaderHookTest : public ImageLoaderTest, public ::testing::WithParamInterface<HookOrder> {
public:
    // The fixture's helpers for the orders below.
    void runFramesUntil(const std::function<bool()>& done) { frameUntil(done); }
    void runSettle() { settle(); }
    void serve(std::map<std::string, TestHttpServer::Reply> routes) { serveBodies(std::move(routes)); }
    static TestHttpServer::Reply reply(const std::string& body, int delayMs) { return ok(body, delayMs); }
    Sprite* addToScene() { return spriteInScene(); }
    TestHttpServer& server() { return _server; }
    const std::string& dir() const { return _dir; }
    static bool spriteShows(Sprite* sprite, const std::string& path) { return shows(sprite, path); }
};

// A job's enter and exit hooks call it by its address: once it has ended, none may be left on the sprite, or
// the sprite's next enter or exit calls freed memory (ASan reports it; the hook check shows it in any build).
TEST_P(ImageLoaderHookTest, NoHookOutlivesItsJob)
{
    Sprite* sprite = GetParam().drive(this);
    ASSERT_NE(sprite, nullptr);
    settle();
    EXPECT_FALSE(sprite->getOnEnterCallback()) << "an ended job left its enter hook";
    EXPECT_FALSE(sprite->getOnExitCallback()) << "an ended job left its exit hook";
    if (sprite->getParent()) sprite->removeFromParent();
    _scene->addChild(sprite);
    sprite->removeFromParent();
    sprite->release();
}

bool waitForMainThreadWork(int boundMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (Director::getInstance()->getScheduler()->pendingMainThreadCount() == 0) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

const HookOrder kHookOrders[] = {
    {"AnOlderDownloadEndsWhileANewerCacheHitDecodes",
     [](ImageLoaderHookTest* t) -> Sprite* {
         t->serve({{"/old.png", ImageLoaderHookTest::reply(pngBytes(8, 8, 30, t->dir()), 400)}});
         const std::string base = t->server().baseUrl();
         Sprite* sprite = t->addToScene();
         sprite->retain();
         ImageLoader::loadImage(base + "/old.png", sprite, Size(8.f, 8.f), SCALE_FIT); // hooked, downloading
         t->runFramesUntil([t]() { return t->server().requestCount() > 0; });
         // Its answer waits on the main thread's queue; the newer request's decode finishes after it.
         EXPECT_TRUE(waitForMainThreadWork(10000)) << "the older download never completed";
         const std::string fresh = base + "/fresh.png";
         std::ofstream(ImageLoader::getFullPathFromUrl(fresh, true), std::ios::binary)
             << pngBytes(8, 8, 40, t->dir());
         ImageLoader::loadImage(fresh, sprite, Size(8.f, 8.f), SCALE_FIT);
         t->runSettle();
         EXPECT_TRUE(ImageLoaderHookTest::spriteShows(sprite, ImageLoader::getFullPathFromUrl(fresh, false)));
         return sprite;
     }},
    {"ADownloadEndsForASpriteThatNeverEntered",
     [](ImageLoaderHookTest* t) -> Sprite* {
         t->serve({{"/away.png", ImageLoaderHookTest::reply(pngBytes(8, 8, 50, t->dir()), 0)}});
         Sprite* sprite = Sprite::create();
         sprite->retain();
         ImageLoader::loadImage(t->server().baseUrl() + "/away.png", sprite, Size(8.f, 8.f), SCALE_FIT);
         return sprite;
     }},
    {"ADownloadCannotBeWrittenToTheCache",
     [](ImageLoaderHookTest* t) -> Sprite* {
         t->serve({{"/lost.png", ImageLoaderHookTest::reply(pngBytes(8, 8, 60, t->dir()), 0)}});
         std::ofstream(t->dir() + "cacle_img") << "a file where the cache folder belongs";
         Sprite* sprite = t->addToScene();
         sprite->retain();
         ImageLoader::loadImage(t->server().baseUrl() + "/lost.png", sprite, Size(8.f, 8.f), SCALE_FIT);
         return sprite;
     }},
    {"ANewerDownloadHooksOverAnOlderOne",
     [](ImageLoaderHookTest* t) -> Sprite* {
         t->serve({{"/a.png", ImageLoaderHookTest::reply(pngBytes(8, 8, 70, t->dir()), 100)},
                   {"/b.png", ImageLoaderHookTest::reply(pngBytes(8, 8, 80, t->dir()), 0)}});
         Sprite* sprite = t->addToScene();
         sprite->retain();
         ImageLoader::loadImage(t->server().baseUrl() + "/a.png", sprite, Size(8.f, 8.f), SCALE_FIT);
         ImageLoader::loadImage(t->server().baseUrl() + "/b.png", sprite, Size(8.f, 8.f), SCALE_FIT);
         return sprite;
     }},
};

INSTANTIATE_TEST_SUITE_P(Orders, ImageLoaderHookTest, ::testing::ValuesIn(kHookOrders),
                         [](const ::testing::TestParamInfo<HookOrder>& order) { return std::string(order.param.what); });

TEST_F(ImageLoaderTest, OneDownloadAtATimeNewestFirst)
{
    serveBodies({{"/1.png", ok(pngBytes(8, 8, 1, _dir), 300)},
                 {"/2.png", ok(pngBytes(8, 8, 2, _dir), 50)},
                 {"/3.png", ok(pngBytes(8, 8, 3, _dir), 50)}});
    ImageLoader::loadImage(_server.baseUrl() + "/1.png", spriteInScene(), Size(8.f, 8.f), SCALE_FIT);
    frameUntil([&]() { return _server.requestCount() == 1; });
    // Both wait behind the running download; the newer one goes first.
    ImageLoader::loadImage(_server.baseUrl() + "/2.png", spriteInScene(), Size(8.f, 8.f), SCALE_FIT);
    ImageLoader::loadImage(_server.baseUrl() + "/3.png", spriteInScene(), Size(8.f, 8.f), SCALE_FIT);
    EXPECT_EQ(ManagerImageLoader::instance->pendingCount(), 2u);
    settle();
    const auto requests = _server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/1.png") << "the first request starts at once";
    EXPECT_EQ(requests[1].path, "/3.png") << "then the newest";
    EXPECT_EQ(requests[2].path, "/2.png");
    EXPECT_EQ(_server.maxActiveConnections(), 1);
}

TEST_F(ImageLoaderTest, TwoQuickLoadsOnOneSpriteShowOnlyTheSecond)
{
    serveBodies({{"/first.png", ok(pngBytes(8, 8, 50, _dir), 200)}, {"/second.png", ok(pngBytes(8, 8, 60, _dir))}});
    const std::string first = _server.baseUrl() + "/first.png", second = _server.baseUrl() + "/second.png";
    Sprite* sprite = spriteInScene();
    ImageLoader::loadImage(first, sprite, Size(8.f, 8.f), SCALE_FIT);
    ImageLoader::loadImage(second, sprite, Size(8.f, 8.f), SCALE_FIT);
    settle();
    EXPECT_TRUE(shows(sprite, ImageLoader::getFullPathFromUrl(second, false)));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(ImageLoader::getFullPathFromUrl(first, false)))
        << "the older download still fills the cache";

    // The older job found its picture in the cache and is still loading the texture when the new one comes.
    Sprite* recycled = spriteInScene();
    ImageLoader::loadImage(first, recycled, Size(8.f, 8.f), SCALE_FIT);
    ImageLoader::loadImage(_server.baseUrl() + "/second.png", recycled, Size(8.f, 8.f), SCALE_FIT);
    settle();
    EXPECT_TRUE(shows(recycled, ImageLoader::getFullPathFromUrl(second, false)));

    // A cell built outside the scene and refilled before it enters: the older job letting go of the sprite
    // keeps the newer job's hooks, so the newer one learns that the sprite entered and shows its picture.
    TestHttpServer third;
    ASSERT_TRUE(third.start([this](const TestHttpServer::Request&) { return ok(pngBytes(8, 8, 90, _dir), 100); }));
    Sprite* offScene = Sprite::create();
    ImageLoader::loadImage(third.baseUrl() + "/a.png", offScene, Size(8.f, 8.f), SCALE_FIT);
    ImageLoader::loadImage(third.baseUrl() + "/b.png", offScene, Size(8.f, 8.f), SCALE_FIT);
    _scene->addChild(offScene);
    settle();
    EXPECT_TRUE(shows(offScene, ImageLoader::getFullPathFromUrl(third.baseUrl() + "/b.png", false)));
    third.stop();
}

TEST_F(ImageLoaderTest, ATargetThatLeftTheSceneGetsNothingButTheFileStays)
{
    serveBodies({{"/late.png", ok(pngBytes(8, 8, 70, _dir), 200)}});
    const std::string url = _server.baseUrl() + "/late.png";
    Sprite* sprite = spriteInScene();
    sprite->retain();
    ImageLoader::loadImage(url, sprite, Size(8.f, 8.f), SCALE_FIT);
    frames(1);
    sprite->removeFromParent();
    settle();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(ImageLoader::getFullPathFromUrl(url, false)));
    sprite->release();
}

TEST_F(ImageLoaderTest, DestroyStopsTheWorkerAndALateCompletionCreatesNoQueue)
{
    serveBodies({{"/slow.png", ok(pngBytes(8, 8, 80, _dir), 300)}});
    ImageLoader::loadImage(_server.baseUrl() + "/slow.png", spriteInScene(), Size(8.f, 8.f), SCALE_FIT);
    frameUntil([&]() { return _server.requestCount() == 1; });
    const auto before = std::chrono::steady_clock::now();
    ManagerImageLoader::instance->destroy();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << "the waiting worker ends promptly";
    EXPECT_EQ(ManagerImageLoader::instance, nullptr);
    frameUntil([]() { return HttpClient::getInstance()->activeCount() == 0; });
    frames(3);
    EXPECT_EQ(ManagerImageLoader::instance, nullptr) << "the late completion did not build a new queue";
}

} // namespace
