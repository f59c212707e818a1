// The reader on small maps of our own: every layer encoding, tilesets, properties and objects in the
// engine's coordinates, the way the level loader reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/data/TMXMapInfo.h"

using namespace engine;

namespace {
// The parts are joined as plain text, so sourceDir() has to end in a slash. An empty name gives
// the fixtures folder itself with its trailing slash, which is the form the in-memory test passes
// as a base folder.
std::string fixture(const std::string& name) { return testenv::sourceDir() + "tests/engine/tmx/fixtures/" + name; }

class TMXMapInfoTest : public ::testing::Test {
protected:
    // The tests take maps from create() without retaining them, so the autorelease pool is what
    // keeps them alive. Map, layer and tileset pointers are therefore good only until the end of
    // the test body.
    void TearDown() override { AutoreleasePool::current()->clear(); }
};

// The parameter is a file name inside the fixtures folder. Every file describes the same 5 x 3
// layer, so one set of expected values serves them all.
class LayerEncodingTest : public TMXMapInfoTest, public ::testing::WithParamInterface<const char*> {};

constexpr uint32_t H = TMXLayerInfo::FLIPPED_HORIZONTALLY;
constexpr uint32_t V = TMXLayerInfo::FLIPPED_VERTICALLY;
constexpr uint32_t D = TMXLayerInfo::FLIPPED_DIAGONALLY;

TEST_P(LayerEncodingTest, EveryEncodingGivesTheSameCellsWithFlagsApart)
{
    // The capture has to exist before the map is read, or messages logged during reading would be
    // missed by the check further down.
    LogCapture log;
    TMXMapInfo* map = TMXMapInfo::create(fixture(GetParam()));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getLayers().size(), 1u);
    const TMXLayerInfo* layer = map->getLayers().at(0);
    ASSERT_EQ(layer->getWidth(), 5);
    ASSERT_EQ(layer->getHeight(), 3);
    // Row 0 is the top row, as in the file.
    const std::vector<uint32_t> gids = {1, 2, 3, 0, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 0};
    // Lines up with gids index by index: index 4 is tile 4 mirrored horizontally, index 8 is tile
    // 7 with all three flags. The reader must return the gid without these bits.
    const std::vector<uint32_t> flags = {0, 0, 0, 0, H, 0, 0, V, H | V | D, 0, 0, 0, 0, D, 0};
    EXPECT_EQ(layer->getGids(), gids);
    // Cells are stored row by row, so index 8 in a layer 5 wide is column 8 % 5 = 3, row 8 / 5 =
    // 1.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(layer->getGidAt(i % 5, i / 5), gids[static_cast<size_t>(i)]) << "cell " << i;
        EXPECT_EQ(layer->getFlagsAt(i % 5, i / 5), flags[static_cast<size_t>(i)]) << "cell " << i;
    }
    // Computed as a bare index, (5, 0) would land on index 5, which holds gid 5. Getting 0 shows
    // that the column is checked against the width on its own.
    EXPECT_EQ(layer->getGidAt(5, 0), 0u);
    EXPECT_EQ(layer->getGidAt(0, -1), 0u);
    EXPECT_FALSE(log.contains("map '")) << "a clean file logs nothing";

    // The external tileset sits in a subfolder; its picture path is resolved against the .tsx.
    ASSERT_EQ(map->getTilesets().size(), 1u);
    const TMXTilesetInfo* tileset = map->getTilesets().at(0);
    EXPECT_EQ(tileset->getSource(), "tilesets/blocks.tsx");
    // The expected path keeps the ".." step: the folder of the .tsx and the image path written in
    // it are joined, not normalised.
    EXPECT_EQ(tileset->getImagePath(), fixture("tilesets/../images/blocks.png"));
    EXPECT_EQ(map->getTilesetForGid(12), tileset);
    // The tileset has 16 tiles starting at gid 1, so 17 is the first gid that belongs to no
    // tileset.
    EXPECT_EQ(map->getTilesetForGid(17), nullptr);
    // Tile properties are looked up by the id inside the tileset, counted from 0, not by gid: id 4
    // here is gid 5.
    ASSERT_NE(tileset->getTileProperties(4), nullptr);
    EXPECT_EQ(tmxValue(*tileset->getTileProperties(4), "solid"), "true");
}

INSTANTIATE_TEST_SUITE_P(Encodings, LayerEncodingTest,
                         ::testing::Values("layer_csv.tmx", "layer_base64.tmx", "layer_zlib.tmx", "layer_gzip.tmx",
                                           "layer_xml.tmx"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             // Cuts the 6 characters of "layer_" and the 4 of ".tmx", so
                             // "layer_csv.tmx" becomes "csv". The dot could not stay, because
                             // GoogleTest allows only letters, digits and underscores in these
                             // names.
                             return name.substr(6, name.size() - 10);
                         });

TEST_F(TMXMapInfoTest, TileRectanglesFollowMarginAndSpacing)
{
    TMXMapInfo* map = TMXMapInfo::create(fixture("layer_csv.tmx"));
    ASSERT_NE(map, nullptr);
    const TMXTilesetInfo* tileset = map->getTilesets().at(0);
    struct Case {
        uint32_t gid;
        Rect rect;
    };
    // 32 px tiles, margin 1, spacing 2, four columns: column c starts at 1 + 34 c.
    const Case cases[] = {{1, Rect(1, 1, 32, 32)}, {4, Rect(103, 1, 32, 32)}, {5, Rect(1, 35, 32, 32)},
                          {16, Rect(103, 103, 32, 32)}};
    // Rows step by 34 as well. Gid 16 is id 15, so column 3 and row 3, which puts both coordinates
    // at 1 + 34 * 3 = 103; gid 5 is id 4 and starts the second row at y = 35.
    for (const Case& c : cases) {
        Rect rect;
        ASSERT_TRUE(tileset->getTileRect(c.gid, &rect)) << c.gid;
        EXPECT_EQ(rect, c.rect) << c.gid;
    }
    Rect unused;
    // Gid 0 means an empty cell and 17 lies one past the last tile; neither has a rectangle.
    EXPECT_FALSE(tileset->getTileRect(0, &unused));
    EXPECT_FALSE(tileset->getTileRect(17, &unused));
}

class LevelMapTest : public TMXMapInfoTest {
protected:
    void SetUp() override
    {
        _map = TMXMapInfo::create(fixture("level.tmx"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use _map and _group without checking them again.
        ASSERT_NE(_map, nullptr);
        _group = _map->getObjectGroup("GameObject");
        ASSERT_NE(_group, nullptr);
    }
    // Returns a reference into the group's own list, because one test compares the object's
    // address with what getObject() returns.
    const TMXObject& object(size_t i) const { return _group->getObjects().at(i); }

    TMXMapInfo* _map = nullptr;
    TMXObjectGroup* _group = nullptr;
};

TEST_F(LevelMapTest, MapPropertiesTilesetsAndLayerAttributes)
{
    EXPECT_EQ(_map->getMapSize(), Size(100, 20));
    EXPECT_EQ(_map->getTileSize(), Size(36, 36));
    EXPECT_EQ(_map->getProperty("idx"), "3");
    EXPECT_EQ(_map->getProperty("title"), "Jungle & river");
    EXPECT_EQ(_map->getProperty("note"), "first line\nsecond line");
    EXPECT_EQ(_map->getProperty("absent"), "");

    // Inline and external tilesets side by side; lookups go by first gid.
    ASSERT_EQ(_map->getTilesets().size(), 2u);
    // The second tileset starts at gid 9 and has 16 tiles, so it ends at 24. Gids 8 and 9 test the
    // border between the two, 24 and 25 the end of the last one.
    EXPECT_EQ(_map->getTilesetForGid(8)->getName(), "ground");
    EXPECT_EQ(_map->getTilesetForGid(9)->getName(), "blocks");
    EXPECT_EQ(_map->getTilesetForGid(24)->getName(), "blocks");
    EXPECT_EQ(_map->getTilesetForGid(25), nullptr);
    EXPECT_EQ(tmxValue(*_map->getTilesetForGid(3)->getTileProperties(2), "kind"), "grass");

    const TMXLayerInfo* back = _map->getLayer("Back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());
    EXPECT_FLOAT_EQ(back->getOpacity(), 0.5f);
    EXPECT_EQ(back->getOffset(), Vec2(4, -8));
    EXPECT_EQ(tmxValue(back->getProperties(), "parallax"), "0.25");
    // Row 19 is the bottom row of the 20, and (99, 19) is the very last cell, so a short or
    // shifted layer would show up here.
    EXPECT_EQ(back->getGidAt(0, 19), 3u);
    EXPECT_EQ(back->getGidAt(99, 19), 9u);
    EXPECT_EQ(back->getFlagsAt(99, 19), TMXLayerInfo::FLIPPED_HORIZONTALLY);
    EXPECT_EQ(back->getGidAt(50, 5), 12u);
    // The order number runs through tile layers and object groups together, which keeps the
    // drawing order across both kinds.
    EXPECT_EQ(back->getOrder(), 0);
    EXPECT_EQ(_group->getOrder(), 1);
    EXPECT_EQ(_map->getObjectGroup("Decor")->getOrder(), 2);
    EXPECT_EQ(_map->getObjectGroup("Missing"), nullptr);
}

TEST_F(LevelMapTest, ObjectsAreDictionariesInEngineSpace)
{
    ASSERT_EQ(_group->getObjects().size(), 7u);
    // Map height 20 x 36 = 720 px; "y" is the lower-left corner, y up.
    struct Case {
        size_t index;
        const char* key;
        const char* value;
    };
    // All values are text, and a missing one reads as "". For ordinary objects y is 720 - (file y
    // + height), so object 0 with height 72 and y 0 has its top edge at 648 in the file. The tile
    // object subtracts no height: 720 - 300 = 420.
    const Case cases[] = {
        {0, "type", "0"},       {0, "x", "0"},          {0, "y", "0"},          {0, "width", "1200"},
        {0, "height", "72"},    {0, "name", "land"},
        // "class" stands in for "type"; a property replaces the attribute of the same name.
        {1, "type", "3"},       {1, "x", "150"},        {1, "y", "148"},
        {2, "x", "1300.5"},     {2, "y", "72"},         {2, "subType", "2"},    {2, "life", "1"},
        {2, "isWait", "false"}, {2, "speed", "0"},      {2, "beginPos", "3,-2"}, {2, "midPos", ""},
        {2, "name", ""},        {3, "rotation", "45"},  {3, "y", "280"},        {3, "type", "8"},
        // A tile object's file y is its bottom edge.
        {4, "y", "420"},        {4, "gid", "9"},
        {5, "y", "20"},         {6, "y", "10"},         {6, "width", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object(c.index).get(c.key), c.value) << "object " << c.index << " '" << c.key << "'";
    }
    EXPECT_EQ(object(4).shape, TMXObject::Shape::Tile);
    EXPECT_EQ(object(4).gidFlags, TMXLayerInfo::FLIPPED_HORIZONTALLY);
    EXPECT_EQ(object(5).shape, TMXObject::Shape::Polygon);
    // Points are relative to the object and have y up as well, so the second point is written as
    // 72,-36 in the file.
    EXPECT_EQ(object(5).points, (std::vector<Vec2>{{0, 0}, {72, 36}, {72, 0}}));
    EXPECT_EQ(object(6).shape, TMXObject::Shape::Point);
    EXPECT_EQ(_map->getObjectGroup("Decor")->getObjects().at(0).shape, TMXObject::Shape::Ellipse);
    EXPECT_EQ(_group->getObject("sign"), &object(4));
    EXPECT_EQ(_group->getObject("nobody"), nullptr);
}

TEST_F(TMXMapInfoTest, ReadsNamesThroughTheSearchPaths)
{
    // The game names its levels relative to the resource root ("conf/Level_1.tmx").
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({testenv::sourceDir() + "tests/engine"});
    TMXMapInfo* map = TMXMapInfo::create("tmx/fixtures/layer_zlib.tmx");
    // FileUtils is shared by the whole process. The old paths go back before the first assertion,
    // since a failing ASSERT returns at once and would leave the changed paths to later tests.
    files->setSearchPaths(saved);
    ASSERT_NE(map, nullptr);
    // The map keeps the name it was asked for, not the full path found through the search paths.
    EXPECT_EQ(map->getFileName(), "tmx/fixtures/layer_zlib.tmx");
    EXPECT_EQ(map->getTilesets().at(0)->getName(), "blocks");
}

TEST_F(TMXMapInfoTest, ReadingFromMemoryResolvesTilesetsAgainstTheBaseFolder)
{
    const std::string xml = R"(<map orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16">
        <tileset firstgid="1" source="tilesets/blocks.tsx"/>
        <layer name="a"><data encoding="csv">1,16</data></layer></map>)";
    // XML held in memory has no folder of its own, so the relative .tsx path can only be found
    // through the base folder given here.
    TMXMapInfo* map = TMXMapInfo::createWithXML(xml, fixture(""));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTilesets().at(0)->getName(), "blocks");
    EXPECT_EQ(map->getLayer("a")->getGidAt(1, 0), 16u);
    // Layer size defaults to the map's.
    EXPECT_EQ(map->getLayer("a")->getWidth(), 2);
}

} // namespace
