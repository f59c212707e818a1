// The six levels as the build ships them in its assets tree, read the way the play screen reads them.
#include <gtest/gtest.h>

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
class ShippedLevelsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({testenv::binaryDir() + "assets/"});
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths(saved);
        ObjectGameGroup::getInstance()->removeAll();
        engine::AutoreleasePool::current()->clear();
    }
    std::vector<std::string> saved;
};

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
        starts += r->getType() == OBJECT_PLAYER;
        bosses += r->getType() == OBJECT_BOSS;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(bosses, 1);

    // The whole list is handed out over the map's chunks, each record once.
    ObjectGameGroup* group = ObjectGameGroup::getInstance();
    group->setVectorObject(records);
    const int chunks = static_cast<int>(scenery->getContentSize().width / 1200) + 1;
    size_t handed = 0;
    for (int chunk = ParserTmx::getIdxMap(level); chunk < chunks; ++chunk) {
        for (ObjectGame* r : group->getObjectByIdx(chunk)) {
            ++handed;
            r->release();
        }
    }
    EXPECT_EQ(handed, records.size());
    EXPECT_FALSE(log.contains("ParserTmx")) << "a shipped level reads without a complaint";
}

TEST_P(ShippedLevelsTest, PassesTheLevelChecker)
{
    const std::string file = testenv::binaryDir() + "assets/conf/Level_" + std::to_string(GetParam()) + ".tmx";
    std::string problems;
    for (const std::string& line : levels::validateLevelFile(file)) problems += line + "\n";
    EXPECT_EQ(problems, "");
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedLevelsTest, ::testing::Values(1, 2, 3, 4, 5, 6));
} // namespace
