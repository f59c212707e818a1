// Map 1 played by a script of button presses and releases, as fingers would give them, through the harness:
// the soldier walks on the real lands, jumps every gap, fights through the battle zone and reaches the boss's
// chunk without falling. The same script twice gives the same state hashes.
//
// The script is tests/game/world/map/map1_run.txt. When the level or the models change on purpose, rerun
// the test; if the run still crosses the map, the hashes need no regeneration (they are compared
// between two runs, not against stored values).

#include <algorithm>
#include <set>

#include "InputScript.h"
#include "ScriptedRun.h"
#include "TestEnv.h"
#include "WorldTestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "frame/AppManager.h"
#include "gameplay/LandModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"

using namespace engine;

namespace world_test {
namespace {

constexpr float kTile = 36.f;

class MapRunTest : public WorldTest {
protected:
    static harness::InputScript script()
    {
        std::string error;
        auto loaded = harness::InputScript::load(testenv::sourceDir() + "tests/game/world/map/map1_run.txt", &error);
        EXPECT_TRUE(loaded.has_value()) << error;
        return loaded.value_or(harness::InputScript{});
    }

    /// A fresh start of the game: a new frame, an empty store of its own.
    void reset(const std::string& name)
    {
        Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        attachView();
        FileUtils::getInstance()->setWritablePath(testenv::makeTempDir("MapRunTest_" + name));
        UserDefault::purgeForTests();
        app = AppManager::getInstance();
        Director::getInstance()->runWithScene(app);
        app->startApp();
    }

    static harness::RunConfig config()
    {
        harness::RunConfig c;
        c.map = 1;
        c.seed = 7;
        // The script stops the soldier in the boss's chunk; the run ends before the boss is fought.
        c.maxFrames = 1890;
        return c;
    }

    harness::RunReport run(const harness::InputScript& input, const std::string& name, long frames)
    {
        reset(name);
        harness::RunConfig c = config();
        c.maxFrames = frames;
        return harness::ScriptedRun::runHeadless(c, input);
    }
};

TEST_F(MapRunTest, ScriptCrossesMap1OnItsLandsToTheBossChunk)
{
    reset("cross");
    harness::ScriptedRun run(config(), script());
    std::set<LandModel*> stoodOn;
    float lowestAlive = 1e9f;
    for (int guard = 0; guard < 6000 && !run.finished(); ++guard) {
        run.beforeFrame();
        Director::getInstance()->mainLoop(kDt);
        run.afterFrame();
        PlayScreen* play = run.playScreen();
        if (!play || !play->getMain() || play->getStateGame() != STATE_PLAY) continue;
        for (Node* node : play->getListNode()) {
            auto* land = dynamic_cast<LandModel*>(node);
            if (land && land->isTurnOn()) stoodOn.insert(land);
        }
        if (!play->getMain()->isDead()) lowestAlive = std::min(lowestAlive, play->getMainPlace().y);
    }
    const harness::RunReport& report = run.report();
    EXPECT_EQ("running", report.endState) << report.toText();
    // Into the chunk of the boss (tile 180), past the last gap (ground from tile 139).
    EXPECT_GE(static_cast<int>(report.playerX) / 1200, static_cast<int>(180.f * kTile) / 1200) << report.toText();
    EXPECT_GE(report.lives, 1) << report.toText();
    // Never below the ground: no gap swallowed the soldier (grounds stand 3 and 4 tiles high).
    EXPECT_GT(lowestAlive, 3.f * kTile + 40.f);
    // Carried by the lands themselves: the five grounds and the ledge each held him.
    EXPECT_GE(stoodOn.size(), 6u);
}

TEST_F(MapRunTest, SameScriptSameHashes)
{
    // Up to the battle zone (two gaps, two fights) is enough to compare. The cut falls where the script
    // holds no button: the view outlives a run, and a finger left down would still be down in the next.
    const harness::InputScript input = script();
    const harness::RunReport first = run(input, "first", 900);
    const harness::RunReport second = run(input, "second", 900);
    ASSERT_FALSE(first.hashes.empty());
    EXPECT_EQ(first.hashes, second.hashes);
    EXPECT_EQ(first.toText(), second.toText());
}

} // namespace
} // namespace world_test
