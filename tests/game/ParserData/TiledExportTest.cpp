// Every shipped level as the map editor itself reads it: its JSON export lists the same objects, in the
// same order, with the same types, kinds, positions and sizes as the level reader gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ParserData/ParserTmx.h"
#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/FileUtils.h"
#include "rapidjson/document.h"
#include "utils/GameConstants.h"

namespace {
// Both the probe in SetUp and the command use this path, so the editor that was found is the one
// that runs.
const char* kTiled = "/usr/bin/tiled";

// Exports one map through the shell. The offscreen platform lets Qt start without a display, the
// quotes keep paths with spaces whole, and 2>&1 puts error messages into the output that a failed
// check prints.
bool runTiled(const std::string& tmx, const std::string& json, const std::string& runtimeDir, std::string* output)
{
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + runtimeDir + "' " + kTiled +
                                " --export-map json '" + tmx + "' '" + json + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) *output += buffer;
    // pclose waits for the editor and returns its wait status, which is 0 only for a normal exit
    // with code 0. The output is read to its end first, so the editor is not cut off while
    // writing.
    return pclose(pipe) == 0;
}

/// The value of a custom property of a JSON object, or `fallback`.
const rapidjson::Value* property(const rapidjson::Value& object, const char* name)
{
    // An object without custom properties may have no such member, and rapidjson's operator[] must
    // not be used on a missing one.
    if (!object.HasMember("properties")) return nullptr;
    for (const rapidjson::Value& p : object["properties"].GetArray()) {
        // Points into the parsed document, so it is valid only as long as that document lives.
        if (std::string(p["name"].GetString()) == name) return &p["value"];
    }
    // Null means that the property is absent; callers test for it before reading a value.
    return nullptr;
}

// Skips the comparison on machines without the editor. GoogleTest still runs TearDown after a skip
// in SetUp.
class TiledExportTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        std::ifstream probe(kTiled);
        if (!probe) GTEST_SKIP() << "the map editor 'tiled' is not installed (apt-get install tiled); export not compared";
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({testenv::binaryDir() + "assets/"});
    }
    void TearDown() override
    {
        // After a skip nothing was saved, and setting an empty list would wipe the paths in use.
        if (!saved.empty()) engine::FileUtils::getInstance()->setSearchPaths(saved);
        engine::AutoreleasePool::current()->clear();
    }
    std::vector<std::string> saved;
};

// Uses the editor's export as a second opinion on the reader: both start from the same TMX, and
// object i of the export is checked against record i.
TEST_P(TiledExportTest, ExportListsTheObjectsTheReaderReads)
{
    const int level = GetParam();
    const std::string dir = testenv::makeTempDir("tiled" + std::to_string(level));
    const std::string tmx = testenv::binaryDir() + "assets/" + ParserTmx::levelFile(level);
    std::string output;
    // Fatal, since everything below needs the exported file.
    ASSERT_TRUE(runTiled(tmx, dir + "level.json", dir, &output)) << output;
    std::ifstream in(dir + "level.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(text.str().c_str()).HasParseError());

    EXPECT_EQ(doc["orientation"].GetString(), std::string("orthogonal"));
    EXPECT_EQ(doc["tilewidth"].GetInt(), 36);
    // The export keeps y measured down from the top, so the map's pixel height is needed to turn
    // it over.
    const double mapHeight = doc["height"].GetInt() * doc["tileheight"].GetInt();
    // Not a valid start chunk, so a map that lacks the property fails here, although the reader
    // would answer 0 for it.
    int idx = -1;
    for (const rapidjson::Value& p : doc["properties"].GetArray()) {
        if (std::string(p["name"].GetString()) == "idx") idx = p["value"].GetInt();
    }
    EXPECT_EQ(idx, ParserTmx::getIdxMap(level));

    // Tile layers and object groups share one list in the export, so both type and name are
    // compared.
    const rapidjson::Value* group = nullptr;
    for (const rapidjson::Value& layer : doc["layers"].GetArray()) {
        if (std::string(layer["type"].GetString()) == "objectgroup" && std::string(layer["name"].GetString()) == "GameObject") {
            group = &layer;
        }
    }
    ASSERT_NE(group, nullptr);
    const auto& objects = (*group)["objects"].GetArray();

    std::vector<ObjectGame*> records = ParserTmx::getDataLevel(level);
    // Fatal, because the loop indexes both lists together.
    ASSERT_EQ(records.size(), objects.Size());
    for (rapidjson::SizeType i = 0; i < objects.Size(); ++i) {
        const rapidjson::Value& o = objects[i];
        const ObjectGame* r = records[i];
        SCOPED_TRACE(testing::Message() << "object " << o["id"].GetInt() << " " << o["name"].GetString());
        // Only plain rectangles are allowed. A tile object, marked by gid, has its origin at the
        // bottom in the editor, so the y computed below would be wrong for it.
        EXPECT_FALSE(o.HasMember("ellipse") || o.HasMember("polygon") || o.HasMember("polyline") || o.HasMember("gid"));
        const rapidjson::Value* type = property(o, "type");
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->IsInt()) << "\"type\" is an int property";
        EXPECT_EQ(type->GetInt(), r->getType());
        const rapidjson::Value* subType = property(o, "subType");
        // Expects kind 0 for types up to the spring even when the file gives a subType, and for
        // any object that has none.
        EXPECT_EQ(r->getSubType(), subType && r->getType() > OBJECT_SPRING ? subType->GetInt() : 0);
        if (const rapidjson::Value* rotation = property(o, "rotation")) {
            ASSERT_TRUE(rotation->IsNumber()) << "rotation is a float property";
            // Only a trap takes its angle from the property; on other types the record must stay
            // at 0.
            EXPECT_FLOAT_EQ(r->getAngle(), r->getType() == OBJECT_TRAP ? rotation->GetFloat() : 0.f);
        }
        if (const rapidjson::Value* wait = property(o, "isWait")) {
            ASSERT_TRUE(wait->IsBool()) << "isWait is written true or false";
            EXPECT_EQ(r->getAction().isWait, wait->GetBool());
        }
        // Goes through int to drop the fraction as the reader does: 100.7 becomes 100.
        EXPECT_EQ(r->getInitPosition().x, static_cast<float>(static_cast<int>(o["x"].GetDouble())));
        // The top edge is given from above and the result is the bottom edge from below. In a map
        // 720 high, y 600 with height 72 gives 720 - 600 - 72 = 48.
        const double y = mapHeight - o["y"].GetDouble() - o["height"].GetDouble();
        EXPECT_EQ(r->getInitPosition().y, static_cast<float>(static_cast<int>(y)));
        EXPECT_EQ(r->getSize().width, static_cast<float>(static_cast<int>(o["width"].GetDouble())));
        EXPECT_EQ(r->getSize().height, static_cast<float>(static_cast<int>(o["height"].GetDouble())));
    }
    ParserTmx::releaseAll(records);
}

INSTANTIATE_TEST_SUITE_P(Maps, TiledExportTest, ::testing::Values(1, 2, 3, 4, 5, 6));
} // namespace
