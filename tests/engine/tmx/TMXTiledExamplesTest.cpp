// The reader on maps that Tiled itself wrote (Debian's tiled package examples), checked against what
// Tiled exports from the same files: JSON for attributes, properties, tilesets and objects, and the
// GameMaker room format for the tiles, because it is the one export that writes cells as plain numbers
// (JSON keeps the file's base64 + zlib). Skipped when the package is missing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/TMXMapInfo.h"

using namespace engine;

namespace {
// Ends in a slash because map names and the shell pattern for the pictures are appended directly.
const std::string kExamples = "/usr/share/doc/tiled/examples/";

// One example map. The gzipped flag makes SetUp unpack the file into a temp folder first, so that
// Tiled and the reader both get the same plain file.
struct ExampleMap {
    const char* path; // under kExamples
    bool gzipped;
};

// A file that cannot be opened gives an empty string rather than an error; for the exports this
// then surfaces as a parse error in loadJson().
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// gzread() returns the number of bytes read, 0 at the end and a negative number on an error, so n
// == 0 after the loop means the input was read to its end. The output stream closes on return,
// before the caller uses the copy.
bool gunzip(const std::string& from, const std::string& to)
{
    gzFile in = gzopen(from.c_str(), "rb");
    if (!in) return false;
    std::ofstream out(to, std::ios::binary);
    char buffer[16384];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) out.write(buffer, n);
    gzclose(in);
    return n == 0 && out.good();
}

// Takes what follows the last slash, or the whole text when there is none: "a/b.png" gives
// "b.png".
std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reader gives "" for an attribute the file leaves out, where the JSON side counts as 0, so
// empty text has to count as 0 too.
double numberOf(const std::string& text) { return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr); }

// RapidJSON's operator[] asserts on a missing member, so optional numbers go through FindMember().
// A missing or non-numeric member gives the fallback; the default of 0 suits values such as
// spacing, margin and offsets.
double jsonNumber(const rapidjson::Value& object, const char* name, double fallback = 0.0)
{
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

// Text counterpart of jsonNumber(): a missing member or one of another type reads as "", which
// equals what the reader returns for an absent attribute.
std::string jsonString(const rapidjson::Value& object, const char* name)
{
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

/// Every property Tiled exported is in `ours` with the same value, compared by its declared type.
void expectSameProperties(const rapidjson::Value& owner, const TMXProperties& ours, const std::string& where)
{
    // The check runs one way only. Properties found just in ours are not reported, which it needs
    // for objects, whose dictionary also holds attributes such as x, y and gid.
    auto it = owner.FindMember("properties");
    if (it == owner.MemberEnd()) return;
    for (const rapidjson::Value& p : it->value.GetArray()) {
        const std::string name = p["name"].GetString();
        const std::string type = jsonString(p, "type");
        SCOPED_TRACE(where + " property " + name);
        // The at() below needs the name to exist. A failing ASSERT leaves this helper only: the
        // owner's remaining properties go unchecked, but the calling test goes on.
        ASSERT_TRUE(ours.count(name)) << "missing";
        const std::string& text = ours.at(name);
        const rapidjson::Value& value = p["value"];
        if (type == "int") {
            EXPECT_EQ(text, std::to_string(value.GetInt64()));
        } else if (type == "float") {
            // Compared as numbers, because the same value can be written with different digits in
            // the two files.
            EXPECT_NEAR(numberOf(text), value.GetDouble(), 1e-6);
        } else if (type == "bool") {
            EXPECT_EQ(text, value.GetBool() ? "true" : "false");
        } else if (type == "file") {
            // Tiled rewrites file paths relative to the export's folder.
            EXPECT_EQ(baseName(text), baseName(value.GetString()));
        } else if (value.IsString()) {
            // Reached by plain strings, by other types stored as text and by properties without a
            // type. Values that are not text and have no branch above are not compared.
            EXPECT_EQ(text, value.GetString());
        }
    }
}

// Each test exports its map with Tiled in two formats, parses both exports and reads the same
// source file with TMXMapInfo. The test bodies then only compare _map with _json, and with _room
// where needed.
class TiledExamplesTest : public ::testing::TestWithParam<ExampleMap> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does.
        // At that point _map is null and _dir is empty.
        if (::access("/usr/bin/tiled", X_OK) != 0) GTEST_SKIP() << "the tiled package is not installed";
        const std::string source = kExamples + GetParam().path;
        if (::access(source.c_str(), R_OK) != 0) GTEST_SKIP() << source << " is not installed";
        _dir = testenv::makeTempDir("tmx-tiled-examples");
        if (GetParam().gzipped) {
            // The gunzipped copy sits in a temp folder; its picture is not needed for reading.
            std::string name = baseName(source);
            // Drops the three characters of ".gz", so "orthogonal-outside.tmx.gz" is unpacked as
            // "orthogonal-outside.tmx".
            name.resize(name.size() - 3);
            _mapPath = _dir + name;
            ASSERT_TRUE(gunzip(source, _mapPath));
            // Tiled counts the tiles of a picture it can load; link the pictures beside the copy.
            ASSERT_EQ(std::system(("ln -s " + kExamples + "*.png '" + _dir + "'").c_str()), 0);
        } else {
            _mapPath = source;
        }
        // Both exports are made from _mapPath, the file the reader opens below, so the two sides
        // describe the same input.
        ASSERT_TRUE(exportWithTiled("json", _dir + "map.json"));
        ASSERT_TRUE(exportWithTiled("yy", _dir + "map.yy"));
        // An ASSERT failing inside loadJson() returns from that function alone and SetUp carries
        // on. GoogleTest still sees the fatal failure and leaves out the test body.
        loadJson(_dir + "map.json", &_json, rapidjson::kParseDefaultFlags);
        // GameMaker room files have trailing commas.
        loadJson(_dir + "map.yy", &_room, rapidjson::kParseTrailingCommasFlag);
        _map = TMXMapInfo::create(_mapPath);
        ASSERT_NE(_map, nullptr);
        // Takes a reference of our own, so the map does not depend on the autorelease pool during
        // the test. TearDown gives it back and then clears the pool, which drops the pool's
        // reference.
        _map->retain();
    }

    void TearDown() override
    {
        // The map stays null when SetUp skipped or failed before reading it.
        if (_map) _map->release();
        AutoreleasePool::current()->clear();
    }

    // Runs the Tiled program once and waits for it. Success needs both an exit status of 0 and a
    // readable output file.
    bool exportWithTiled(const std::string& format, const std::string& out)
    {
        const std::string runtime = _dir + "xdg";
        // The offscreen platform lets this Qt program run without a display, and Qt expects its
        // runtime folder to be closed to other users, hence mode 700. Embedding the tilesets puts
        // the contents of external .tsx files into the export, where the tileset test looks for
        // them.
        const std::string command = "mkdir -p -m 700 '" + runtime + "' && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" +
                                    runtime + "' tiled --embed-tilesets --export-map " + format + " '" + _mapPath +
                                    "' '" + out + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 && ::access(out.c_str(), R_OK) == 0;
    }

    static void loadJson(const std::string& path, rapidjson::Document* document, unsigned flags)
    {
        const std::string text = readText(path);
        // RapidJSON takes parse flags as template arguments, fixed at compile time, so the
        // run-time value can only choose between two calls. Any flag other than the trailing comma
        // one has no effect here.
        if (flags & rapidjson::kParseTrailingCommasFlag) {
            document->Parse<rapidjson::kParseTrailingCommasFlag>(text.c_str());
        } else {
            document->Parse(text.c_str());
        }
        ASSERT_FALSE(document->HasParseError())
            << path << ": " << rapidjson::GetParseError_En(document->GetParseError());
    }

    // The height against which the object test turns Tiled's downward y into the engine's upward
    // y. It needs _json to be loaded.
    double mapPixelHeight() const { return _json["height"].GetDouble() * _json["tileheight"].GetDouble(); }

    // Ends in a slash; file names are appended to it directly.
    std::string _dir;
    std::string _mapPath;
    rapidjson::Document _json;
    // The GameMaker room, consulted only when the JSON export holds no cells as numbers.
    rapidjson::Document _room;
    TMXMapInfo* _map = nullptr;
};

TEST_P(TiledExamplesTest, MapAttributesPropertiesAndTilesetsMatchTiledExport)
{
    EXPECT_EQ(_map->getMapSize().width, _json["width"].GetDouble());
    EXPECT_EQ(_map->getMapSize().height, _json["height"].GetDouble());
    EXPECT_EQ(_map->getTileSize().width, _json["tilewidth"].GetDouble());
    EXPECT_EQ(_map->getTileSize().height, _json["tileheight"].GetDouble());
    const std::string orientation = _json["orientation"].GetString();
    // Any name other than the first three counts as hexagonal.
    const TMXMapInfo::Orientation expected = orientation == "orthogonal"  ? TMXMapInfo::Orientation::Orthogonal
                                             : orientation == "isometric" ? TMXMapInfo::Orientation::Isometric
                                             : orientation == "staggered" ? TMXMapInfo::Orientation::Staggered
                                                                          : TMXMapInfo::Orientation::Hexagonal;
    EXPECT_EQ(_map->getOrientation(), expected);
    expectSameProperties(_json, _map->getProperties(), "map");

    const auto& tilesets = _json["tilesets"].GetArray();
    // Tilesets are paired by position, so the counts must agree before the loop indexes ours.
    ASSERT_EQ(_map->getTilesets().size(), tilesets.Size());
    for (rapidjson::SizeType i = 0; i < tilesets.Size(); ++i) {
        const rapidjson::Value& theirs = tilesets[i];
        const TMXTilesetInfo* ours = _map->getTilesets().at(i);
        SCOPED_TRACE("tileset " + jsonString(theirs, "name"));
        EXPECT_EQ(ours->getFirstGid(), theirs["firstgid"].GetUint());
        EXPECT_EQ(ours->getName(), jsonString(theirs, "name"));
        EXPECT_EQ(ours->getTileSize().width, jsonNumber(theirs, "tilewidth"));
        EXPECT_EQ(ours->getTileSize().height, jsonNumber(theirs, "tileheight"));
        EXPECT_EQ(ours->getSpacing(), jsonNumber(theirs, "spacing"));
        EXPECT_EQ(ours->getMargin(), jsonNumber(theirs, "margin"));
        // Only file names are compared, since the export writes the path relative to its own
        // folder.
        EXPECT_EQ(baseName(ours->getImageSource()), baseName(jsonString(theirs, "image")));
        if (ours->getImageSize() == Size::zero()) {
            // The file does not declare the picture's size (Tiled measures the picture): the grid is
            // unknown until the picture is loaded.
            EXPECT_EQ(ours->getColumns(), 0);
            EXPECT_EQ(ours->getTileCount(), 0);
        } else {
            EXPECT_EQ(ours->getImageSize().width, jsonNumber(theirs, "imagewidth"));
            EXPECT_EQ(ours->getImageSize().height, jsonNumber(theirs, "imageheight"));
            EXPECT_EQ(ours->getTileCount(), jsonNumber(theirs, "tilecount"));
            EXPECT_EQ(ours->getColumns(), jsonNumber(theirs, "columns"));
        }
        if (theirs.HasMember("tileoffset")) {
            EXPECT_EQ(ours->getTileOffset().x, jsonNumber(theirs["tileoffset"], "x"));
            EXPECT_EQ(ours->getTileOffset().y, jsonNumber(theirs["tileoffset"], "y"));
        }
        expectSameProperties(theirs, ours->getProperties(), "tileset");
        if (theirs.HasMember("tiles")) {
            for (const rapidjson::Value& tile : theirs["tiles"].GetArray()) {
                // Tiles can be listed for reasons other than properties, such as animations, and
                // then there is nothing to compare.
                if (!tile.HasMember("properties")) continue;
                // The "id" in the JSON counts from 0 inside the tileset, which is what
                // getTileProperties() takes; the first gid must not be added.
                const TMXProperties* props = ours->getTileProperties(tile["id"].GetUint());
                ASSERT_NE(props, nullptr) << "tile " << tile["id"].GetUint();
                expectSameProperties(tile, *props, "tile " + std::to_string(tile["id"].GetUint()));
            }
        }
    }
}

TEST_P(TiledExamplesTest, LayersAndEveryTileMatchTiledExport)
{
    const auto& layers = _json["layers"].GetArray();
    // Two counters are at work: i numbers all layers of the file, tileLayers only the tile layers.
    // With a tile layer, an object group and a tile layer, the last one is number 1 in getLayers()
    // but has order 2.
    size_t tileLayers = 0;
    for (rapidjson::SizeType i = 0; i < layers.Size(); ++i) {
        const rapidjson::Value& theirs = layers[i];
        if (std::string(theirs["type"].GetString()) != "tilelayer") continue;
        ASSERT_LT(tileLayers, _map->getLayers().size());
        const TMXLayerInfo* ours = _map->getLayers().at(tileLayers++);
        SCOPED_TRACE("layer " + jsonString(theirs, "name"));
        EXPECT_EQ(ours->getName(), jsonString(theirs, "name"));
        EXPECT_EQ(ours->getOrder(), static_cast<int>(i));
        EXPECT_EQ(ours->getWidth(), theirs["width"].GetInt());
        EXPECT_EQ(ours->getHeight(), theirs["height"].GetInt());
        EXPECT_EQ(ours->isVisible(), theirs["visible"].GetBool());
        EXPECT_NEAR(ours->getOpacity(), theirs["opacity"].GetDouble(), 1e-6);
        EXPECT_EQ(ours->getOffset().x, jsonNumber(theirs, "offsetx"));
        EXPECT_EQ(ours->getOffset().y, jsonNumber(theirs, "offsety"));
        expectSameProperties(theirs, ours->getProperties(), "layer");
    }
    // The loop only shows that each exported layer has a partner; this also catches extra layers
    // on our side.
    EXPECT_EQ(tileLayers, _map->getLayers().size());

    // Cells: JSON carries them as numbers when the map stores CSV; otherwise the GameMaker room has
    // them: local tile id in the low bits, bit 28 mirrored (horizontal flip), bit 29 flipped
    // (vertical), bit 30 rotated, 0x80000000 an empty cell, layer names without spaces.
    size_t compared = 0;
    // Turns the running index into column and row: with a width of 5, k = 8 is x = 3, y = 1. The
    // compared count decides afterwards whether the room file is needed and whether the test ends
    // as skipped.
    auto expectCell = [&](const TMXLayerInfo* ours, size_t k, uint32_t gid, uint32_t flags, bool flagsKnown) {
        const int x = static_cast<int>(k % static_cast<size_t>(ours->getWidth()));
        const int y = static_cast<int>(k / static_cast<size_t>(ours->getWidth()));
        SCOPED_TRACE(ours->getName() + " cell " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(ours->getGidAt(x, y), gid);
        if (flagsKnown) {
            EXPECT_EQ(ours->getFlagsAt(x, y), flags);
        }
        ++compared;
    };
    size_t index = 0;
    for (const rapidjson::Value& theirs : layers) {
        if (std::string(theirs["type"].GetString()) != "tilelayer") continue;
        const TMXLayerInfo* ours = _map->getLayers().at(index++);
        // With base64 data this member is a string, and GetArray() on it would assert.
        if (!theirs.HasMember("data") || !theirs["data"].IsArray()) continue;
        const auto& cells = theirs["data"].GetArray();
        // Equal sizes keep every k inside our layer.
        ASSERT_EQ(cells.Size(), ours->getGids().size());
        for (rapidjson::SizeType k = 0; k < cells.Size(); ++k) {
            // The JSON number is the raw value from the file, with the flip bits on top of the
            // gid, so it is split by the mask before comparing.
            const uint32_t raw = cells[k].GetUint();
            expectCell(ours, k, raw & ~TMXLayerInfo::FLAGS_MASK, raw & TMXLayerInfo::FLAGS_MASK, true);
        }
    }
    // Room cells hold tile ids counted from the start of a tileset. They can be turned into gids
    // only when there is a single tileset whose first gid applies to every cell.
    if (compared == 0 && _map->getTilesets().size() == 1) {
        const uint32_t firstGid = _map->getTilesets().at(0)->getFirstGid();
        for (const rapidjson::Value& roomLayer : _room["layers"].GetArray()) {
            // Room layers that hold something other than tiles have no such member.
            if (!roomLayer.HasMember("tiles")) continue;
            const std::string name = roomLayer["name"].GetString();
            const TMXLayerInfo* ours = nullptr;
            for (const TMXLayerInfo* layer : _map->getLayers()) {
                std::string underscored = layer->getName();
                // Brings our layer name into the room's spelling, so that "Upper part" is found as
                // "Upper_part".
                for (char& c : underscored) c = c == ' ' ? '_' : c;
                if (underscored == name) ours = layer;
            }
            ASSERT_NE(ours, nullptr) << "room layer " << name;
            const rapidjson::Value& tiles = roomLayer["tiles"];
            ASSERT_EQ(tiles["SerialiseWidth"].GetInt(), ours->getWidth());
            const auto& cells = tiles["TileSerialiseData"].GetArray();
            ASSERT_EQ(cells.Size(), ours->getGids().size());
            for (rapidjson::SizeType k = 0; k < cells.Size(); ++k) {
                const uint32_t cell = cells[k].GetUint();
                // Has to come before the masking below: the low bits of an empty cell are 0, which
                // would otherwise read as the tileset's first tile.
                if (cell == 0x80000000u) {
                    expectCell(ours, k, 0, 0, true);
                    continue;
                }
                const uint32_t flags = ((cell & (1u << 28)) ? TMXLayerInfo::FLIPPED_HORIZONTALLY : 0u) |
                                       ((cell & (1u << 29)) ? TMXLayerInfo::FLIPPED_VERTICALLY : 0u);
                // With a first gid of 1, the cell 0x10000005 is local tile 5 with bit 28 set: gid
                // 1 + 5 = 6, flipped horizontally. TMX has no rotation bit and writes a turn as a
                // diagonal flip combined with the others, so for rotated cells only the gid is
                // compared.
                expectCell(ours, k, firstGid + (cell & 0x0FFFFFFFu), flags, (cell & (1u << 30)) == 0);
            }
        }
    }
    // The layer attributes have been checked by now; the skip only tells that no cell was
    // compared.
    if (compared == 0) GTEST_SKIP() << "Tiled exports no plain cells for this map (tile offsets or several tilesets)";
}

TEST_P(TiledExamplesTest, ObjectsMatchTiledExportInEngineSpace)
{
    const double height = mapPixelHeight();
    size_t groups = 0;
    for (const rapidjson::Value& layer : _json["layers"].GetArray()) {
        if (std::string(layer["type"].GetString()) != "objectgroup") continue;
        ASSERT_LT(groups, _map->getObjectGroups().size());
        const TMXObjectGroup* group = _map->getObjectGroups().at(groups++);
        EXPECT_EQ(group->getGroupName(), jsonString(layer, "name"));
        // Compares pointers: looking a group up by name must give the same group as walking the
        // list.
        EXPECT_EQ(_map->getObjectGroup(jsonString(layer, "name")), group);
        expectSameProperties(layer, group->getProperties(), "group");
        const auto& objects = layer["objects"].GetArray();
        ASSERT_EQ(group->getObjects().size(), objects.Size());
        for (rapidjson::SizeType i = 0; i < objects.Size(); ++i) {
            const rapidjson::Value& theirs = objects[i];
            const TMXObject& ours = group->getObjects()[i];
            SCOPED_TRACE("object " + std::to_string(theirs["id"].GetInt()));
            // Our side keeps numbers as text, so integers are compared as strings and fractions,
            // below, as numbers with a small tolerance.
            EXPECT_EQ(ours.get("id"), std::to_string(theirs["id"].GetInt()));
            EXPECT_EQ(ours.get("name"), jsonString(theirs, "name"));
            EXPECT_EQ(ours.get("type"), jsonString(theirs, "type"));
            EXPECT_NEAR(numberOf(ours.get("x")), jsonNumber(theirs, "x"), 1e-4);
            EXPECT_NEAR(numberOf(ours.get("width")), jsonNumber(theirs, "width"), 1e-4);
            EXPECT_NEAR(numberOf(ours.get("height")), jsonNumber(theirs, "height"), 1e-4);
            EXPECT_NEAR(numberOf(ours.get("rotation")), jsonNumber(theirs, "rotation"), 1e-4);
            const bool isTile = theirs.HasMember("gid");
            // Tiled gives the top edge as y for ordinary objects and the bottom edge for tile
            // objects. On a map 720 px high, y 100 with height 40 ends at 140 and becomes 720 -
            // 140 = 580; a tile object at y 300 becomes 420.
            const double bottom = jsonNumber(theirs, "y") + (isTile ? 0.0 : jsonNumber(theirs, "height"));
            EXPECT_NEAR(numberOf(ours.get("y")), height - bottom, 1e-4);
            if (isTile) {
                // An object's gid carries the same flip bits as a layer cell. The dictionary must
                // hold the bare gid, the flags go into gidFlags.
                const uint32_t raw = theirs["gid"].GetUint();
                EXPECT_EQ(ours.shape, TMXObject::Shape::Tile);
                EXPECT_EQ(ours.get("gid"), std::to_string(raw & ~TMXLayerInfo::FLAGS_MASK));
                EXPECT_EQ(ours.gidFlags, raw & TMXLayerInfo::FLAGS_MASK);
            }
            if (theirs.HasMember("ellipse")) {
                EXPECT_EQ(ours.shape, TMXObject::Shape::Ellipse);
            }
            if (theirs.HasMember("point")) {
                EXPECT_EQ(ours.shape, TMXObject::Shape::Point);
            }
            for (const char* kind : {"polygon", "polyline"}) {
                if (!theirs.HasMember(kind)) continue;
                EXPECT_EQ(ours.shape, std::string(kind) == "polygon" ? TMXObject::Shape::Polygon
                                                                     : TMXObject::Shape::Polyline);
                const auto& points = theirs[kind].GetArray();
                ASSERT_EQ(ours.points.size(), points.Size());
                for (rapidjson::SizeType k = 0; k < points.Size(); ++k) {
                    EXPECT_NEAR(ours.points[k].x, points[k]["x"].GetDouble(), 1e-4);
                    // Points are offsets from the object's position, so changing to y up only
                    // flips their sign; the map height plays no part.
                    EXPECT_NEAR(ours.points[k].y, -points[k]["y"].GetDouble(), 1e-4);
                }
            }
            expectSameProperties(theirs, ours.values, "object");
        }
    }
    EXPECT_EQ(groups, _map->getObjectGroups().size());
}

// island: external .tsx, zlib layers with flipped tiles, an object group with a point object.
// orthogonal-outside: map property, polygons, polylines, ellipse, flipped tile objects, typed properties.
// sewers: an old inline tileset without tile count or columns; desert and perspective_walls: .tsx with
// spacing and margin; the hexagonal one is the only CSV layer Tiled ships.
INSTANTIATE_TEST_SUITE_P(Examples, TiledExamplesTest,
                         ::testing::Values(ExampleMap{"rpg/island.tmx", false},
                                           ExampleMap{"orthogonal-outside.tmx.gz", true},
                                           ExampleMap{"sewers.tmx", false}, ExampleMap{"desert.tmx", false},
                                           ExampleMap{"perspective_walls.tmx", false},
                                           ExampleMap{"test_hexagonal_tile_60x60x30.tmx", false}),
                         [](const ::testing::TestParamInfo<ExampleMap>& param) {
                             // GoogleTest accepts only letters, digits and underscores here.
                             // Cutting at the first dot removes ".tmx.gz" as well as ".tmx", so
                             // "orthogonal-outside.tmx.gz" becomes "orthogonal_outside".
                             std::string name = baseName(param.param.path);
                             name = name.substr(0, name.find('.'));
                             // isalnum() is undefined for negative values, which a plain char can
                             // hold, hence the cast.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
