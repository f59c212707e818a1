// rungun_mapscripts --map N [--seed S] [--frames F] [--invulnerable] [--stand PX] [--trace] [--assets DIR] --out FILE
// Plays map N headless from the menu with ScriptPolicy and writes the presses it made as a script that
// ScriptedRun replays to the same run (same seed, same frames). Prints the run's report.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScriptPolicy.h"
#include "ScriptedRun.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"

namespace {

void touch(harness::Button button, bool press)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 design = button == harness::Button::AutoShoot
                                    ? PlayScreen::autoShootPosition()
                                    : PlayScreen::buttonPosition(static_cast<int>(button));
    // The same finger ids and points ScriptedRun uses, so the replay is the same input.
    const intptr_t ids[] = {5000 + static_cast<intptr_t>(button)};
    const float xs[] = {design.x * view->getScaleX()};
    const float ys[] = {view->getFrameSize().height - design.y * view->getScaleY()};
    if (press) {
        view->handleTouchesBegin(1, ids, xs, ys);
    } else {
        view->handleTouchesEnd(1, ids, xs, ys);
    }
}

} // namespace

int main(int argc, char** argv)
{
    harness::RunConfig config;
    config.maxFrames = 60 * 60 * 5;
    std::string out;
    bool trace = false;
    float stand = 550.f;
    std::string assets = RUNGUN_ASSETS_DIR_DEFAULT;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--map" && more) config.map = std::atoi(argv[++i]);
        else if (arg == "--seed" && more) config.seed = static_cast<uint32_t>(std::atoi(argv[++i]));
        else if (arg == "--frames" && more) config.maxFrames = std::atol(argv[++i]);
        else if (arg == "--out" && more) out = argv[++i];
        else if (arg == "--assets" && more) assets = argv[++i];
        else if (arg == "--invulnerable") config.invulnerable = true;
        else if (arg == "--trace") trace = true;
        else if (arg == "--stand" && more) stand = static_cast<float>(std::atof(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s --map N [--seed S] [--frames F] [--invulnerable] [--stand PX] [--trace] [--assets DIR] --out FILE\n",
                         argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "--out FILE is needed\n");
        return 2;
    }
    engine::GLViewEGL* gl = engine::GLViewEGL::create("mapscripts", 1200, 720);
    if (!gl) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    gl->retain();
    char store[] = "/tmp/rungun-mapscripts-XXXXXX";
    if (!mkdtemp(store)) return 1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assets});
    files->setWritablePath(std::string(store) + "/");
    engine::Device::setLanguageCodeOverride("en");
    gl->makeCurrent();
    engine::GLView* input = engine::GLView::create("mapscripts-input");
    input->setFrameSize(1200.f, 720.f);
    engine::Director::getInstance()->setOpenGLView(input);
    AppDelegate::createInstance();
    if (!AppDelegate::getInstance()->applicationDidFinishLaunching()) return 1;
    AppManager* app = AppManager::getInstance();
    for (int map = 1; map < config.map; ++map) {
        app->setLevel(map);
        app->completeLevel();
    }

    ScriptPolicy policy(stand);
    std::vector<harness::ScriptStep> made;
    harness::ScriptedRun run(config, harness::InputScript{});
    engine::Director* director = engine::Director::getInstance();
    int waited = 0;
    while (!run.finished() && !director->isEnded()) {
        run.beforeFrame();
        if (!run.playScreen() && ++waited > 600) break;
        if (PlayScreen* play = run.playScreen()) {
            for (const harness::ScriptStep& step : policy.decide(play, run.frame())) {
                touch(step.button, step.press);
                made.push_back(step);
            }
        }
        director->mainLoop(1.f / 60.f);
        if (PlayScreen* play = run.playScreen(); trace && play && play->getMain() && run.frame() % 30 == 0) {
            const engine::Vec2 p = play->getMainPlace();
            int bossHealth = -1;
            float bossX = 0.f;
            float bossY = 0.f;
            for (engine::Node* child : play->getLayerGame()->getChildren()) {
                auto* e = dynamic_cast<EnemyModel*>(child);
                if (e && e->isBoss()) {
                    bossHealth = e->getHealth();
                    bossX = e->getPositionX();
                    bossY = e->getPositionY();
                }
            }
            std::printf("frame %ld x %.0f y %.0f lives %d dead %d zone %d enemies %zu boss %d at %.0f,%.0f\n", run.frame(),
                        static_cast<double>(p.x), static_cast<double>(p.y), play->getMain()->getHealth(),
                        play->getMain()->isDead() ? 1 : 0, play->getStop().isActive ? 1 : 0,
                        play->getListEnemy().size(), bossHealth, static_cast<double>(bossX),
                        static_cast<double>(bossY));
        }
        run.afterFrame();
    }
    const harness::RunReport& report = run.report();
    std::ofstream file(out);
    file << "# Generated by rungun_mapscripts --map " << config.map << " --seed " << config.seed
         << (config.invulnerable ? " --invulnerable" : "") << " --stand " << stand << "; ends " << report.endState << " after "
         << report.frames << " frames.\n";
    for (const harness::ScriptStep& step : made) {
        file << step.frame << (step.press ? " press " : " release ") << harness::buttonName(step.button) << "\n";
    }
    std::printf("%s", report.toText().c_str());
    return report.endState == "won" ? 0 : 3;
}
