// Broken map files: each gives null and one error line naming the file and what was wrong; values
// with a natural default fall back to it with a warning. Nothing throws, nothing reads out of bounds
// (run under the sanitizers).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/data/TMXMapInfo.h"

using namespace engine;

namespace {
// Leaves <map> open, so users append the content and, unless the case is about broken XML, the
// closing tag. Three cells of four bytes make 12 bytes, the size the binary cases expect. It must
// stay above kBrokenCases, whose initializer reads it: globals in one file are initialized from
// top to bottom.
const std::string kHead = R"(<map orientation="orthogonal" width="3" height="1" tilewidth="16" tileheight="16">)";

/// A 3 x 1 map with one tile layer whose <data> is `data`.
std::string withData(const std::string& data) { return kHead + "<layer name=\"L\">" + data + "</layer></map>"; }

struct BrokenCase {
    // Also becomes the test name, so labels must still differ once gtestName() has replaced their
    // punctuation and spaces.
    const char* label;
    std::string xml;
    const char* reason; // expected inside the logged error
};

// GoogleTest allows only letters, digits and underscores in parameter names, so "zlib too long"
// becomes "zlib_too_long".
std::string gtestName(const char* label)
{
    std::string name = label;
    // The cast matters because isalnum() is undefined for negative char values.
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class BrokenMapTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    // Empties the autorelease pool so that objects created by one case do not live on into the
    // next.
    void TearDown() override { AutoreleasePool::current()->clear(); }
};

TEST_P(BrokenMapTest, GivesNullAndLogsFileAndReason)
{
    // Has to exist before the map is parsed, or the messages would go uncaptured.
    LogCapture log;
    // The file name is passed separately from the XML text, which lets the test check that errors
    // name it.
    TMXMapInfo* map = TMXMapInfo::createWithXML(GetParam().xml, testenv::sourceDir(), "bad.tmx");
    EXPECT_EQ(map, nullptr);
    bool found = false;
    int errors = 0;
    for (const LogCapture::Line& line : log.lines()) {
        // Warnings may accompany a failure; only errors are counted.
        if (line.level != LogLevel::Error) continue;
        ++errors;
        // File name and reason must be in the same line, so two separate messages do not pass.
        found = found || (line.message.find("bad.tmx") != std::string::npos &&
                          line.message.find(GetParam().reason) != std::string::npos);
    }
    EXPECT_TRUE(found) << "no error naming bad.tmx with '" << GetParam().reason << "'";
    // Exactly one: a failure found deep in the parser must not be reported again by its callers.
    EXPECT_EQ(errors, 1);
}

// Each entry is meant to break one thing, and its reason is a fragment of the message. Some sit
// right at a limit: width 100001 is one past the maximum, and 4294967296 is 2^32, one more than 32
// bits can hold. 100000 x 1000 cells are refused as too large, whereas 100000 x 160 = 16000000
// pass that check and fail only on their short data. The base64 size cases decode to 8 bytes, two
// cells of the three needed.
const BrokenCase kBrokenCases[] = {
    {"truncated xml", kHead + "<layer name=\"L\"><data encoding=\"csv\">1,", "malformed XML"},
    {"empty text", "", "no <map> element"},
    // Deep enough to overflow the stack of a recursive parser.
    {"deeply nested", kHead + [] {
         std::string deep;
         for (int i = 0; i < 200000; ++i) deep += "<g>";
         return deep;
     }(), "nested deeper than 100"},
    {"not a map", "<tileset name=\"x\"/>", "no <map> element"},
    {"no width", R"(<map orientation="orthogonal" height="1" tilewidth="16" tileheight="16"/>)", "has no 'width'"},
    {"width not a number", R"(<map orientation="orthogonal" width="ten" height="1" tilewidth="16" tileheight="16"/>)",
     "'width' is not an integer: 'ten'"},
    {"width with junk", R"(<map orientation="orthogonal" width="3px" height="1" tilewidth="16" tileheight="16"/>)",
     "not an integer"},
    {"huge width", R"(<map orientation="orthogonal" width="100001" height="1" tilewidth="16" tileheight="16"/>)",
     "outside 1..100000"},
    {"zero tile width", R"(<map orientation="orthogonal" width="3" height="1" tilewidth="0" tileheight="16"/>)",
     "'tilewidth' = 0"},
    {"huge layer",
     R"(<map orientation="orthogonal" width="100000" height="1000" tilewidth="16" tileheight="16">)"
     "<layer name=\"L\"><data encoding=\"csv\">0</data></layer></map>",
     "too large"},
    // Sixteen million declared cells with a few bytes of data: refused without allocating for them.
    {"huge layer tiny zlib",
     R"(<map orientation="orthogonal" width="100000" height="160" tilewidth="16" tileheight="16">)"
     R"(<layer name="L"><data encoding="base64" compression="zlib">eJxjZGBgYAJiZiAGAAA0AAc=</data></layer></map>)",
     "too short for width x height"},
    {"huge layer tiny csv",
     R"(<map orientation="orthogonal" width="100000" height="160" tilewidth="16" tileheight="16">)"
     R"(<layer name="L"><data encoding="csv">0</data></layer></map>)",
     "CSV data has 1 numbers, expected 16000000"},
    {"unknown orientation", R"(<map orientation="diagonal" width="3" height="1" tilewidth="16" tileheight="16"/>)",
     "unknown orientation 'diagonal'"},
    {"infinite map",
     R"(<map orientation="orthogonal" width="3" height="1" tilewidth="16" tileheight="16" infinite="1"/>)",
     "infinite"},
    {"missing tsx", kHead + "<tileset firstgid=\"1\" source=\"nowhere/none.tsx\"/></map>",
     "tileset file 'nowhere/none.tsx' not found"},
    {"tileset without firstgid", kHead + "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\"/></map>",
     "has no 'firstgid'"},
    {"tileset bad tile size", kHead + "<tileset firstgid=\"1\" tilewidth=\"big\" tileheight=\"16\"/></map>",
     "'tilewidth' is not an integer"},
    {"no data", kHead + "<layer name=\"L\"/></map>", "layer 'L': no <data>"},
    {"csv too few", withData("<data encoding=\"csv\">1,2</data>"), "CSV data has 2 numbers, expected 3"},
    {"csv too many", withData("<data encoding=\"csv\">1,2,3,4</data>"), "more than 3 numbers"},
    {"csv junk", withData("<data encoding=\"csv\">1,x,3</data>"), "expected a number"},
    {"csv empty field", withData("<data encoding=\"csv\">1,,3</data>"), "expected a number"},
    {"csv beyond 32 bits", withData("<data encoding=\"csv\">1,4294967296,3</data>"), "out of range"},
    {"base64 wrong size", withData("<data encoding=\"base64\">AQAAAAIAAAA=</data>"), "8 bytes, expected 12"},
    {"base64 bad character", withData("<data encoding=\"base64\">AQAA*AIAAAA=</data>"), "invalid base64"},
    {"base64 lone character", withData("<data encoding=\"base64\">AQAAAAIAAAADA</data>"), "truncated base64"},
    {"zlib truncated", withData("<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiA=</data>"),
     "corrupt or truncated"},
    {"zlib too long", withData("<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmAWIAAGAACw==</data>"),
     "longer than width x height"},
    {"zlib too short", withData("<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiAAAYAAQ=</data>"),
     "8 bytes, expected 12"},
    {"zlib not compressed", withData("<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAADAAAA</data>"),
     "corrupt or truncated"},
    {"zstd", withData("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"), "'zstd' is not supported"},
    {"unknown encoding", withData("<data encoding=\"hex\">010203</data>"), "unknown data encoding 'hex'"},
    {"csv compressed", withData("<data encoding=\"csv\" compression=\"zlib\">1,2,3</data>"), "with CSV data"},
    {"xml too few tiles", withData("<data><tile gid=\"1\"/><tile/></data>"), "2 <tile> entries, expected 3"},
    {"xml too many tiles", withData("<data><tile/><tile/><tile/><tile/></data>"), "more than 3 <tile>"},
    {"xml bad gid", withData("<data><tile gid=\"one\"/><tile/><tile/></data>"), "gid 'one' is not a tile id"},
    {"chunked data",
     withData("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"3\" height=\"1\">1,2,3</chunk></data>"),
     "chunked"},
};

// Reads the table while tests are being registered, so kBrokenCases must be defined above.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenMapTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) {
                             return gtestName(param.param.label);
                         });

class MapDefaultsTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current()->clear(); }
};

TEST_F(MapDefaultsTest, WrongOptionalValuesFallBackWithAWarning)
{
    // Captures the whole load, since the checks at the end look for the expected warnings and for
    // the absence of errors.
    LogCapture log;
    // Puts all the bad values into one document, which also shows that one fallback does not stop
    // the rest from being read. The layer data itself is valid, so the load has no reason to fail.
    const std::string xml = kHead +
                            R"(<layer name="L" visible="maybe" opacity="lots" offsetx="abc">)"
                            R"(<data encoding="csv">0,0,0</data></layer>)"
                            R"(<objectgroup name="G" opacity="2">)"
                            R"(<object id="1" x="left" y="10" width="4" height="wide"/>)"
                            R"(<object id="2" x="1" y="2" gid="many"/>)"
                            R"(<object id="3" x="1" y="2"><polygon points="0,0 5"/></object>)"
                            R"(</objectgroup></map>)";
    TMXMapInfo* map = TMXMapInfo::createWithXML(xml, "", "odd.tmx");
    // ASSERT, because everything below dereferences the map.
    ASSERT_NE(map, nullptr);
    const TMXLayerInfo* layer = map->getLayer("L");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getOpacity(), 1.f);
    // offsetx is malformed and offsety is absent; both end up as 0.
    EXPECT_EQ(layer->getOffset(), Vec2());
    const TMXObjectGroup* group = map->getObjectGroup("G");
    // Here opacity is a number but lies above 1, unlike the layer's "lots", which does not parse
    // at all. Both give 1.
    EXPECT_EQ(group->getOpacity(), 1.f);
    const TMXObject& first = group->getObjects().at(0);
    // Object properties are stored as text, so the fallback is the string "0".
    EXPECT_EQ(first.get("x"), "0");
    EXPECT_EQ(first.get("height"), "0");
    // y is turned to count from the bottom of the map: 1 row * 16 = 16, less the file's y of 10
    // and the height. The height "wide" has already fallen back to 0, so nothing more is taken
    // off.
    EXPECT_EQ(first.get("y"), "6"); // 16 - 10 - 0
    // The unusable gid is dropped and not stored, so the object is left as a plain rectangle.
    EXPECT_EQ(group->getObjects().at(1).get("gid"), "");
    EXPECT_EQ(group->getObjects().at(1).shape, TMXObject::Shape::Rectangle);
    // The second pair, "5", has no y. The whole list is discarded, including the valid first
    // point.
    EXPECT_TRUE(group->getObjects().at(2).points.empty());

    // Object warnings carry the object's id, so that a bad value can be found in a large map.
    const char* expected[] = {"'visible' is not 0 or 1: 'maybe'", "'opacity' is not a number: 'lots'",
                              "'offsetx' is not a number", "'opacity' 2 is outside 0..1",
                              "object 1 'x' is not a number: 'left'", "object 1 'height' is not a number",
                              "object 2 'gid' is not a tile id", "object 3 has malformed points"};
    for (const char* text : expected) EXPECT_TRUE(log.contains(text)) << text;
    for (const LogCapture::Line& line : log.lines()) {
        // A value with a usable default must never be reported as an error, since the map still
        // loads.
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
        // Lines from other parts of the engine may be captured too, so only those tagged TMX have
        // to name the map.
        if (line.tag == "TMX") {
            EXPECT_NE(line.message.find("odd.tmx"), std::string::npos) << line.message;
        }
    }
}

TEST_F(MapDefaultsTest, MissingAndBrokenFilesOnDisk)
{
    // File names are appended directly, so the returned path has to end with a separator.
    const std::string dir = testenv::makeTempDir("tmx-broken-files");
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before it is loaded. Its text stops before the closing tags, which makes the
        // tileset malformed.
        std::ofstream(dir + "cut.tsx") << R"(<tileset name="t" tilewidth="16" tileheight="16"><image source="a.png")";
        // The tileset is named by a relative path, to be found next to the map and not in the
        // working directory.
        std::ofstream(dir + "uses-cut.tmx") << kHead << R"(<tileset firstgid="1" source="cut.tsx"/></map>)";
    }
    struct Case {
        std::string file;
        const char* reason;
    };
    // In the second case the map itself is well formed and the fault lies in the tileset, so the
    // message has to name that file.
    const Case cases[] = {{dir + "absent.tmx", "file not found"}, {dir + "uses-cut.tmx", "malformed XML in 'cut.tsx'"}};
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the messages of one from satisfying the checks of
        // the next.
        LogCapture log;
        EXPECT_EQ(TMXMapInfo::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(log.contains(c.reason)) << c.file;
        // The map's own path must be logged as well, even when the broken file is the tileset it
        // refers to.
        EXPECT_TRUE(log.contains(c.file)) << c.file;
    }
}

} // namespace
