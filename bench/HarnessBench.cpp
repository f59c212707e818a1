// Frame cost of a scripted run of map 1: CPU time of each frame on the main thread (the schedules and the play
// loop, actions, the physics step, the visit and the submission of the draw calls; llvmpipe's rasterising
// threads are not counted), its median, 99th percentile and worst, and how many simulated seconds pass per wall
// second. Drawing on: the headless GL view; drawing off: an input-only view while the GL context stays current.
//
// Run: build/release/bench/bench_harnessbench (SDL_AUDIODRIVER=dummy skips the sound card probe).
// Targets on the CI machine: worst play frame under 2 ms, and at least 200x real time with drawing off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/BulletModel.h"
#include "gameplay/PlayScreen.h"
#include "utils/GameConstants.h"

namespace {

constexpr long kFrames = 3600;
constexpr float kFrameSeconds = 1.f / 60.f;

double threadCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

engine::GLViewEGL* glView()
{
    static engine::GLViewEGL* view = [] {
        engine::GLViewEGL* made = engine::GLViewEGL::create("harness-bench", 1200, 720);
        if (made) made->retain(); // one context for the process
        return made;
    }();
    return view;
}

harness::InputScript walkAndJump()
{
    std::string text = "61 press right\n";
    for (long f = 90; f < kFrames; f += 45) text += std::to_string(f) + " press jump\n" + std::to_string(f + 6) + " release jump\n";
    std::string error;
    return *harness::InputScript::parse(text, &error);
}

void launch(bool drawing)
{
    engine::Log::setStderrEnabled(false);
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::UserDefault::purgeForTests();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(RUNGUN_BENCH_ASSETS) + "/"});
    const std::string writable = "/tmp/rungun-harness-bench/";
    files->createDirectory(writable);
    files->setWritablePath(writable);
    engine::GLViewEGL* gl = glView();
    engine::GLView* view = gl;
    if (!drawing) {
        view = engine::GLView::create("harness-bench-input");
        view->setFrameSize(1200.f, 720.f);
    }
    view->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    if (gl) gl->makeCurrent();
    AppManager* app = AppManager::getInstance();
    director->runWithScene(app);
    app->startApp();
}

void BM_ScriptedRunMap1(benchmark::State& state)
{
    const bool drawing = state.range(0) != 0;
    if (!glView()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::vector<double> frameMs;
    double buildMs = 0.0;
    double wallSeconds = 0.0;
    long played = 0;
    std::string end;
    for (auto _ : state) {
        state.PauseTiming();
        launch(drawing);
        state.ResumeTiming();
        harness::RunConfig config;
        config.map = 1;
        config.seed = 1;
        config.maxFrames = kFrames;
        config.invulnerable = true;
        harness::ScriptedRun run(config, walkAndJump());
        engine::Director* director = engine::Director::getInstance();
        frameMs.clear();
        frameMs.reserve(kFrames);
        const auto wallStart = std::chrono::steady_clock::now();
        int waited = 0;
        while (!run.finished() && !director->isEnded() && waited < 600) {
            run.beforeFrame();
            const bool playing = run.playScreen() != nullptr;
            if (!playing) ++waited;
            const double before = threadCpuMillis();
            director->mainLoop(kFrameSeconds);
            const double cost = threadCpuMillis() - before;
            run.afterFrame();
            if (!playing) continue;
            // The first frame of play builds the whole level (files, pictures, bodies): reported apart.
            if (run.frame() == 1) {
                buildMs = cost;
            } else {
                frameMs.push_back(cost);
            }
        }
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        played = run.report().frames;
        end = run.report().endState;
    }
    if (frameMs.empty()) {
        state.SkipWithError("the run did not start");
        return;
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(played);
    state.counters["build_ms"] = buildMs;
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_ms"] = sorted.back();
    // Which frame of play was the worst (0 is the first after the level's build): a fixed one points at work
    // done once, a wandering one at the machine.
    state.counters["worst_frame"] =
        static_cast<double>(std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin());
    state.counters["x_realtime"] = static_cast<double>(played) * kFrameSeconds / wallSeconds;
    state.SetLabel(std::string(drawing ? "drawing on" : "drawing off") + ", run " + end);
}

} // namespace

BENCHMARK(BM_ScriptedRunMap1)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

int countBullets(engine::Node* node)
{
    int n = dynamic_cast<BulletModel*>(node) ? 1 : 0;
    for (engine::Node* child : node->getChildren()) n += countBullets(child);
    return n;
}

// The busiest moment of map 1 as a player crosses it (the world tests' script, no test switches, drawing
// on): the play frame with the most bodies in the physics world, bullets counted apart, and the worst CPU
// frame within half a second of it. Target: under 2 ms.
void BM_Map1BusiestMoment(benchmark::State& state)
{
    if (!glView()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::string error;
    const auto script = harness::InputScript::load(RUNGUN_BENCH_SOURCE "/tests/game/world/map/map1_run.txt", &error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    struct Sample {
        double ms;
        size_t bodies;
        int bullets;
    };
    std::vector<Sample> samples;
    for (auto _ : state) {
        state.PauseTiming();
        launch(true);
        state.ResumeTiming();
        harness::RunConfig config;
        config.map = 1;
        config.seed = 7;
        config.maxFrames = 1890;
        harness::ScriptedRun run(config, *script);
        engine::Director* director = engine::Director::getInstance();
        samples.clear();
        for (int guard = 0; guard < 4000 && !run.finished() && !director->isEnded(); ++guard) {
            run.beforeFrame();
            const double before = threadCpuMillis();
            director->mainLoop(kFrameSeconds);
            const double cost = threadCpuMillis() - before;
            run.afterFrame();
            PlayScreen* play = run.playScreen();
            if (!play || play->getStateGame() != STATE_PLAY || !play->getLayerGame()) continue;
            samples.push_back({cost, AppManager::getInstance()->getPhysicsWorld()->getAllBodies().size(),
                               countBullets(play->getLayerGame())});
        }
    }
    if (samples.empty()) {
        state.SkipWithError("the run did not start");
        return;
    }
    size_t busiest = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const auto load = [&](size_t k) { return samples[k].bodies + static_cast<size_t>(samples[k].bullets); };
        if (load(i) > load(busiest)) busiest = i;
    }
    double worstNear = 0.0, worst = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        worst = std::max(worst, samples[i].ms);
        if (i + 30 >= busiest && i <= busiest + 30) worstNear = std::max(worstNear, samples[i].ms);
    }
    state.counters["busiest_bodies"] = static_cast<double>(samples[busiest].bodies);
    state.counters["busiest_bullets"] = samples[busiest].bullets;
    state.counters["busiest_worst_ms"] = worstNear;
    state.counters["play_worst_ms"] = worst;
    state.counters["play_frames"] = static_cast<double>(samples.size());
}

} // namespace

BENCHMARK(BM_Map1BusiestMoment)->Iterations(1)->Unit(benchmark::kMillisecond);
