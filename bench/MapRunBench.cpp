// Cost of each map's scripted run (the script of tests/game/maps where a map has one, else walking right and
// hopping with auto-shoot; each script wins on the soldier's own lives, but on map 6 the harness's test switch
// stands in for the rewarded videos no JVM answers here) with drawing off: simulated seconds per wall second (and per second of the main thread's CPU
// time) over the whole run, and the CPU time of the worst frame while the boss fights (from the update the boss
// first wakes within 2000 px of the player to its fall), with the median of those frames. CPU time is the main
// thread's (schedules, the play loop, actions, the physics step). `won` says the run beat its boss.
//
// Run: build/release/bench/bench_maprunbench (SDL_AUDIODRIVER=dummy skips the sound card probe).
// Targets on the CI machine: worst boss-fight frame under 2 ms, and at least 200x real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "InputScript.h"
#include "ScriptedRun.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/PlayScreen.h"

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;
// The longest scripted run (map 6) ends after about 31900 frames.
constexpr long kMaxFrames = 60 * 60 * 10;

double threadCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

engine::GLViewEGL* glContext()
{
    static engine::GLViewEGL* view = [] {
        engine::GLViewEGL* made = engine::GLViewEGL::create("maprun-bench", 1200, 720);
        if (made) made->retain(); // one context for the process
        return made;
    }();
    return view;
}

EnemyModel* findBoss(PlayScreen* play)
{
    if (!play || !play->getLayerGame()) return nullptr;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* enemy = dynamic_cast<EnemyModel*>(child);
        if (enemy && enemy->isBoss()) return enemy;
    }
    return nullptr;
}

bool launch(int map, const std::string& writable)
{
    engine::Log::setStderrEnabled(false);
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(RUNGUN_BENCH_ASSETS) + "/"});
    files->setWritablePath(writable);
    engine::UserDefault::purgeForTests();
    engine::GLViewEGL* gl = glContext();
    if (!gl) return false;
    // Drawing off: the GL context stays current for the pictures, the director gets an input-only view.
    gl->makeCurrent();
    engine::GLView* input = engine::GLView::create("maprun-input");
    input->setFrameSize(1200.f, 720.f);
    director->setOpenGLView(input);
    AppDelegate::createInstance();
    if (!AppDelegate::getInstance()->applicationDidFinishLaunching()) return false;
    AppManager* app = AppManager::getInstance();
    for (int m = 1; m < map; ++m) {
        app->setLevel(m);
        app->completeLevel();
    }
    return true;
}

void BM_MapRun(benchmark::State& state)
{
    const int map = static_cast<int>(state.range(0));
    std::string error;
    std::optional<harness::InputScript> script = harness::InputScript::load(
        std::string(RUNGUN_BENCH_SOURCE) + "/tests/game/maps/map" + std::to_string(map) + ".script", &error);
    if (!script) {
        std::string walk = "61 press auto\n62 press right\n";
        for (long f = 90; f < kMaxFrames; f += 45) walk += std::to_string(f) + " press jump\n" + std::to_string(f + 6) + " release jump\n";
        script = harness::InputScript::parse(walk, &error);
    }
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> fight;
    double simulated = 0.0, wall = 0.0, cpu = 0.0;
    bool won = false;
    for (auto _ : state) {
        if (!launch(map, "/tmp/rungun_maprun_bench_" + std::to_string(map) + "/")) {
            state.SkipWithError("no GL context or the launch failed");
            return;
        }
        harness::RunConfig config;
        config.map = map;
        // The scripts were made with seed 11; each wins on the soldier's own lives from the store its first line
        // gives. No JVM runs here, so no rewarded video answers a lose dialog: map 6's run, whose continues are
        // videos, is kept alive by the harness's switch instead.
        config.seed = 11;
        config.maxFrames = kMaxFrames;
        config.invulnerable = map == 6;
        harness::ScriptedRun run(config, *script);
        engine::Director* director = engine::Director::getInstance();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMillis();
        long frames = 0;
        bool awake = false;
        while (!run.finished() && !director->isEnded() && frames < kMaxFrames + 700) {
            run.beforeFrame();
            const double before = threadCpuMillis();
            director->mainLoop(kFrameSeconds);
            const double cost = threadCpuMillis() - before;
            run.afterFrame();
            ++frames;
            PlayScreen* play = run.playScreen();
            EnemyModel* boss = findBoss(play);
            if (boss && play->getMain()) {
                const float apart = std::fabs(play->getMainPlace().x - boss->getPositionX());
                if (apart <= EnemyModel::kBossWakeDistance) awake = true;
                if (awake && boss->getHealth() > 0) fight.push_back(cost);
            }
        }
        won = run.report().endState == "won";
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += (threadCpuMillis() - cpuStart) / 1e3;
        simulated += static_cast<double>(frames) * kFrameSeconds;
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
    }
    // Wall time also counts what other processes take of the machine; the main thread's CPU time does not.
    state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["realtime_cpu_x"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["won"] = won ? 1.0 : 0.0;
    if (!fight.empty()) {
        std::sort(fight.begin(), fight.end());
        state.counters["boss_frames"] = static_cast<double>(fight.size());
        state.counters["boss_median_ms"] = fight[fight.size() / 2];
        state.counters["boss_worst_ms"] = fight.back();
    }
}

} // namespace

BENCHMARK(BM_MapRun)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);
