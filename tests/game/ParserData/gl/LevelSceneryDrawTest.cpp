// Map 1's scenery drawn from its TMX through the engine's map node: ground pixels where its ground lands
// lie, and the background in its gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ParserData/ParserTmx.h"
#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TMXTiledMap.h"
#include "utils/GameConstants.h"

using namespace engine;

namespace {
// The view is as wide as one chunk and as high as 20 rows of 36 pixels.
constexpr int kWidth = 1200, kHeight = 720;

// All tests share one headless view, made before the first and ended after the last, while search
// paths, pool and textures are reset for each test.
class LevelSceneryDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        _view = GLViewEGL::create("level-test", kWidth, kHeight);
        // The pool is emptied after each test, so the suite needs a reference of its own to keep
        // the view.
        if (_view) _view->retain();
    }
    static void TearDownTestSuite()
    {
        // The caches go before the view ends, because their GL objects can only be deleted while
        // its context exists.
        TextureCache::getInstance()->purge();
        GLProgramCache::getInstance()->purge();
        if (_view) {
            _view->end();
            _view->release();
            _view = nullptr;
        }
    }
    void SetUp() override
    {
        if (!_view) GTEST_SKIP() << "no headless EGL context on this machine";
        _saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({testenv::binaryDir() + "assets/"});
    }
    void TearDown() override
    {
        FileUtils::getInstance()->setSearchPaths(_saved);
        AutoreleasePool::current()->clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    /// Draws the map scrolled so that map x `left` is the view's left edge.
    void draw(TMXTiledMap* map, float left)
    {
        // Moving the map left by `left` brings that map x to view x 0.
        map->setPosition(Vec2(-left, 0));
        _view->makeCurrent();
        // painted() takes black for background, so the clear colour must stay below its threshold.
        _renderer.setClearColor(Color4F(0, 0, 0, 1));
        _renderer.beginFrame(Size(kWidth, kHeight), kWidth, kHeight);
        map->visit(&_renderer, AffineTransform::identity(), 0);
        _renderer.render();
        ASSERT_TRUE(_view->readPixels(&_pixels));
    }

    /// True when the pixel at view point (x, y), y up, is not the black background.
    bool painted(int x, int y) const
    {
        // The pixels are stored from the top row down with four bytes each, while y counts up. For
        // y 10 the row is 720 - 1 - 10 = 709, so x 0 starts at byte 709 * 1200 * 4.
        const uint8_t* p = &_pixels[static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) * 4)];
        // One channel above 20 of 255 is enough. Alpha is ignored, and a very dark pixel counts as
        // background.
        return p[0] > 20 || p[1] > 20 || p[2] > 20;
    }

    static GLViewEGL* _view;
    std::vector<std::string> _saved;
    Renderer _renderer;
    std::vector<uint8_t> _pixels;
};

GLViewEGL* LevelSceneryDrawTest::_view = nullptr;

// Checks the scenery against the object list: the tiles and the lands are separate data in the
// file, and a land without ground drawn on it, or ground drawn over a gap, fails here.
TEST_F(LevelSceneryDrawTest, MapOneShowsGroundWhereItsLandsLieAndNothingInItsGaps)
{
    TMXTiledMap* map = ParserTmx::getBGLevel(1);
    ASSERT_NE(map, nullptr);
    std::vector<ObjectGame*> records = ParserTmx::getDataLevel(1);
    ASSERT_FALSE(records.empty());
    const float mapWidth = map->getContentSize().width;

    // Ground lands (the plain lands standing on the bottom rows, not the ledges) and the gaps between them.
    std::vector<std::pair<float, float>> grounds;
    for (const ObjectGame* r : records) {
        if (r->getType() == OBJECT_LAND && r->getInitPosition().y < 150) {
            grounds.push_back({r->getInitPosition().x, r->getInitPosition().x + r->getSize().width});
        }
    }
    // Sorted by left edge, so that neighbours in the list enclose a gap.
    std::sort(grounds.begin(), grounds.end());
    ASSERT_GE(grounds.size(), 3u);
    int probes = 0, gapProbes = 0;
    // Steps by a full view, so each map x is probed in one view only. A map 3600 wide takes views
    // at 0, 1200 and 2400.
    for (float left = 0; left < mapWidth; left += kWidth) {
        draw(map, left);
        if (left == 0) {
            Image shot;
            // The picture is for looking at; no check depends on it.
            if (shot.initWithRawData(_pixels.data(), kWidth, kHeight, false)) {
                shot.saveToPng(testenv::makeTempDir("level-draw") + "map1.png");
            }
        }
        for (const ObjectGame* r : records) {
            if (r->getType() != OBJECT_LAND) continue;
            const Vec2 p = r->getInitPosition();
            const Size s = r->getSize();
            // Stays 4 pixels off both ends so that edge pixels do not decide. A land from 0 to 72
            // is probed at 4, 34 and 64.
            for (float x = p.x + 4; x < p.x + s.width - 4; x += 30) {
                const int vx = static_cast<int>(x - left);
                // A land may cross the view's edge; the part outside is probed in the neighbouring
                // view.
                if (vx < 0 || vx >= kWidth) continue;
                EXPECT_TRUE(painted(vx, static_cast<int>(p.y + s.height / 2))) << "land at map x " << x << ", y " << p.y;
                ++probes;
            }
        }
        // Just above the bottom, between two grounds, the background shows.
        for (size_t i = 0; i + 1 < grounds.size(); ++i) {
            const float gap0 = grounds[i].second, gap1 = grounds[i + 1].first;
            // Grounds that touch or overlap leave nothing to probe. A gap from 100 to 172 is
            // probed at 104, 124, 144 and 164.
            for (float x = gap0 + 4; x < gap1 - 4; x += 20) {
                const int vx = static_cast<int>(x - left);
                if (vx < 0 || vx >= kWidth) continue;
                EXPECT_FALSE(painted(vx, 10)) << "gap at map x " << x;
                ++gapProbes;
            }
        }
    }
    // The checks above sit in loops that would pass without a single probe, so the counts make
    // sure that lands and gaps were really looked at.
    EXPECT_GT(probes, 100);
    EXPECT_GT(gapProbes, 10);
    ParserTmx::releaseAll(records);
}
} // namespace
