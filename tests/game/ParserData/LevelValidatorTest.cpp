// The level checker: the reach figures it works with, and small broken levels that it refuses with a
// message naming the fault and the object.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "LevelValidator.h"
#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"

using namespace levelfixture;
using levels::Reach;

namespace {
// A valid three-chunk level: ground 0..3600 px with its top at 108, bounded by turn markers, a walker,
// the start and the boss. File y runs down from the top of the 720 px map.
std::string start(int x = 100) { return object(1, "name=\"start\" x=\"" + std::to_string(x) + "\" y=\"520\"", "type:int=3") + ""; }
// The map is 720 px high and messages count y upwards from its bottom: file y 612 puts the top at
// 108, and the 36 px height puts the lower edge at 72, the y that messages give for this land.
const std::string kGround = object(2, "name=\"ground\" x=\"0\" y=\"612\" width=\"3600\" height=\"36\"", "type:int=0");
const std::string kBoss = object(3, "name=\"boss\" x=\"3000\" y=\"612\"", "type:int=7");
const std::string kLeftTurn = object(4, "name=\"turn\" x=\"0\" y=\"468\" width=\"8\" height=\"144\"", "type:int=9");
// Its right edge, 3592 + 8, meets the ground's end at 3600. File y 468 to 612 is 252 down to 108
// above the map's bottom, so the strip stands on the ground in the walker's way.
const std::string kRightTurn = object(5, "name=\"turn\" x=\"3592\" y=\"468\" width=\"8\" height=\"144\"", "type:int=9");
const std::string kWalker = object(6, "name=\"walker\" x=\"1000\" y=\"612\"", "type:int=6|subType:int=0");
// Also things that pass by the rules' edges: a walker turned by a brick, a turret hanging over nothing,
// a moving land carrying the soldier back exactly 540 px.
const std::string kEdges =
    object(20, "name=\"pillar\" x=\"2600\" y=\"540\" width=\"36\" height=\"72\"", "type:int=1") +
    object(21, "name=\"walled\" x=\"2450\" y=\"612\"", "type:int=6|subType:int=2") +
    object(22, "name=\"turret\" x=\"3650\" y=\"300\"", "type:int=6|subType:int=11") +
    object(23, "name=\"lift\" x=\"3100\" y=\"630\"", "type:int=5|subType:int=1|typeAction:int=2|beginPos=-15,0");
// Takes ids 1 to 6 and 20 to 23. Cases append objects with other ids, such as 9 and 10, so that an
// id in a message points at one object.
std::string base() { return start() + kGround + kBoss + kLeftTurn + kRightTurn + kWalker + kEdges; }

// Returns what the validator reports, empty for a valid level. `file` is more than a path: its
// number selects the boss rules, and the default name has none. Callers pass a different `name`
// each time.
std::vector<std::string> check(const std::string& name, const std::string& properties, const std::string& objects,
                               const std::string& file = "broken.tmx")
{
    const std::string path = testenv::makeTempDir("validator_" + name) + file;
    // The unnamed stream is closed at the end of this statement, so the whole text is written
    // before the validator opens the file.
    std::ofstream(path) << mapXml(properties, objects);
    std::vector<std::string> problems = levels::validateLevelFile(path);
    // The problems are plain strings owned by the vector, so emptying the pool does not touch
    // them.
    engine::AutoreleasePool::current()->clear();
    return problems;
}

// Ends each problem with a line break, so a valid level gives exactly "" and one comparison both
// proves it and prints every problem on failure.
std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// apex() turns a take-off speed into a rise in px. carry() also takes the height of the landing
// above the take-off, negative when it is lower, and gives the distance across.
TEST(LevelValidatorReach, FiguresFollowFromGravityJumpAndWalk)
{
    EXPECT_NEAR(Reach::apex(Reach::JUMP_SPEED), 175, 3);
    EXPECT_NEAR(Reach::carry(Reach::JUMP_SPEED, 0), 500, 10);
    EXPECT_NEAR(Reach::carry(Reach::JUMP_SPEED, 108), 400, 10);
    EXPECT_NEAR(Reach::carry(Reach::JUMP_SPEED, 144), 350, 10);
    EXPECT_GT(Reach::carry(Reach::JUMP_SPEED, -200), Reach::carry(Reach::JUMP_SPEED, 0)) << "falling carries farther";
    // -1 marks a height that is out of reach and is not a distance: 180 lies above the apex, which
    // is at most 178 by the first check.
    EXPECT_EQ(Reach::carry(Reach::JUMP_SPEED, 180), -1) << "above the apex";
    EXPECT_NEAR(Reach::apex(Reach::SPRING_SPEED), 490, 5);
    EXPECT_NEAR(Reach::carry(Reach::SPRING_SPEED, 0), 830, 15);
}

// The cases below that add objects to base() rest on this: with no problem in the base level, what
// they report comes from the addition.
TEST(LevelValidator, TheBaseLevelPasses) { EXPECT_EQ(joined(check("base", "", base())), ""); }

TEST(LevelValidator, AGapPassesUpToTheReachLessTheMarginAndNoFurther)
{
    // A jump at the same height carries 497 px; 36 px are kept in hand.
    const auto level = [](int gap) {
        // The near land ends at 1000, so the far land starts at 1000 + gap. No walker is placed,
        // hence no turn markers, and the boss at 3000 stands on the far land.
        return start() + object(2, "x=\"0\" y=\"612\" width=\"1000\" height=\"36\"", "type:int=0") +
               object(7, "name=\"far\" x=\"" + std::to_string(1000 + gap) + "\" y=\"612\" width=\"2000\" height=\"36\"", "type:int=0") +
               kBoss;
    };
    // 497 - 36 = 461 is the widest gap accepted. One pixel more fails, and the message gives the
    // far land's x as 1000 + 462 = 1462.
    EXPECT_EQ(joined(check("gap461", "", level(461))), "");
    EXPECT_NE(joined(check("gap462", "", level(462))).find("object id 7 \"far\" (type 0 at 1462,72): cannot be reached"),
              std::string::npos);
}

// `name` only labels a failure. `properties` and `objects` go into the map as they are, and
// `message` is a part of the expected report, so a case may give just its telling end.
struct BrokenCase {
    const char* name;
    std::string properties;
    std::string objects;
    const char* message;
};

// In a zone, beginPos shifts the centre and endPos gives the half-width, both in px. The zone at
// 100 shifted by 900 with half-width 400 covers 600 to 1400 and misses its trigger at 100; the one
// at 3300 reaches 3699, past the ground's end at 3600. The legs of a moving land count in tiles
// instead: -16 * 36 is 576 px, over the 540 that kEdges shows to be accepted.
TEST(LevelValidator, BrokenLevelsFailWithTheirMessage)
{
    // Left open: the cases that use it add the number and close the element. With 1200 px to a
    // chunk, a start at 3700 lies in chunk 3, so idx 3 suits it, while an object at 100 lies in
    // chunk 0, below 3 - 2 = 1.
    const std::string idx = "  <property name=\"idx\" type=\"int\" value=\"";
    // Positions in the messages are those of the lower left corner: the ledge with file y 420 and
    // height 36 is at 720 - 420 - 36 = 264. Its top at 300 is 192 above the ground, more than the
    // 175 or so that a jump rises. A new case needs an id that base() does not use.
    const std::vector<BrokenCase> cases = {
        {"leg without comma", "", base() + object(9, "name=\"saw\" x=\"500\" y=\"400\"", "type:int=8|subType:int=3|typeAction:int=2|beginPos=3"),
         "object id 9 \"saw\" (type 8 at 500,320): \"beginPos\" is '3', not \"int,int\""},
        {"leg with a fraction", "", base() + object(9, "name=\"saw\" x=\"500\" y=\"400\"", "type:int=8|subType:int=3|endPos=1.5,2"),
         "\"endPos\" is '1.5,2', not \"int,int\""},
        {"speed 0", "", base() + object(9, "name=\"saw\" x=\"500\" y=\"400\"", "type:int=8|subType:int=3|speed:int=0"),
         "object id 9 \"saw\" (type 8 at 500,320): speed '0' is not above 0"},
        {"negative speed", "", base() + object(9, "x=\"500\" y=\"400\"", "type:int=8|subType:int=3|speed:int=-2"), "speed '-2' is not above 0"},
        {"isWait as a number", "", base() + object(9, "x=\"500\" y=\"400\"", "type:int=8|subType:int=3|isWait=1"),
         "isWait '1' is not written true or false"},
        {"unknown type", "", base() + object(9, "x=\"500\" y=\"400\"", "type:int=12"), "object id 9 (type 12 at 500,320): type 12 is not a known object type"},
        {"moving land kind 3", "", base() + object(9, "x=\"500\" y=\"400\"", "type:int=5|subType:int=3"), "subType 3 is not a kind of type 5"},
        {"item kind 0", "", base() + object(9, "x=\"500\" y=\"612\"", "type:int=10|subType:int=0"), "subType 0 is not a kind of type 10"},
        {"item kind 10", "", base() + object(9, "x=\"500\" y=\"612\"", "type:int=10|subType:int=10"), "subType 10 is not a kind of type 10"},
        {"enemy kind 7", "", base() + object(9, "x=\"500\" y=\"612\"", "type:int=6|subType:int=7"), "subType 7 is not a kind of type 6"},
        {"trap kind 0", "", base() + object(9, "x=\"500\" y=\"400\"", "type:int=8|subType:int=0"), "subType 0 is not a kind of type 8"},
        {"negative x", "", base() + object(9, "name=\"left\" x=\"-40\" y=\"612\" width=\"36\" height=\"36\"", "type:int=1"),
         "object id 9 \"left\" (type 1 at -40,72): x is below 0"},
        {"negative idx", idx + "-1\"/>\n", base(), "idx -1 is below 0"},
        {"no start", "", kGround + kBoss, "0 player starts where exactly one is needed"},
        {"two starts", "", base() + object(9, "name=\"again\" x=\"300\" y=\"520\"", "type:int=3"), "object id 9 \"again\" (type 3 at 300,200): a second player start"},
        {"start beyond the first chunks", "", start(3700) + kGround + kBoss, "the start lies outside the chunks built first around idx 0"},
        {"start over nothing", "", start() + object(2, "x=\"400\" y=\"612\" width=\"3200\" height=\"36\"", "type:int=0") + kBoss,
         "object id 1 \"start\" (type 3 at 100,200): the start does not stand above a brick or a plain land"},
        {"start over a spring", "", start() + object(2, "x=\"0\" y=\"612\" width=\"300\" height=\"36\"", "type:int=4") + kGround + kBoss,
         "the start does not stand above a brick or a plain land"},
        {"no boss", "", start() + kGround, "0 bosses where exactly one is needed"},
        {"two bosses", "", base() + object(9, "x=\"2000\" y=\"612\"", "type:int=7"), "2 bosses where exactly one is needed"},
        {"unbounded walker", "", start() + kGround + kBoss + kLeftTurn + kWalker,
         "object id 6 \"walker\" (type 6 at 1000,108): walks off its ground at x 3600"},
        {"walker against a laser2 emitter", "",
         base() + object(9, "name=\"laser\" x=\"1500\" y=\"462\"", "type:int=8|subType:int=2"),
         "walks into the laser2 emitter of object id 9 \"laser\""},
        {"walker on a bridge", "",
         base() + object(9, "name=\"bridge\" x=\"1500\" y=\"300\" width=\"200\" height=\"200\"", "type:int=8|subType:int=4") +
             object(10, "name=\"rider\" x=\"1600\" y=\"300\"", "type:int=6|subType:int=1"),
         "object id 10 \"rider\" (type 6 at 1600,420): rests on a bridge"},
        {"item over nothing", "", base() + object(9, "name=\"heart\" x=\"3700\" y=\"400\"", "type:int=10|subType:int=7"),
         "object id 9 \"heart\" (type 10 at 3700,320): has nothing under it and falls out of the map"},
        {"grenadier on a brick", "",
         base() + object(9, "x=\"1500\" y=\"540\" width=\"300\" height=\"72\"", "type:int=1") +
             object(10, "name=\"grenadier\" x=\"1600\" y=\"540\"", "type:int=6|subType:int=4"),
         "grenades roll only on lands"},
        {"box in a trigger column", "",
         base() + object(9, "name=\"call\" x=\"1500\" y=\"612\"", "type:int=10|subType:int=-1") +
             object(10, "name=\"box\" x=\"1480\" y=\"492\" width=\"120\" height=\"120\"", "type:int=2"),
         "object id 10 \"box\" (type 2 at 1480,108): stands in the trigger column of object id 9 \"call\""},
        {"zone legs in tiles", "", base() + object(9, "name=\"zone\" x=\"900\" y=\"612\"", "type:int=10|subType:int=-2|beginPos=5,0|endPos=10,0"),
         "object id 9 \"zone\" (type 10 at 900,108): zone half-width 10 is not 300..3000 px"},
        {"zone without enemies", "", base() + object(9, "x=\"2000\" y=\"612\"", "type:int=10|subType:int=-2|beginPos=0,0|endPos=400,0"),
         "the zone holds no enemy and ends at once"},
        {"zone beside its trigger", "", base() + object(9, "x=\"100\" y=\"612\"", "type:int=10|subType:int=-2|beginPos=900,0|endPos=400,0"),
         "the trigger lies outside its own zone"},
        {"lands end to end", "", start() + object(2, "x=\"0\" y=\"612\" width=\"1800\" height=\"36\"", "type:int=0") +
                                    object(8, "name=\"next\" x=\"1800\" y=\"612\" width=\"1800\" height=\"36\"", "type:int=0") + kBoss,
         "object id 8 \"next\" (type 0 at 1800,72): starts where object id 2 (type 0 at 0,72) ends, at the same height"},
        {"zone edge over a gap", "",
         base() + object(9, "x=\"3300\" y=\"612\"", "type:int=10|subType:int=-2|beginPos=0,0|endPos=400,0") +
             object(10, "x=\"3400\" y=\"612\"", "type:int=6|subType:int=3"),
         "the zone's right edge at x 3699 lies over a gap"},
        {"gap too wide", "", base() + object(9, "name=\"island\" x=\"0\" y=\"200\" width=\"200\" height=\"36\"", "type:int=0"),
         "object id 9 \"island\" (type 0 at 0,484): cannot be reached from the start by the reach figures"},
        {"rise too high", "", base() + object(9, "name=\"ledge\" x=\"600\" y=\"420\" width=\"300\" height=\"36\"", "type:int=0"),
         "object id 9 \"ledge\" (type 0 at 600,264): cannot be reached"},
        {"moving land carrying back too far", "",
         base() + object(9, "name=\"lift\" x=\"600\" y=\"500\"", "type:int=5|subType:int=1|typeAction:int=2|beginPos=-16,0"),
         "object id 9 \"lift\" (type 5 at 600,220): its path spans 576 px across"},
        {"object never created", idx + "3\"/>\n",
         object(1, "x=\"3700\" y=\"520\"", "type:int=3") + kGround + kBoss + object(9, "name=\"early\" x=\"100\" y=\"600\"", "type:int=10|subType:int=8"),
         "object id 9 \"early\" (type 10 at 100,120): lies in chunk 0, below idx - 2, and is never created"},
        {"an ellipse", "", base() + "  <object id=\"9\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"><ellipse/></object>\n",
         "object id 9 (type 0 at 10,690): only rectangles and points are level objects"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string all = joined(check("case" + std::to_string(i), cases[i].properties, cases[i].objects));
        // A substring is enough here, since one broken object can break several rules; without a
        // match the whole report is printed.
        EXPECT_NE(all.find(cases[i].message), std::string::npos) << all;
    }
}

// x is the middle of the boss: boss 4 reaches 395 / 2 = 197.5 px to each side, so its floor runs
// from 3000 - 400 - 197.5 = 2402.5 to 3197.5, reported as 2403 to 3198.
TEST(LevelValidator, EachBossGetsTheArenaItsMovesNeed)
{
    // The map number in the file name picks the boss. Boss 4 (395 px wide) walks 400 px left over land.
    const std::string boss4 = object(3, "name=\"boss\" x=\"3000\" y=\"612\"", "type:int=7");
    const std::string ground = start() + kGround + kLeftTurn + kRightTurn;
    EXPECT_EQ(joined(check("boss4", "", ground + boss4, "Level_4.tmx")), "");
    const std::string brickInFloor = object(9, "x=\"2600\" y=\"612\" width=\"100\" height=\"36\"", "type:int=1");
    // The brick fills the hole from 2600 to 2700 at the same height, so the floor is even but the
    // land is broken. For boss 4 that is refused, and its land counts as ending at 2600.
    const std::string cut = start() + object(2, "x=\"0\" y=\"612\" width=\"2600\" height=\"36\"", "type:int=0") +
                            object(8, "x=\"2700\" y=\"612\" width=\"900\" height=\"36\"", "type:int=0") + brickInFloor + boss4;
    EXPECT_NE(joined(check("boss4brick", "", cut, "Level_4.tmx"))
                  .find("object id 3 \"boss\" (type 7 at 3000,108): boss 4 needs a level land from x 2403 to 3198 for its walk; it ends at x 2600"),
              std::string::npos);
    // Boss 5 steps 100 px left: a brick floor will do, a short one will not.
    const std::string shortFloor = start() + object(2, "x=\"0\" y=\"612\" width=\"2850\" height=\"36\"", "type:int=0") +
                                   object(8, "x=\"2850\" y=\"612\" width=\"750\" height=\"36\"", "type:int=1") + boss4;
    // Boss 5 passes with land up to 2850 and brick from there on. The next check runs the same map
    // for boss 4, whose range starting at 2403 crosses that seam.
    EXPECT_EQ(joined(check("boss5", "", shortFloor, "Level_5.tmx")), "");
    EXPECT_NE(joined(check("boss4short", "", shortFloor, "Level_4.tmx")).find("it ends at x 2850"), std::string::npos);
    // Boss 6 floats 50 px up: 100 px tall, it must end 50 px below the top; boss 2 (430 px) does not fit at 300.
    const std::string high = start() + kGround + object(3, "name=\"boss\" x=\"3000\" y=\"150\"", "type:int=7");
    // File y 150 puts the boss at 570, and 570 + 100 + 50 = 720 just fits the map's height. At
    // 149, in the next check, the sum is 721.
    EXPECT_EQ(joined(check("boss6", "", high, "Level_6.tmx")), "");
    EXPECT_NE(joined(check("boss6high", "", start() + kGround + object(3, "x=\"3000\" y=\"149\"", "type:int=7"), "Level_6.tmx"))
                  .find("boss 6 (180 x 100) does not fit in the map"),
              std::string::npos);
    // The same map under another number: 570 + 430 = 1000, far over 720.
    EXPECT_NE(joined(check("boss2", "", high, "Level_2.tmx")).find("boss 2 (260 x 430) does not fit in the map"), std::string::npos);
    // The bridge's top is at 720 - 300 = 420, exactly where the boss is put, yet it does not count
    // as a floor, and neither does the ground 312 px below.
    EXPECT_NE(joined(check("boss1air", "", start() + kGround + object(3, "x=\"3000\" y=\"300\"", "type:int=7") +
                                            object(9, "x=\"2900\" y=\"300\" width=\"200\" height=\"200\"", "type:int=8|subType:int=4"),
                           "Level_1.tmx"))
                  .find("the boss's arena has no floor under it"),
              std::string::npos);
}

// Up to 2^24 = 16777216 a float holds every whole number. -16777217 becomes -16777216 when stored,
// which is inside the range, so the fault has to be found in the number as written, while the
// position in the message shows the stored value.
TEST(LevelValidator, EntriesBeyondWholeFloatPixelsAreNamedAndNotPlaced)
{
    // The game keeps these entries as floats: past 2^24 they stop holding whole pixels, and far past it
    // the rules' conversions back to int would overflow. Each is refused on the object it belongs to.
    const std::vector<BrokenCase> cases = {
        {"x far right", "", base() + object(9, "name=\"far\" x=\"99999999999\" y=\"612\" width=\"36\" height=\"36\"", "type:int=1"),
         "object id 9 \"far\" (type 1 at 2147483648,72): \"x\" is '99999999999', out of -16777216..16777216"},
        {"x far left", "", base() + object(9, "name=\"far\" x=\"-16777217\" y=\"612\" width=\"36\" height=\"36\"", "type:int=1"),
         "object id 9 \"far\" (type 1 at -16777216,72): \"x\" is '-16777217', out of -16777216..16777216"},
        {"width", "", base() + object(9, "name=\"wide\" x=\"500\" y=\"612\" width=\"1e30\" height=\"36\"", "type:int=0"),
         "object id 9 \"wide\" (type 0 at 500,72): \"width\" is '1e30', out of -16777216..16777216"},
        {"height", "", base() + object(9, "name=\"tall\" x=\"500\" y=\"612\" width=\"36\" height=\"3000000000\"", "type:int=1"),
         "\"height\" is '3000000000', out of -16777216..16777216"},
        {"zone offset", "", base() + object(9, "name=\"zone\" x=\"900\" y=\"612\"", "type:int=10|subType:int=-2|beginPos=99999999999,0|endPos=400,0"),
         "object id 9 \"zone\" (type 10 at 900,108): \"beginPos\" is '99999999999', out of -16777216..16777216"},
        {"leg y", "", base() + object(9, "name=\"lift\" x=\"600\" y=\"500\"", "type:int=5|subType:int=1|typeAction:int=2|midPos=1,-99999999999"),
         "object id 9 \"lift\" (type 5 at 600,220): \"midPos\" is '-99999999999', out of -16777216..16777216"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string all = joined(check("range" + std::to_string(i), cases[i].properties, cases[i].objects));
        EXPECT_NE(all.find(cases[i].message), std::string::npos) << all;
    }
    // A land out of range is left out of the placement rules: its one fault is the range (placed, it would
    // also be a platform no jump reaches).
    const std::vector<std::string> far = check("range_far", "",
        base() + object(9, "name=\"far\" x=\"99999999999\" y=\"612\" width=\"36\" height=\"36\"", "type:int=0"));
    // Counts the lines about this object instead of searching for one text, because a second fault
    // would otherwise go unnoticed.
    int farFaults = 0;
    // The space after the 9 keeps ids such as 90 from matching.
    for (const std::string& line : far) farFaults += line.find("object id 9 ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, farFaults) << joined(far);
    // The edge itself is a whole float pixel: no range fault there (the far brick has others); nor are the legs
    // of a spring land, which the game never reads.
    const std::string edge = joined(check("range_edge", "",
        base() + object(9, "name=\"edge\" x=\"16777216\" y=\"612\" width=\"36\" height=\"36\"", "type:int=1") +
            object(10, "x=\"100\" y=\"612\" width=\"100\" height=\"36\"", "type:int=4|beginPos=99999999999,0")));
    // The far brick is reported for other reasons, so the report is not empty; what must be
    // missing is the text that the range messages share. The bound itself counts as inside.
    EXPECT_EQ(edge.find("out of -16777216"), std::string::npos) << edge;
}

// check() does not suit these two: it always writes a file, and mapXml() always adds the group.
// Comparing the whole text also shows that nothing else is reported once the group or the file is
// missing.
TEST(LevelValidator, AMissingGroupOrFileIsNamed)
{
    const std::string dir = testenv::makeTempDir("validator_nogroup");
    std::ofstream(dir + "nogroup.tmx") << "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"40\" "
                                          "height=\"20\" tilewidth=\"36\" tileheight=\"36\"></map>";
    EXPECT_EQ(joined(levels::validateLevelFile(dir + "nogroup.tmx")), "no object group \"GameObject\"\n");
    EXPECT_EQ(joined(levels::validateLevelFile(dir + "absent.tmx")), "the file cannot be read as a map\n");
}
} // namespace
