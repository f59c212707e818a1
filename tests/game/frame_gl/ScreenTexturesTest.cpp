// Pictures of a screen that has gone are let go: the next frame finds only the cache holding them, and
// the cache drops them, while what the new screen shows stays.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "frame/BaseScreen.h"

namespace {

// Returns the texture already cached under the key, or uploads a 16 x 16 one (1024 bytes, each
// 200) and caches it. Two screens naming the same key therefore share one texture, which the
// "shared" picture below relies on.
engine::Texture2D* picture(const std::string& key)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* cached = cache->getTextureForKey(key)) return cached;
    const std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    engine::Image image;
    if (!image.initWithRawData(rgba.data(), 16, 16, true)) return nullptr;
    return cache->addImage(&image, key);
}

/// Shows the pictures named; when `next` is set it switches to it from an action on its own layer,
/// as the splash does, so the layer is still alive while the switch runs.
class PictureScreen : public BaseScreen {
public:
    static PictureScreen* create(std::vector<std::string> keys, PictureScreen* next = nullptr)
    {
        auto* screen = new PictureScreen();
        screen->keys_ = std::move(keys);
        screen->next_ = next;
        // create() hands out an autoreleased screen, so without this reference the next one could
        // be gone before the action fires.
        if (next) next->retain();
        screen->autorelease();
        return screen;
    }
    ~PictureScreen() override
    {
        // Still set only when the switch never ran; otherwise the action has given the reference
        // back itself.
        if (next_) next_->release();
    }
    void onCreateLayer(BaseLayer* layer) override
    {
        for (const std::string& key : keys_) layer->addChild(engine::Sprite::createWithTexture(picture(key)));
        if (!next_) return;
        layer->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::CallFunc::create([this] {
                                                      // The switch may end this screen, so the pointer
                                                      // moves to a local first: next_ is null by the time
                                                      // the destructor could release it, and nothing after
                                                      // the switch touches a member. The release at the
                                                      // end pays back the retain in create().
                                                      PictureScreen* next = next_;
                                                      next_ = nullptr;
                                                      AppManager::getInstance()->switchScreen(next);
                                                      next->release();
                                                  })));
    }

private:
    std::vector<std::string> keys_;
    PictureScreen* next_ = nullptr;
};

class ScreenTexturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (view_) return;
        view_ = engine::GLViewEGL::create("frame-textures", 1200, 720);
        if (view_) view_->retain(); // one GL context for the program
    }
    void SetUp() override
    {
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        AppManager::destroyInstanceForTests();
        // The cache outlives a test, and a texture left in it would make cached() true for the
        // wrong reason.
        engine::TextureCache::getInstance()->removeAllTextures();
        director->setOpenGLView(view_);
        app_ = AppManager::getInstance();
        director->runWithScene(app_);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    static bool cached(const std::string& key)
    {
        return engine::TextureCache::getInstance()->getTextureForKey(key) != nullptr;
    }

    static engine::GLViewEGL* view_;
    AppManager* app_ = nullptr;
};

engine::GLViewEGL* ScreenTexturesTest::view_ = nullptr;

TEST_F(ScreenTexturesTest, TheOldScreensPicturesGoAfterASwitchFromItsOwnAction)
{
    PictureScreen* menu = PictureScreen::create({"menu", "shared"});
    app_->switchScreen(PictureScreen::create({"splash", "shared"}, menu));
    // Two frames are about 0.033 s, short of the 0.05 s delay, so the first screen is still up.
    frames(2);
    ASSERT_TRUE(cached("splash"));
    // Six frames make 0.1 s in all, past the delay. Only the second screen's onCreateLayer asks
    // for the "menu" picture, so finding it cached proves that the switch ran.
    frames(4);
    ASSERT_TRUE(cached("menu")) << "the switch should have happened";
    frames(1);
    EXPECT_FALSE(cached("splash"));
    // Both screens show this one, so a sprite still holds it after the first screen has gone.
    EXPECT_TRUE(cached("shared"));
    EXPECT_TRUE(cached("menu"));
}

} // namespace
