// Maps played from the menu by a script to their boss's defeat, on the soldier's own lives: no keep-alive switch,
// the lose dialog answered as a player answers it (a rewarded video, or a continue bought with coins), and a
// store that starts with what the coins of the maps before could buy. The scripts are beside this file
// (mapN.script), made by tools/mapscripts (the command is each script's first line, the store its second), which
// plays the map with a simple policy, searches for corrections until the run wins, and records its presses. A map
// change needs its script generated again. To write or mend one: RUNGUN_MAP_TRACE=1 prints the run every 10
// frames (the soldier's place, lives, the nearest enemy, the boss's health), and RUNGUN_MAP_SCRIPT=FILE and
// RUNGUN_MAP_SEED=N try another script or seed without a rebuild.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "MapRunEnv.h"
#include "engine/director/Director.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"
#include "screens/UpgradeScreen.h"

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
    long maxFrames;
    /// The store the run starts with. Map 1's is a new player's; each other map's holds upgrades and coins that
    /// the balance the run of the map before ends with pays for at the upgrade screen's prices (a store may keep
    /// fewer coins than were left: a player may have spent them elsewhere).
    harness::StoreStart store;
};

// In the order a player takes them: each run's coins pay for the next map's store.
const MapCase kMaps[] = {
    {1, "map1.script", 60 * 60 * 4, {0, 0, {1, 1, 1, 1, 1, 1}}},
    {2, "map2.script", 60 * 60 * 5, {78, 0, {1, 1, 1, 1, 1, 1}}},
    {3, "map3.script", 60 * 60 * 8, {124, 0, {1, 1, 1, 1, 1, 1}}},
    {4, "map4.script", 60 * 60 * 5, {218, 0, {1, 1, 1, 1, 1, 1}}},
    {5, "map5.script", 60 * 60 * 6, {0, 0, {1, 1, 1, 1, 1, 1}}},
    {6, "map6.script", 60 * 60 * 10, {0, 0, {1, 1, 1, 1, 1, 1}}},
};

bool sameStore(const harness::StoreStart& a, const harness::StoreStart& b)
{
    return a.toLine() == b.toLine();
}

/// Coins the upgrade screen takes to raise `from`'s levels to `to`'s, one level at a time at its prices; -1 when
/// `to` has a level below `from`'s (upgrades are never sold back).
int upgradeCost(const harness::StoreStart& from, const harness::StoreStart& to)
{
    int cost = 0;
    for (int type = 0; type < 6; ++type) {
        if (to.weapons[type] < from.weapons[type]) return -1;
        for (int level = from.weapons[type] + 1; level <= to.weapons[type]; ++level) cost += getUpgradePrice(type, level);
    }
    if (to.lives < from.lives) return -1;
    for (int lives = from.lives + 1; lives <= to.lives; ++lives) cost += getUpgradePrice(6, lives);
    return cost;
}

class MapRunTable : public MapRunTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(MapRunTable, TheScriptBeatsTheMapsBossOnTheSoldiersOwnLives)
{
    const size_t index = GetParam();
    const MapCase& c = kMaps[index];
    const harness::InputScript input = script(c.script);
    ASSERT_TRUE(input.store.has_value()) << "the script's store line says what the run starts with";
    EXPECT_TRUE(sameStore(*input.store, c.store)) << input.store->toLine() << " / " << c.store.toLine();
    if (index == 0) {
        EXPECT_TRUE(sameStore(c.store, harness::StoreStart{})) << "a new player's store";
    }

    harness::RunConfig config;
    config.map = c.map;
    config.seed = 11;
    if (const char* seed = std::getenv("RUNGUN_MAP_SEED")) config.seed = static_cast<uint32_t>(std::atoi(seed));
    config.maxFrames = c.maxFrames;
    config.invulnerable = false;
    launch(c.map);
    const RunOutcome outcome = play(config, input);
    EXPECT_TRUE(outcome.bossSeen);
    EXPECT_LE(outcome.bossHealthAtEnd, 0);
    EXPECT_EQ(outcome.report.endState, "won") << outcome.report.toText();
    if (index + 1 < std::size(kMaps)) {
        const harness::StoreStart& next = kMaps[index + 1].store;
        const int cost = upgradeCost(c.store, next);
        EXPECT_GE(cost, 0) << "the next map's store keeps this one's upgrades";
        EXPECT_GE(outcome.report.coins, cost + next.coins)
            << "the coins this run ends with buy the next map's store: " << next.toLine();
    }

    // Deterministic: the same script and seed give the same run, in a fresh launch with a fresh store.
    relaunch(c.map);
    const RunOutcome again = play(config, input);
    EXPECT_EQ(again.report.endState, "won");
    EXPECT_FALSE(outcome.report.hashes.empty());
    EXPECT_EQ(again.report.hashes, outcome.report.hashes);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapRunTable, ::testing::Range<size_t>(0, std::size(kMaps)),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             return "Map" + std::to_string(kMaps[param.param].map);
                         });
