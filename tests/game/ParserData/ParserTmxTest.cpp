// The level reader on small maps of our own: each entry's conversion and default, the mend of a leg
// without its second field, and the levels refused because they cannot be played.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "ParserData/ObjectGameGroup.h"
#include "ParserData/ParserTmx.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/TMXTiledMap.h"

using namespace levelfixture;

namespace {
// The one player start that a playable map needs. At x 100 it lies in chunk 0, which is among the
// chunks 0, 1 and 2 built first for a map without idx, so maps that carry it are accepted and the
// other objects can be tested.
const std::string kStart = "type=\"3\" x=\"100\" y=\"500\" width=\"0\" height=\"0\"";

// What a record should hold after conversion. The defaults are those of an enemy for which nothing
// else is given, so a case names just the fields that differ. Position y is the exception: an
// object with neither y nor height comes out at the map's full 720, which its case sets itself.
struct Expect {
    int type = 6, subType = 0, life = 0;
    float angle = 0.f;
    int width = 0, height = 0, x = 0, y = 0;
    int typeAction = 0;
    bool isWait = false;
    int speed = 1;
    engine::Vec2 begin, mid, end;
};

// One object of the test map: its XML attributes, its custom properties as name:type=value entries
// parted by "|", and the record they should become. The name appears in the trace of a failed
// check.
struct ReaderCase {
    const char* name;
    std::string attributes;
    std::string properties;
    Expect expect;
};

// Builds an expected record by running the changes in order over the defaults, so a later change
// wins over an earlier one on the same field.
Expect with(std::initializer_list<std::function<void(Expect&)>> changes)
{
    // A fresh object for each call, so no case inherits another's changes.
    Expect e;
    for (const auto& change : changes) change(e);
    return e;
}

// Objects sit in the file at x 0 and file y 684, 36 px high unless told, so their converted y is 0.
const std::vector<ReaderCase>& readerCases()
{
    // Built on the first call and kept, so every caller sees the same list. The test relies on its
    // order, because case i is compared with record i + 1. With file y 684 and height 36 the
    // flipped y is 720 - 684 - 36 = 0, which is why most cases leave y alone.
    static const std::vector<ReaderCase> cases = {
        {"an enemy with nothing else gets the defaults", "type=\"6\"", "", with({[](Expect& e) { e.y = 720; }})},
        {"missing type is a land", "x=\"12\" y=\"684\" width=\"50\" height=\"36\"", "",
         with({[](Expect& e) { e.type = 0, e.x = 12, e.width = 50, e.height = 36; }})},
        {"speed 0 gives 1", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|speed:int=0",
         with({[](Expect& e) { e.height = 36; }})},
        {"speed 3 is kept", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|speed:int=3",
         with({[](Expect& e) { e.height = 36, e.speed = 3; }})},
        {"typeAction is copied", "x=\"0\" y=\"684\" height=\"36\"", "type:int=5|subType:int=2|typeAction:int=2",
         with({[](Expect& e) { e.type = 5, e.subType = 2, e.height = 36, e.typeAction = 2; }})},
        {"isWait false", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|isWait:bool=false",
         with({[](Expect& e) { e.height = 36; }})},
        {"isWait 0", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|isWait=0", with({[](Expect& e) { e.height = 36; }})},
        {"isWait true", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|isWait:bool=true",
         with({[](Expect& e) { e.height = 36, e.isWait = true; }})},
        {"isWait empty text is true", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|isWait=",
         with({[](Expect& e) { e.height = 36, e.isWait = true; }})},
        {"legs in tiles, signs kept, an empty leg stays zero", "x=\"0\" y=\"684\" height=\"36\"",
         "type:int=8|subType:int=3|beginPos=3,-2|midPos=|endPos=-1,4",
         with({[](Expect& e) {
             // The legs stay in tiles: "3,-2" becomes (3, -2) and is not multiplied by the tile
             // size. midPos is present but empty, and its expected value is the untouched zero
             // vector.
             e.type = 8, e.subType = 3, e.height = 36, e.begin = {3, -2}, e.end = {-1, 4};
         }})},
        {"types 0 to 4 carry no kind, life, angle or movement", "x=\"0\" y=\"684\" width=\"72\" height=\"36\"",
         "type:int=4|subType:int=2|life:int=3|rotation:float=45|speed:int=5|isWait:bool=true|beginPos=2,2",
         with({[](Expect& e) { e.type = 4, e.width = 72, e.height = 36; }})},
        {"rotation is read on a trap", "x=\"0\" y=\"684\" height=\"36\"", "type:int=8|subType:int=1|rotation:float=90.5",
         with({[](Expect& e) { e.type = 8, e.subType = 1, e.height = 36, e.angle = 90.5f; }})},
        {"rotation is not read on an enemy", "x=\"0\" y=\"684\" height=\"36\" rotation=\"30\"",
         "type:int=6|rotation:float=45", with({[](Expect& e) { e.height = 36; }})},
        {"life is read on an enemy", "x=\"0\" y=\"684\" height=\"36\"", "type:int=6|subType:int=4|life:int=3",
         with({[](Expect& e) { e.subType = 4, e.height = 36, e.life = 3; }})},
        {"life is not read on a boss", "x=\"0\" y=\"684\" height=\"36\"", "type:int=7|life:int=3",
         with({[](Expect& e) { e.type = 7, e.height = 36; }})},
        {"a property replaces an attribute", "type=\"0\" x=\"5\" y=\"684\" width=\"10\" height=\"36\"",
         "type:int=9|width:int=144",
         with({[](Expect& e) { e.type = 9, e.x = 5, e.width = 144, e.height = 36; }})},
        {"y is the bottom edge measured up from the map's bottom", "type=\"1\" x=\"40\" y=\"600\" width=\"36\" height=\"72\"",
         "", with({[](Expect& e) { e.type = 1, e.x = 40, e.y = 48, e.width = 36, e.height = 72; }})},
        {"fractions are truncated toward zero", "type=\"0\" x=\"100.7\" y=\"683.5\" width=\"35.9\" height=\"36\"", "",
         with({[](Expect& e) { e.type = 0, e.x = 100, e.width = 35, e.height = 36; }})},
        {"a type outside 0 to 10 is read like the others", "x=\"0\" y=\"684\" height=\"36\"",
         "type:int=12|subType:int=7|speed:int=2",
         with({[](Expect& e) { e.type = 12, e.subType = 7, e.height = 36, e.speed = 2; }})},
    };
    return cases;
}

// TearDown runs after a failed assertion too, so search paths changed by one test do not reach the
// next. Clearing the pool drops the reference it holds on each record, beside the one the test
// releases itself.
class ParserTmxTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        restoreSearchPaths();
        engine::AutoreleasePool::current()->clear();
    }
};

// Compares every field with non-fatal checks, so one run shows all the fields that are wrong in a
// record. Size and position are compared exactly on purpose: a width of 35.9 must have become 35,
// and a tolerance could hide a missing truncation.
void expectRecord(const ObjectGame* r, const Expect& e, const std::string& name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(r->getType(), e.type);
    EXPECT_EQ(r->getSubType(), e.subType);
    EXPECT_EQ(r->getLife(), e.life);
    EXPECT_FLOAT_EQ(r->getAngle(), e.angle);
    EXPECT_EQ(r->getSize().width, e.width);
    EXPECT_EQ(r->getSize().height, e.height);
    EXPECT_EQ(r->getInitPosition().x, e.x);
    EXPECT_EQ(r->getInitPosition().y, e.y);
    const actionGame a = r->getAction();
    EXPECT_EQ(a.typeAction, e.typeAction);
    EXPECT_EQ(a.isWait, e.isWait);
    EXPECT_EQ(a.speed, e.speed);
    EXPECT_EQ(a.beginPos, e.begin);
    EXPECT_EQ(a.midPos, e.mid);
    EXPECT_EQ(a.endPos, e.end);
}

// Puts all the cases into a single map behind one start, so the test also proves that records come
// back in file order and that one odd object does not disturb its neighbours.
TEST_F(ParserTmxTest, EveryEntryReadsAsItsTableSays)
{
    std::string objects = object(1, kStart);
    // Id 1 belongs to the start.
    int id = 2;
    for (const ReaderCase& c : readerCases()) objects += object(id++, c.attributes, c.properties);
    installLevel("reader", 3, mapXml("", objects));

    // Created before the read, so that it catches what the reader logs.
    engine::LogCapture log;
    std::vector<ObjectGame*> records = ParserTmx::getDataLevel(3);
    // Fatal, because the loop below indexes the records by case number. The extra one is the start
    // at index 0.
    ASSERT_EQ(records.size(), readerCases().size() + 1);
    EXPECT_EQ(records[0]->getType(), 3);
    for (size_t i = 0; i < readerCases().size(); ++i) {
        expectRecord(records[i + 1], readerCases()[i].expect, readerCases()[i].name);
        EXPECT_EQ(records[i + 1]->getReferenceCount(), 2u) << "one reference for the caller beside the pool's";
    }
    EXPECT_FALSE(log.contains("ParserTmx")) << "a valid level logs nothing";
    // Covers the case with an empty midPos: an empty leg is valid and must not be reported as a
    // broken pair.
    EXPECT_EQ(log.count("not \"x,y\""), 0);
    // Gives up the caller's references. The pool's go in TearDown.
    ParserTmx::releaseAll(records);
}

// Three broken pairs in one object: "5" has no comma, "2," has nothing after it and ",4" has
// nothing before it. The first two are mended and logged, the third is read as (0, 4) in silence,
// hence two messages and not three.
TEST_F(ParserTmxTest, ALegWithoutItsSecondFieldReadsItAsZeroAndNamesTheObject)
{
    const std::string objects = object(1, kStart) +
                                object(7, "name=\"saw\" x=\"0\" y=\"684\" height=\"36\"",
                                       "type:int=8|subType:int=3|beginPos=5|midPos=2,|endPos=,4");
    installLevel("mend", 3, mapXml("", objects));
    engine::LogCapture log;
    std::vector<ObjectGame*> records = ParserTmx::getDataLevel(3);
    ASSERT_EQ(records.size(), 2u);
    const actionGame a = records[1]->getAction();
    EXPECT_EQ(a.beginPos, engine::Vec2(5, 0));
    EXPECT_EQ(a.midPos, engine::Vec2(2, 0));
    EXPECT_EQ(a.endPos, engine::Vec2(0, 4)) << "an empty first field is 0 and needs no mending";
    // The message quotes the raw text, so '2,' keeps its comma and can be searched for in the
    // level file.
    EXPECT_TRUE(log.contains("object id 7 \"saw\" \"beginPos\" is '5'"));
    EXPECT_TRUE(log.contains("object id 7 \"saw\" \"midPos\" is '2,'"));
    EXPECT_EQ(log.count("not \"x,y\""), 2);
    ParserTmx::releaseAll(records);
}

// Reads two maps through the calls that do not build records. Level 98 is never installed, so it
// shows the answers for a missing file: start chunk 0 and a null map.
TEST_F(ParserTmxTest, TheStartChunkAndTheSceneryComeFromTheSameFile)
{
    installLevel("idx", 4, mapXml("  <property name=\"idx\" type=\"int\" value=\"4\"/>\n",
                                  object(1, "type=\"3\" x=\"2500\" y=\"300\"")));
    installLevel("noidx", 5, mapXml("", object(1, kStart)));
    EXPECT_EQ(ParserTmx::getIdxMap(4), 4);
    EXPECT_EQ(ParserTmx::getIdxMap(5), 0) << "a map without idx starts in chunk 0";
    engine::LogCapture log;
    EXPECT_EQ(ParserTmx::getIdxMap(98), 0);
    engine::TMXTiledMap* map = ParserTmx::getBGLevel(4);
    ASSERT_NE(map, nullptr);
    // 3600 pixels are 100 tiles of 36, or three chunks of 1200.
    EXPECT_EQ(map->getContentSize().width, 3600);
    EXPECT_EQ(ParserTmx::getBGLevel(98), nullptr);
    EXPECT_TRUE(log.contains("conf/Level_98.tmx"));
}

// A level that must be refused, with a fragment of the message that gives the reason. The fragment
// names the detail that tells the cases apart, such as the number of starts found or the chunk the
// start lies in.
struct RefusalCase {
    const char* name;
    std::string xml; // "" writes no file
    const char* logged;
};

// The last three cases sit just outside the chunks built first. With idx 0 these are 0 to 2, and x
// 3600 is the first pixel of chunk 3. With idx 4 they are 2 to 6: x 2399 is the last pixel of
// chunk 1 and x 8400 the first of chunk 7.
TEST_F(ParserTmxTest, UnplayableLevelsGiveAnEmptyListAndSayWhy)
{
    const std::string idx4 = "  <property name=\"idx\" value=\"4\"/>\n";
    const std::vector<RefusalCase> cases = {
        {"no file", "", "the file cannot be read"},
        {"no GameObject group",
         "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"10\" height=\"20\" "
         "tilewidth=\"36\" tileheight=\"36\"><objectgroup name=\"Other\">" +
             object(1, kStart) + "</objectgroup></map>",
         "no object group \"GameObject\""},
        {"no start", mapXml("", object(1, "type=\"0\" x=\"0\" y=\"600\" width=\"500\" height=\"36\"")),
         "0 player starts"},
        {"two starts", mapXml("", object(1, kStart) + object(2, kStart)), "2 player starts"},
        {"start beyond chunk 2 with idx 0", mapXml("", object(1, "type=\"3\" x=\"3600\" y=\"300\"")), "chunk 3"},
        {"start before chunk idx - 2", mapXml(idx4, object(1, "type=\"3\" x=\"2399\" y=\"300\"")), "chunk 1"},
        {"start beyond chunk idx + 2", mapXml(idx4, object(1, "type=\"3\" x=\"8400\" y=\"300\"")), "chunk 7"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each case has its own level number, 20 to 26, so the "no file" case cannot find a file
        // written for another case, and the number expected in the log belongs to this case.
        const int level = 20 + static_cast<int>(i);
        if (!cases[i].xml.empty()) installLevel("refused" + std::to_string(i), level, cases[i].xml);
        engine::LogCapture log;
        // A refused level gives the caller nothing to release.
        EXPECT_TRUE(ParserTmx::getDataLevel(level).empty());
        EXPECT_TRUE(log.contains("level refused")) << "the reason is logged";
        EXPECT_TRUE(log.contains(cases[i].logged));
        EXPECT_TRUE(log.contains("Level_" + std::to_string(level)));
    }
}

// The accepted side of the same limits: 3599 / 1200 is chunk 2, 2400 / 1200 is chunk 2 and 8399 /
// 1200 is chunk 6, while -100 truncates to chunk 0. The last start begins in chunk 1 at 2300, but
// its right edge at 2400 reaches chunk 2, and that is enough.
TEST_F(ParserTmxTest, StartsInEveryChunkBuiltFirstAreAccepted)
{
    // idx 4 builds 4, 5, 6, 3, 2; idx 0 builds 0, 1, 2; a start spanning into a built chunk counts too.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "x=\"-100\" y=\"300\""}, {0, "x=\"3599\" y=\"300\""}, {4, "x=\"2400\" y=\"300\""},
        {4, "x=\"8399\" y=\"300\""}, {4, "x=\"2300\" y=\"300\" width=\"100\""},
    };
    // Counts up with each read, so each case gets a file of its own, away from the numbers the
    // refused levels use.
    int level = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        installLevel("accepted" + std::to_string(level), level,
                     mapXml("  <property name=\"idx\" value=\"" + std::to_string(c.first) + "\"/>\n",
                            object(1, "type=\"3\" " + c.second)));
        std::vector<ObjectGame*> records = ParserTmx::getDataLevel(level++);
        EXPECT_EQ(records.size(), 1u);
        ParserTmx::releaseAll(records);
    }
    // The order matters as well as the members: the start chunk, then the two ahead, then the two
    // behind from near to far. For idx 0 the chunks behind would be -1 and -2, and they are left
    // out.
    EXPECT_EQ(ParserTmx::firstChunks(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ParserTmx::firstChunks(4), (std::vector<int>{4, 5, 6, 3, 2}));
}

// Needs no file, so it runs without the fixture. Conversion skips a leading space, takes a sign
// and stops at the first character that is no digit: "12.9" gives 12, "4x" gives 4 and "abc" gives
// 0. Numbers too large for an int stop at its limits instead of wrapping round.
TEST(ParserTmxText, DecimalIntegerConversion)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0}, {"12", 12}, {" -7", -7}, {"+3", 3}, {"12.9", 12}, {"-0.5", 0}, {"abc", 0}, {"4x", 4},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParserTmx::toInt(c.first), c.second) << "'" << c.first << "'";
}
} // namespace
