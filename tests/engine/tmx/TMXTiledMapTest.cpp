// The map node without GL: its layer children, lookups, and which cells a draw would emit for a
// view of the design area, however the map is scrolled, scaled, mirrored or rotated.
#include <gtest/gtest.h>

#include <string>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"

using namespace engine;

namespace {
// The tests use maps straight from create() without retaining or releasing them, so clearing the
// pool after each test is what lets them go.
class TMXTiledMapTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current()->clear(); }
};

TEST_F(TMXTiledMapTest, BuildsOneLayerChildPerTileLayerWithTheMapData)
{
    TMXTiledMap* map = TMXTiledMap::create(testenv::sourceDir() + "tests/engine/tmx/fixtures/level.tmx");
    ASSERT_NE(map, nullptr);
    // Size in pixels is the cell count times the tile size: 100 x 36 = 3600 wide and 20 x 36 = 720
    // high.
    EXPECT_EQ(map->getContentSize(), Size(3600, 720));
    EXPECT_EQ(map->getMapSize(), Size(100, 20));
    EXPECT_EQ(map->getTileSize(), Size(36, 36));
    EXPECT_EQ(map->getProperty("idx"), "3");
    ASSERT_NE(map->getObjectGroup("GameObject"), nullptr);
    EXPECT_EQ(map->getObjectGroup("GameObject")->getObjects().size(), 7u);
    EXPECT_EQ(map->getObjectGroups().size(), 2u);

    ASSERT_EQ(map->getChildrenCount(), 1u);
    TMXLayer* back = map->getLayer("Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(map->getChildByName("Back"), back);
    EXPECT_EQ(map->getLayer("Front"), nullptr);
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(back->getOpacity(), 128);
    // File offset (4, -8) is y down.
    EXPECT_EQ(back->getPosition(), Vec2(4, 8));
    EXPECT_EQ(back->getProperty("parallax"), "0.25");
    // The flip bits come back through the out parameter and the GID without them. Cell (99, 19) is
    // the last column of the bottom row; column 100 is one past the edge and has to read as 0, the
    // GID of an empty cell.
    uint32_t flags = 0;
    EXPECT_EQ(back->getTileGIDAt(Vec2(99, 19), &flags), 9u);
    EXPECT_EQ(flags, TMXLayerInfo::FLIPPED_HORIZONTALLY);
    EXPECT_EQ(back->getTileGIDAt(Vec2(100, 19)), 0u);
    // Rows count down from the top while positions are y up, so row 19 sits at y 0 and row 0 at 19
    // x 36 = 684. Column 2 starts at 2 x 36 = 72.
    EXPECT_EQ(back->getPositionAt(Vec2(0, 19)), Vec2(0, 0));
    EXPECT_EQ(back->getPositionAt(Vec2(2, 0)), Vec2(72, 684));
}

TEST_F(TMXTiledMapTest, RefusesWhatItCannotShow)
{
    LogCapture log;
    EXPECT_EQ(TMXTiledMap::create("no/such/Level_9.tmx"), nullptr);
    EXPECT_TRUE(log.contains("no/such/Level_9.tmx"));
    // The layer holds the four values that a 2 x 2 map needs, so the orientation is what gets
    // refused, as the logged text confirms.
    const std::string iso = R"(<map orientation="isometric" width="2" height="2" tilewidth="64" tileheight="32">
        <layer name="a"><data encoding="csv">0,0,0,0</data></layer></map>)";
    EXPECT_EQ(TMXTiledMap::createWithXML(iso, ""), nullptr);
    EXPECT_TRUE(log.contains("only orthogonal maps"));
}

/// A level-sized map: 1000 x 20 cells of 36 px (36,000 px wide), every cell filled.
std::string wideMapXml(int tileHeightInTileset)
{
    std::string cells;
    cells.reserve(20000 * 2);
    // Cells all hold GID 1, the tileset's single tile, at two characters each with the comma,
    // which is what the reserve above allows for.
    for (int i = 0; i < 20000; ++i) cells += i ? ",1" : "1";
    return R"(<map orientation="orthogonal" width="1000" height="20" tilewidth="36" tileheight="36">)"
           R"(<tileset firstgid="1" name="t" tilewidth="36" tileheight=")" +
           std::to_string(tileHeightInTileset) + R"(" tilecount="1" columns="1"/>)"
           R"(<layer name="Ground"><data encoding="csv">)" + cells + "</data></layer></map>";
}

// Position, scales and rotation go on the map, and the expected range is inclusive at both ends.
// Scrolled by -18000, the view starts at column 18000 / 36 = 500 and ends at 19200 / 36 = 533.3,
// so the last column is 533. A last index below the first, as in {0, -1, 0, -1}, stands for an
// empty range.
struct CullCase {
    const char* label;
    Vec2 position;
    float scaleX, scaleY, rotation;
    int tileHeight; // of the tileset's pictures; above 36 they reach into the rows above
    TMXLayer::TileRange expected;
};

class CullingTest : public TMXTiledMapTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullingTest, OnlyCellsInsideTheDesignAreaAreEmitted)
{
    const CullCase& c = GetParam();
    TMXTiledMap* map = TMXTiledMap::createWithXML(wideMapXml(c.tileHeight), "");
    ASSERT_NE(map, nullptr);
    map->setPosition(c.position);
    map->setScaleX(c.scaleX);
    map->setScaleY(c.scaleY);
    map->setRotation(c.rotation);
    TMXLayer* layer = map->getLayer("Ground");
    // The map's placement reaches the layer through its node-to-world transform, so the view can
    // stay a fixed rectangle in world coordinates.
    const TMXLayer::TileRange range = layer->visibleTileRange(layer->getNodeToWorldTransform(), Rect(0, 0, 1200, 720));
    // An empty range is compared by emptiness alone, so its exact bounds are free to differ from
    // the table's.
    if (c.expected.empty()) {
        EXPECT_TRUE(range.empty());
        return;
    }
    EXPECT_EQ(range.firstColumn, c.expected.firstColumn);
    EXPECT_EQ(range.lastColumn, c.expected.lastColumn);
    EXPECT_EQ(range.firstRow, c.expected.firstRow);
    EXPECT_EQ(range.lastRow, c.expected.lastRow);
}

// Rows count from the top (row 19 is the bottom one). The view is 1200 x 720 = 33.3 x 20 cells.
const CullCase kCullCases[] = {
    {"at origin", {0, 0}, 1, 1, 0, 36, {0, 33, 0, 19}},
    {"scrolled half way", {-18000, 0}, 1, 1, 0, 36, {500, 533, 0, 19}},
    {"scrolled to the end", {-34800, 0}, 1, 1, 0, 36, {966, 999, 0, 19}},
    {"zoomed out", {0, 0}, 0.5f, 0.5f, 0, 36, {0, 66, 0, 19}},
    {"half below the view", {0, -360}, 1, 1, 0, 36, {0, 33, 0, 9}},
    // Pictures three cells tall drawn from cells below the view still show in it.
    {"tall tiles below the view", {0, -360}, 1, 1, 0, 108, {0, 33, 0, 11}},
    {"mirrored", {36000, 0}, -1, 1, 0, 36, {966, 999, 0, 19}},
    {"rotated a quarter turn", {0, 720}, 1, 1, 90, 36, {0, 20, 0, 19}},
    {"right of the view", {5000, 0}, 1, 1, 0, 36, {0, -1, 0, -1}},
    {"above the view", {0, 800}, 1, 1, 0, 36, {0, -1, 0, -1}},
};

INSTANTIATE_TEST_SUITE_P(Views, CullingTest, ::testing::ValuesIn(kCullCases),
                         [](const ::testing::TestParamInfo<CullCase>& param) {
                             // Test names cannot hold spaces, so "at origin" becomes "at_origin".
                             // Labels must stay unique after this change.
                             std::string name = param.param.label;
                             for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                             return name;
                         });

} // namespace
