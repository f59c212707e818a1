// Maps played from the menu by a script to their boss's defeat. The scripts are beside this file (mapN.script),
// made by tools/mapscripts (the command is each script's first line), which plays the map with a simple policy
// and records its presses; map 1's was searched for (--search) until it won on the soldier's own lives. A map
// change needs its script generated again. To write or mend one: RUNGUN_MAP_TRACE=1 prints
// the run every 10 frames (the soldier's place, lives, the nearest enemy, the boss's health), and
// RUNGUN_MAP_SCRIPT=FILE and RUNGUN_MAP_SEED=N try another script or seed without a rebuild.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MapRunEnv.h"
#include "engine/director/Director.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"

namespace {

EnemyModel* findBoss(PlayScreen* play)
{
    if (!play || !play->getLayerGame()) return nullptr;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* enemy = dynamic_cast<EnemyModel*>(child);
        if (enemy && enemy->isBoss()) return enemy;
    }
    return nullptr;
}

struct RunOutcome {
    harness::RunReport report;
    int bossHealthAtEnd = -1;
    bool bossSeen = false;
};

RunOutcome play(const harness::RunConfig& config, const harness::InputScript& input)
{
    const bool trace = std::getenv("RUNGUN_MAP_TRACE") != nullptr;
    RunOutcome outcome;
    harness::ScriptedRun run(config, input);
    engine::Director* director = engine::Director::getInstance();
    int waited = 0;
    while (!run.finished() && !director->isEnded()) {
        run.beforeFrame();
        if (!run.playScreen() && ++waited > 600) break;
        director->mainLoop(1.f / 60.f);
        if (PlayScreen* screen = run.playScreen()) {
            if (EnemyModel* boss = findBoss(screen)) {
                outcome.bossSeen = true;
                outcome.bossHealthAtEnd = boss->getHealth();
            }
            if (trace && run.frame() % 10 == 0 && screen->getMain()) {
                MainModel* main = screen->getMain();
                const engine::Vec2 p = screen->getMainPlace();
                const EnemyModel* nearest = nullptr;
                for (const EnemyModel* e : screen->getListEnemy()) {
                    if (e->getHealth() > 0 && (!nearest || std::fabs(e->getPositionX() - p.x) <
                                                               std::fabs(nearest->getPositionX() - p.x)))
                        nearest = e;
                }
                std::printf("map %d frame %ld x %.0f y %.0f lives %d dead %d state %d enemies %zu boss %d near %d %.0f %d\n",
                            config.map, run.frame(), p.x, p.y, main->getHealth(), main->isDead() ? 1 : 0,
                            screen->getStateGame(), screen->getListEnemy().size(), outcome.bossHealthAtEnd,
                            nearest ? nearest->getEnemyType() : -1, nearest ? nearest->getPositionX() : 0.f,
                            nearest ? nearest->getHealth() : 0);
            }
        }
        run.afterFrame();
    }
    outcome.report = run.report();
    return outcome;
}

} // namespace

struct MapCase {
    int map;
    const char* script;
    uint32_t seed;
    bool invulnerable;
    long maxFrames;
};

class MapRunTable : public MapRunTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapRunTable, TheScriptBeatsTheMapsBoss)
{
    const MapCase& c = GetParam();
    launch(c.map);
    harness::RunConfig config;
    config.map = c.map;
    config.seed = c.seed;
    config.maxFrames = c.maxFrames;
    config.invulnerable = c.invulnerable;
    const RunOutcome outcome = play(config, script(c.script));
    EXPECT_TRUE(outcome.bossSeen);
    EXPECT_LE(outcome.bossHealthAtEnd, 0);
    EXPECT_EQ(outcome.report.endState, "won") << outcome.report.toText();
}

// Which maps need the switch that keeps the soldier alive is part of each case.
INSTANTIATE_TEST_SUITE_P(Maps, MapRunTable,
                         ::testing::Values(MapCase{2, "map2.script", 11, true, 18000},
                                           MapCase{3, "map3.script", 11, true, 30000},
                                           MapCase{4, "map4.script", 11, true, 36000},
                                           MapCase{5, "map5.script", 11, true, 30000},
                                           MapCase{6, "map6.script", 11, true, 24000}),
                         [](const ::testing::TestParamInfo<MapCase>& param) {
                             return "Map" + std::to_string(param.param.map);
                         });

TEST_F(MapRunTest, MapOneIsBeatenByPlayAlone)
{
    launch(1);
    harness::RunConfig config;
    config.map = 1;
    config.seed = 11;
    if (const char* seed = std::getenv("RUNGUN_MAP_SEED")) config.seed = static_cast<uint32_t>(std::atoi(seed));
    config.maxFrames = 60 * 60 * 4;
    // No keep-alive switch: the script dodges and shoots its way through on the soldier's own lives.
    config.invulnerable = false;
    const RunOutcome outcome = play(config, script("map1.script"));
    EXPECT_TRUE(outcome.bossSeen);
    EXPECT_LE(outcome.bossHealthAtEnd, 0);
    EXPECT_EQ(outcome.report.endState, "won") << outcome.report.toText();
    // Deterministic: the same script and seed give the same run, in a fresh launch with a fresh store.
    relaunch(1);
    const RunOutcome again = play(config, script("map1.script"));
    EXPECT_EQ(again.report.endState, "won");
    EXPECT_FALSE(outcome.report.hashes.empty());
    EXPECT_EQ(again.report.hashes, outcome.report.hashes);
}
