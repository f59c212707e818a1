// The six levels as the build ships them in its assets tree, read the way the play screen reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "LevelValidator.h"
#include "TestEnv.h"
#include "ParserData/ObjectGameGroup.h"
#include "ParserData/ParserTmx.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/TMXTiledMap.h"
#include "utils/GameConstants.h"

namespace {
// Runs each test once per level number, with the build's assets tree as the sole search path, so
// that a level of the same name elsewhere cannot be read in its place.
class ShippedLevelsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({testenv::binaryDir() + "assets/"});
    }
    void TearDown() override
    {
        // Paths go back first. The group is process-wide, so records still in it after a failed
        // check are released here, before the pool drops its own references.
        engine::FileUtils::getInstance()->setSearchPaths(saved);
        ObjectGameGroup::getInstance()->removeAll();
        engine::AutoreleasePool::current()->clear();
    }
    std::vector<std::string> saved;
};

// Reads a level in the order scenery, records, chunks, under one log capture, so that a complaint
// from any of these reader calls fails the last check.
TEST_P(ShippedLevelsTest, ReadsIntoOneRunWithAStartAndABoss)
{
    const int level = GetParam();
    engine::LogCapture log;
    engine::TMXTiledMap* scenery = ParserTmx::getBGLevel(level);
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(scenery->getTileSize().width, 36);
    EXPECT_FALSE(scenery->getChildren().empty()) << "the scenery layer is drawn";

    std::vector<ObjectGame*> records = ParserTmx::getDataLevel(level);
    ASSERT_FALSE(records.empty());
    int starts = 0, bosses = 0;
    for (const ObjectGame* r : records) {
        // Each comparison adds 1 when true and 0 when false.
        starts += r->getType() == OBJECT_PLAYER;
        bosses += r->getType() == OBJECT_BOSS;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(bosses, 1);

    // The whole list is handed out over the map's chunks, each record once.
    ObjectGameGroup* group = ObjectGameGroup::getInstance();
    // The group takes over the caller's references here, so this test does not call releaseAll;
    // each record is released as it is handed out.
    group->setVectorObject(records);
    // One chunk more than the whole ones that fit: a map 3600 wide gives 4, so chunks 0 to 3 are
    // asked for, and a record standing exactly on the right edge is still found.
    const int chunks = static_cast<int>(scenery->getContentSize().width / 1200) + 1;
    size_t handed = 0;
    // Begins at the level's start chunk, so a record lying wholly to the left of it would never be
    // handed out and the count below would fall short.
    for (int chunk = ParserTmx::getIdxMap(level); chunk < chunks; ++chunk) {
        for (ObjectGame* r : group->getObjectByIdx(chunk)) {
            ++handed;
            r->release();
        }
    }
    EXPECT_EQ(handed, records.size());
    EXPECT_FALSE(log.contains("ParserTmx")) << "a shipped level reads without a complaint";
}

// Opens the file by its full path and joins all complaints into one string, so a failure prints
// the whole list at once.
TEST_P(ShippedLevelsTest, PassesTheLevelChecker)
{
    const std::string file = testenv::binaryDir() + "assets/conf/Level_" + std::to_string(GetParam()) + ".tmx";
    std::string problems;
    for (const std::string& line : levels::validateLevelFile(file)) problems += line + "\n";
    EXPECT_EQ(problems, "");
}

// The shipped levels' numbers. Each value makes a separate run of every TEST_P above.
INSTANTIATE_TEST_SUITE_P(Maps, ShippedLevelsTest, ::testing::Values(1, 2, 3, 4, 5, 6));
} // namespace

namespace {
// What one map adds up to, kept as plain numbers so that it outlives the records it was counted
// from.
struct MapSummary {
    float width = 0;
    int enemies = 0, traps = 0, zones = 0, carriers = 0, revivals = 0;
};

// Compares the maps with one another, which a test run per level cannot do, so it handles all six
// in one body and sets the search paths itself.
TEST(ShippedLevels, TheSixMapsUseEveryKindAndGrowHarder)
{
    const std::vector<std::string> saved = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({testenv::binaryDir() + "assets/"});
    std::set<std::pair<int, int>> used; // (type, kind); kind 0 for the types without one
    std::vector<MapSummary> maps;
    for (int level = 1; level <= 6; ++level) {
        std::vector<ObjectGame*> records = ParserTmx::getDataLevel(level);
        MapSummary m;
        engine::TMXTiledMap* scenery = ParserTmx::getBGLevel(level);
        ASSERT_NE(scenery, nullptr);
        m.width = scenery->getContentSize().width;
        for (const ObjectGame* r : records) {
            // Types up to the spring, the boss and the turn marker have no kind. They are entered
            // with kind 0 whatever their record holds, so that they match the expected pairs
            // below.
            const bool kinded = r->getType() > OBJECT_SPRING && r->getType() != OBJECT_BOSS && r->getType() != OBJECT_TURN_MARKER;
            used.insert({r->getType(), kinded ? r->getSubType() : 0});
            m.enemies += r->getType() == OBJECT_ENEMY;
            // Counts lives beyond the first: life 3 adds 2, while life 0 and life 1 both add
            // nothing.
            m.revivals += r->getType() == OBJECT_ENEMY ? std::max(0, r->getLife() - 1) : 0;
            m.traps += r->getType() == OBJECT_TRAP;
            m.zones += r->getType() == OBJECT_ITEM && r->getSubType() == ITEM_BATTLE_ZONE;
            m.carriers += r->getType() == OBJECT_ITEM && r->getSubType() == ITEM_CALL_CARRIER;
        }
        maps.push_back(m);
        ParserTmx::releaseAll(records);
        SCOPED_TRACE(level);
        EXPECT_GE(m.zones, 1) << "every map has a battle zone";
        EXPECT_GE(m.carriers, 1) << "every map calls the supply carrier";
    }
    engine::FileUtils::getInstance()->setSearchPaths(saved);
    engine::AutoreleasePool::current()->clear();

    // The types without a kind and both moving lands. The loops below add the enemy, trap and item
    // kinds; items run from -4 to 9 without 0.
    std::set<std::pair<int, int>> expected = {{OBJECT_LAND, 0}, {OBJECT_BRICK, 0}, {OBJECT_BOX, 0}, {OBJECT_PLAYER, 0},
                                              {OBJECT_SPRING, 0}, {OBJECT_MOVING_LAND, 1}, {OBJECT_MOVING_LAND, 2},
                                              {OBJECT_BOSS, 0}, {OBJECT_TURN_MARKER, 0}};
    for (int kind : {0, 1, 2, 3, 4, 5, 10, 11}) expected.insert({OBJECT_ENEMY, kind});
    for (int kind = 1; kind <= 5; ++kind) expected.insert({OBJECT_TRAP, kind});
    for (int kind = -4; kind <= 9; ++kind) {
        if (kind != 0) expected.insert({OBJECT_ITEM, kind});
    }
    std::vector<std::pair<int, int>> missing;
    // Needs both ranges sorted, which std::set provides. The result is what is expected but
    // unused; a kind that is used without being listed passes unnoticed.
    std::set_difference(expected.begin(), expected.end(), used.begin(), used.end(), std::back_inserter(missing));
    for (const auto& m : missing) ADD_FAILURE() << "no map uses type " << m.first << " kind " << m.second;

    // Starts at the second map, since each is compared with the one before. The trace shows i + 1
    // because maps[0] is level 1.
    for (size_t i = 1; i < maps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_GT(maps[i].width, maps[i - 1].width) << "each map is longer than the one before";
        EXPECT_GT(maps[i].enemies, maps[i - 1].enemies) << "and holds more enemies";
        // Traps and revivals are weighed together and may stay equal: 3 traps and 3 revivals may
        // follow 5 traps and 1 revival.
        EXPECT_GE(maps[i].traps + maps[i].revivals, maps[i - 1].traps + maps[i - 1].revivals);
    }
}
} // namespace
