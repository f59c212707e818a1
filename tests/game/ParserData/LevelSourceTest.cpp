// The shipped maps are what the level tool writes from their readable sources, and the tool refuses a
// broken source line by number.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LevelSource.h"
#include "TestEnv.h"
#include "TmxWriter.h"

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
    };
    for (const auto& c : cases) {
        levels::Level level;
        std::string error;
        EXPECT_FALSE(levels::parseLevelSource(c.first, &level, &error)) << c.first;
        EXPECT_EQ(error, c.second);
    }
}
} // namespace
