// The map node drawn with real GL into a headless framebuffer: the right tile pictures land in the
// right cells with their flips, and only the cells in view are emitted as the map scrolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"

using namespace engine;

namespace {
struct RGB {
    uint8_t r, g, b;
    bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const RGB& c)
{
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

const RGB kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 0},
    kMagenta{255, 0, 255}, kBlack{0, 0, 0};

constexpr int kTile = 36;
constexpr int kColumns = 40;
constexpr int kRows = 20;
constexpr uint32_t H = TMXLayerInfo::FLIPPED_HORIZONTALLY;
constexpr uint32_t V = TMXLayerInfo::FLIPPED_VERTICALLY;
constexpr uint32_t D = TMXLayerInfo::FLIPPED_DIAGONALLY;

/// 2 x 2 tiles of 36 px: 1 red left / blue right, 2 green top / white bottom, 3 yellow, 4 magenta.
void writeTilesPicture(const std::string& path)
{
    const int size = 2 * kTile;
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int tile = (y / kTile) * 2 + x / kTile + 1;
            const int lx = x % kTile, ly = y % kTile;
            const RGB c = tile == 1 ? (lx < kTile / 2 ? kRed : kBlue)
                          : tile == 2 ? (ly < kTile / 2 ? kGreen : kWhite)
                          : tile == 3 ? kYellow
                                      : kMagenta;
            uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), size, size, false));
    ASSERT_TRUE(image.saveToPng(path));
}

class TMXLayerDrawTest : public ::testing::Test {
protected:
    // One context for the whole suite, as a process has: GL objects cached by the engine belong to it.
    static void SetUpTestSuite()
    {
        _view = GLViewEGL::create("tmx-test", 1200, 720);
        if (_view) _view->retain();
    }

    static void TearDownTestSuite()
    {
        // GL objects the caches hold belong to the context that ends here.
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
        _dir = testenv::makeTempDir("tmx-draw");
        writeTilesPicture(_dir + "tiles.png");
        // Bottom row (row 19): plain, mirrored, two-tone vertical, flipped, yellow, empty, transposed;
        // the last column holds magenta, outside the first view.
        std::vector<uint32_t> cells(kColumns * kRows, 0);
        const size_t bottom = static_cast<size_t>((kRows - 1) * kColumns);
        cells[bottom + 0] = 1;
        cells[bottom + 1] = 1 | H;
        cells[bottom + 2] = 2;
        cells[bottom + 3] = 2 | V;
        cells[bottom + 4] = 3;
        cells[bottom + 6] = 1 | D;
        cells[bottom + kColumns - 1] = 4;
        std::string csv;
        for (size_t i = 0; i < cells.size(); ++i) csv += (i ? "," : "") + std::to_string(cells[i]);
        const std::string xml =
            R"(<map orientation="orthogonal" width="40" height="20" tilewidth="36" tileheight="36">)"
            R"(<tileset firstgid="1" name="t" tilewidth="36" tileheight="36" tilecount="4" columns="2">)"
            R"(<image source="tiles.png" width="72" height="72"/></tileset>)"
            R"(<layer name="Ground"><data encoding="csv">)" +
            csv + "</data></layer></map>";
        _map = TMXTiledMap::createWithXML(xml, _dir);
        ASSERT_NE(_map, nullptr);
        _map->retain();
    }

    void TearDown() override
    {
        if (_map) _map->release();
        AutoreleasePool::current()->clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    void drawFrame()
    {
        _view->makeCurrent();
        _renderer.setClearColor(Color4F(0, 0, 0, 1));
        _renderer.beginFrame(Size(1200, 720), 1200, 720);
        _map->visit(&_renderer, AffineTransform::identity(), 0);
        _renderer.render();
        ASSERT_TRUE(_view->readPixels(&_pixels));
    }

    /// Colour at design point (x, y), y up.
    RGB at(int x, int y) const
    {
        const uint8_t* p = &_pixels[static_cast<size_t>(((719 - y) * 1200 + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    static GLViewEGL* _view;
    TMXTiledMap* _map = nullptr;
    Renderer _renderer;
    std::string _dir;
    std::vector<uint8_t> _pixels;
};

GLViewEGL* TMXLayerDrawTest::_view = nullptr;

TEST_F(TMXLayerDrawTest, TilesLandInTheirCellsWithTheirFlips)
{
    drawFrame();
    struct Probe {
        int column;
        int x, y; // inside the cell, pixels from its lower-left corner
        RGB expected;
    };
    const Probe probes[] = {
        {0, 9, 18, kRed},    {0, 27, 18, kBlue},   // as drawn in the picture
        {1, 9, 18, kBlue},   {1, 27, 18, kRed},    // mirrored
        {2, 18, 27, kGreen}, {2, 18, 9, kWhite},   // green on top
        {3, 18, 27, kWhite}, {3, 18, 9, kGreen},   // flipped upside down
        {4, 18, 18, kYellow}, {5, 18, 18, kBlack}, // empty cell
        {6, 18, 27, kRed},   {6, 18, 9, kBlue},    // transposed: left half becomes the top
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(at(p.column * kTile + p.x, p.y), p.expected) << "column " << p.column << " at " << p.x << "," << p.y;
    }
    EXPECT_EQ(at(18, kTile + 18), kBlack) << "row above the bottom is empty";
    EXPECT_EQ(_map->getLayer("Ground")->getDrawnTileCount(), 6u) << "the magenta cell is out of view";
}

TEST_F(TMXLayerDrawTest, ScrollingShowsTheFarEndAndEmitsOnlyWhatIsInView)
{
    // The map is 1440 px wide; scrolled so its right edge meets the view's.
    _map->setPosition(Vec2(1200 - kColumns * kTile, 0));
    drawFrame();
    EXPECT_EQ(at(1200 - kTile / 2, 18), kMagenta);
    // Cell 6 now spans -24..12: its right part shows, cells 0 to 5 are out of view.
    EXPECT_EQ(at(6, 27), kRed);
    EXPECT_EQ(at(30, 18), kBlack);
    EXPECT_EQ(_map->getLayer("Ground")->getDrawnTileCount(), 2u);

    // A hidden layer draws nothing at all.
    _map->setPosition(Vec2::zero());
    _map->getLayer("Ground")->setVisible(false);
    drawFrame();
    EXPECT_EQ(at(9, 18), kBlack);
}

} // namespace
