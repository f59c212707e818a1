// The shipped maps are what the level tool writes from their readable sources, and the tool refuses a
// broken source line by number.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LevelSource.h"
#include "TestEnv.h"
#include "TmxWriter.h"

using namespace std::string_literals;

namespace {
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelSource, EveryShippedMapIsWhatItsSourceWrites)
{
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const std::string name = "Level_" + std::to_string(n);
        levels::Level level;
        std::string error;
        ASSERT_TRUE(levels::parseLevelSource(readFile(testenv::sourceDir() + "tools/levels/maps/" + name + ".lvl"), &level, &error))
            << error;
        EXPECT_TRUE(levels::writeTmx(level) == readFile(testenv::sourceDir() + "Resources/conf/" + name + ".tmx"))
            << "rewrite Resources/conf/" << name << ".tmx with rungun_levels build";
    }
}

TEST(LevelSource, ABrokenLineIsNamed)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ground x=0 w=4 top=3\n", "line 1: 'map' must come first"},
        {"map width=40\nground x=0 top=3\n", "line 2: 'ground' needs w="},
        {"map width=40\n\n# note\nenemy kind=zero x=3 top=3\n", "line 4: kind is not a number: 'zero'"},
        {"map width=40\nbridge x=1\n", "line 2: unknown word 'bridge'"},
        {"map width=4\n", "line 1: width out of 34..2000 tiles"},
        {"# nothing\n", "line 1: no 'map' line"},
        // Bytes XML cannot hold would be written raw into a map that neither the checker nor the game reads.
        {"map width=40\nenemy kind=1 x=3 top=3 life=1\0\n"s, "line 2: byte 0x00 cannot be written into a map file"},
        {"map width=40\n\nmland kind=1 x=3 y=4 begin=2\x01,0\n", "line 3: byte 0x01 cannot be written into a map file"},
        // Numbers beyond what their int holds, and places beyond the widest map.
        {"map width=40 idx=1e10\n", "line 1: idx=1e10 is out of the int range"},
        {"map width=40\nenemy x=3 top=3\n", "line 2: 'enemy' needs kind="},
        {"map width=40\nenemy kind=-3e9 x=3 top=3\n", "line 2: kind=-3e9 is out of the int range"},
        {"map width=40\nitem kind=2147483648 x=3 top=3\n", "line 2: kind=2147483648 is out of the int range"},
        {"map width=40\nground x=1e300 w=4 top=3\n", "line 2: x=1e300 is out of -2000..2000 tiles"},
        {"map width=40\nbrick x=0 y=-2000.5 w=1 h=1\n", "line 2: y=-2000.5 is out of -2000..2000 tiles"},
        {"map width=40\ntrap kind=1 x=3 y=1 h=3e9\n", "line 2: h=3e9 is out of -2000..2000 tiles"},
        {"map width=40\nzone x=3 top=3 dx=1e9 radius=14\n", "line 2: dx=1e9 is out of -2000..2000 tiles"},
    };
    for (const auto& c : cases) {
        levels::Level level;
        std::string error;
        EXPECT_FALSE(levels::parseLevelSource(c.first, &level, &error)) << c.first;
        EXPECT_EQ(error, c.second);
    }
    // The edges of both ranges are taken, and a byte in a comment is never written.
    levels::Level level;
    std::string error;
    EXPECT_TRUE(levels::parseLevelSource("map width=40 idx=2147483647\nbrick x=-2000 y=2000 w=2000 h=1\n"
                                         "item kind=-2147483648 x=3 top=3 # \x01\n"s,
                                         &level, &error))
        << error;
    EXPECT_EQ(2147483647, level.idx);
    ASSERT_TRUE(levels::parseLevelSource("map width=40\n", &level, &error)) << error;
    EXPECT_EQ(0, level.idx) << "a map without idx starts in chunk 0";
}
} // namespace
