/*
 * Draws real frames on a headless 1200 x 720 GL view and reads the pixels back to see how a dialog
 * dims the screen under it, then uses the same GL context to see which textures the picture list
 * removes from the cache. The view is created once and shared by both suites, while the director
 * and the app manager are set up anew for each test. Reading a pixel also runs one frame, so what
 * a test has just changed is drawn before it is read.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/BaseScreen.h"
#include "frame/MyTexture.h"

namespace {

/// A screen that fills its layer with opaque white.
class WhiteScreen : public BaseScreen {
public:
    static WhiteScreen* create()
    {
        auto* screen = new WhiteScreen();
        screen->autorelease();
        return screen;
    }
    void onCreateLayer(BaseLayer* layer) override
    {
        layer->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 1200.f, 720.f));
    }
};

class DimOverlayPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both suites here use this fixture class, so this runs once for each of them; the check
        // keeps the view made by the first.
        if (view_) return;
        view_ = engine::GLViewEGL::create("frame-gl", 1200, 720);
        if (view_) view_->retain(); // one GL context for the program
    }
    void SetUp() override
    {
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        AppManager::destroyInstanceForTests();
        view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view_);
        // Fetched only after the old instance is destroyed and the view is set, so each test
        // starts with an app manager of its own.
        app_ = AppManager::getInstance();
        director->runWithScene(app_);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
    }
    /// Red channel of the pixel at design (x, y) after one frame.
    int redAt(int x, int y)
    {
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        std::vector<uint8_t> rgba;
        // -1 is no channel value, so a failed read cannot pass for 255 or 204.
        if (!view_->readPixels(&rgba)) return -1;
        const int row = 719 - y; // rows come top-down
        // Four bytes per pixel, red first: (600, 360) lies in row 359, so its byte is (359 * 1200
        // + 600) * 4 = 1725600.
        return rgba[(static_cast<size_t>(row) * 1200 + static_cast<size_t>(x)) * 4];
    }

    static engine::GLViewEGL* view_;
    AppManager* app_ = nullptr;
};

engine::GLViewEGL* DimOverlayPixelTest::view_ = nullptr;

TEST_F(DimOverlayPixelTest, DimDialogDarkensTheWholeScreenAndLeavesWithIt)
{
    app_->switchScreen(WhiteScreen::create());
    // The undimmed value comes first, so that the 204 below is known to come from the dialog.
    EXPECT_EQ(redAt(600, 360), 255);

    BaseDialog* dialog = BaseDialog::create();
    dialog->show();
    // Black at alpha 0.2 over white: 255 * 0.8 = 204.
    for (const auto& corner : {std::pair<int, int>{1, 1}, {600, 360}, {1198, 718}}) {
        const int red = redAt(corner.first, corner.second);
        EXPECT_NEAR(red, 204, 2) << "at " << corner.first << ", " << corner.second;
    }

    dialog->dismiss();
    EXPECT_EQ(redAt(600, 360), 255);
}

// The picture list's removals reach the real texture cache (uploads need the GL context of this suite).
using PictureTextureListTest = DimOverlayPixelTest;

TEST_F(PictureTextureListTest, TrimAndClearRemoveTheListedTexturesFromTheCache)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const uint8_t pixel[4] = {255, 0, 0, 255};
    engine::Image* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(pixel, 1, 1, false));
    auto url = [](int id) { return "http://pics/" + std::to_string(id) + ".png"; };
    for (int id = 0; id < 53; ++id) {
        app_->addListRemove(id, url(id));
        // Stored under the path the list derives from the same address, since removal goes by that
        // path.
        ASSERT_NE(cache->addImage(image, ApplicationManager::pictureCachePath(url(id))), nullptr);
    }
    const std::string unlisted = ApplicationManager::pictureCachePath("http://pics/not-listed.png");
    ASSERT_NE(cache->addImage(image, unlisted), nullptr);
    image->release();

    app_->removeOldUnuser();
    ASSERT_EQ(app_->getTextures().size(), 50u);
    for (int id = 0; id < 53; ++id) {
        const bool kept = id >= 3; // the list is newest first: ids 0 to 2 were entries 50 to 52
        EXPECT_EQ(cache->getTextureForKey(ApplicationManager::pictureCachePath(url(id))) != nullptr, kept)
            << "id " << id;
    }

    app_->clearListRemove();
    EXPECT_TRUE(app_->getTextures().empty());
    for (int id = 3; id < 53; ++id) {
        EXPECT_EQ(cache->getTextureForKey(ApplicationManager::pictureCachePath(url(id))), nullptr) << "id " << id;
    }
    EXPECT_NE(cache->getTextureForKey(unlisted), nullptr) << "only listed textures leave the cache";
    // TearDown does not empty the texture cache, so the test takes out the one entry it left
    // there.
    cache->removeTextureForKey(unlisted);
}

} // namespace
