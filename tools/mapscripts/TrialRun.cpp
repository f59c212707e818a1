/*
 * Plays one map from start to end in the current process and turns the button steps it made into a
 * replayable script. Setup comes first and brings up the engine and the game; then a loop asks the
 * policy for steps, applies them, advances the engine by one fixed 1/60 s frame and compares the
 * soldier's health with the frame before. The steps and the frames of lost lives collect in the
 * caller's result, from which the script text is later built without the engine.
 */
#include "TrialRun.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/BulletModel.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"

namespace {

// Prints one line for the frame. The caller must have checked that the play screen has its
// soldier, since it is read here without a test.
void printTrace(PlayScreen* play, long frame)
{
    const engine::Vec2 p = play->getMainPlace();
    // Stays -1 when the boss list is empty; with several bosses, the last in the list is the one
    // shown.
    int bossHealth = -1;
    engine::Vec2 boss;
    engine::Size bossSize;
    engine::Rect outline;
    for (const EnemyModel* e : play->getListBoss()) {
        bossHealth = e->getHealth();
        boss = e->getPosition();
        bossSize = e->getContentSize();
        outline = ScriptPolicy::hitOutline(play, e);
    }
    std::printf("frame %ld x %.0f y %.0f lives %d dead %d zone %d weapon %d enemies %zu boss %d at %.0f,%.0f size %.0fx%.0f outline %.0f..%.0f,%.0f..%.0f", frame,
                static_cast<double>(p.x), static_cast<double>(p.y), play->getMain()->getHealth(),
                play->getMain()->isDead() ? 1 : 0, play->getStop().isActive ? 1 : 0, play->getMain()->getBulletType(),
                play->getListEnemy().size(),
                bossHealth, static_cast<double>(boss.x), static_cast<double>(boss.y),
                static_cast<double>(bossSize.width), static_cast<double>(bossSize.height),
                static_cast<double>(outline.getMinX()), static_cast<double>(outline.getMaxX()),
                static_cast<double>(outline.getMinY()), static_cast<double>(outline.getMaxY()));
    {
        for (engine::Node* child : play->getLayerGame()->getChildren()) {
            if (auto* b = dynamic_cast<BulletModel*>(child); b && !b->getIsMain())
                std::printf(" {b%d %.0f,%.0f %s}", b->getBulletType(), static_cast<double>(b->getPositionX()),
                            static_cast<double>(b->getPositionY()), b->isVisible() ? "v" : "h");
        }
        // Bosses 4 and 5 fly their bullets in their own node: shown where they are in the world layer.
        for (EnemyModel* e : play->getListBoss()) {
            for (engine::Node* child : e->getChildren()) {
                auto* b = dynamic_cast<BulletModel*>(child);
                if (!b) continue;
                // The bullet's position is relative to the boss, so it goes through world
                // coordinates to become comparable with the soldier's.
                const engine::Vec2 at =
                    play->getLayerGame()->convertToNodeSpace(e->convertToWorldSpace(b->getPosition()));
                std::printf(" {b%d %.0f,%.0f %s}", b->getBulletType(), static_cast<double>(at.x),
                            static_cast<double>(at.y), b->isVisible() ? "v" : "h");
            }
        }
    }
    for (const EnemyModel* e : play->getListEnemy()) {
        // A boss that is also in the enemy list is left out here, as its health and place come
        // from the boss list.
        if (!e->isBoss())
            std::printf(" [%d %.0f,%.0f %d]", e->getEnemyType(), static_cast<double>(e->getPositionX()),
                        static_cast<double>(e->getPositionY()), e->getHealth());
    }
    std::printf("\n");
}

} // namespace

bool TrialRun::setUp()
{
    if (mVideos) {
        engine::JavaVMHost::Config java;
        java.classPath.push_back(RUNGUN_DESKTOP_JAR);
        // As the launcher starts it for a scripted run: answers come before the Java call returns.
        java.options = {"-Xrs", "-Drungun.script.default.thread=caller", "-Drungun.script.default.delayMs=0"};
        if (!engine::JavaVMHost::start(java) ||
            !engine::JavaVMHost::loadNativeLibrary(
                engine::JavaVMHost::libraryPathOf(reinterpret_cast<const void*>(&AppDelegate::createInstance)))) {
            std::fprintf(stderr, "no JVM for the video continues\n");
            return false;
        }
    }
    engine::GLViewEGL* gl = engine::GLViewEGL::create("mapscripts", 1200, 720);
    if (!gl) {
        std::fprintf(stderr, "no headless GL context\n");
        return false;
    }
    // This reference is not given back here, so the context outlasts this function.
    gl->retain();
    // mkdtemp fills in the X's in place, hence a writable array. Each process gets its own
    // directory, so trials running side by side do not share saved data.
    char store[] = "/tmp/rungun-mapscripts-XXXXXX";
    if (!mkdtemp(store)) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({mAssets});
    files->setWritablePath(std::string(store) + "/");
    engine::Device::setLanguageCodeOverride("en");
    gl->makeCurrent();
    engine::GLView* input = engine::GLView::create("mapscripts-input");
    input->setFrameSize(1200.f, 720.f);
    engine::Director::getInstance()->setOpenGLView(input);
    AppDelegate::createInstance();
    if (!AppDelegate::getInstance()->applicationDidFinishLaunching()) return false;
    AppManager* app = AppManager::getInstance();
    // Completes each map before the one to play: for map 3 these are 1 and 2, for map 1 none.
    for (int map = 1; map < mConfig.map; ++map) {
        app->setLevel(map);
        app->completeLevel();
    }
    return true;
}

// Losses and steps are appended to `result` without clearing it, and `maxLosses` is compared with
// its whole list, so pass a fresh one. When setup fails it is left untouched.
bool TrialRun::run(const std::vector<PolicyOverride>& overrides, bool trace, TrialResult& result, size_t maxLosses)
{
    if (!setUp()) return false;
    ScriptPolicy policy(mStand);
    policy.setOverrides(overrides);
    policy.setVideos(mVideos);
    policy.setDodgeEverywhere(mDodgeEverywhere);
    policy.setZoneFrom(mZoneFrom);
    harness::InputScript input;
    input.store = mStore;
    harness::RunConfig config = mConfig;
    // The policy answers the lose dialog, as the script it writes does.
    config.stopAtLoseDialog = false;
    if (mVideos) {
        // Video answers wait for the policy's answer step, as they wait for a script's.
        engine::JniHelper::callStaticVoidMethod("com/games/desktop/Script", "set",
                                                "(Ljava/lang/String;Ljava/lang/String;)V",
                                                std::string("AdsHelper.showGift.thread"), std::string("held"));
    }
    harness::ScriptedRun run(config, input);
    engine::Director* director = engine::Director::getInstance();
    // Counts frames without a play screen over the whole run, not in a row: 600 are let through
    // and the next one ends the loop.
    int waited = 0;
    // -1 means no health read yet, so the first reading only sets the baseline.
    int lives = -1;
    while (!run.finished() && !director->isEnded()) {
        run.beforeFrame();
        if (!run.playScreen() && ++waited > 600) break;
        if (PlayScreen* play = run.playScreen()) {
            // Steps are applied before the engine advances, so they act in this very frame, and
            // are recorded in the order applied.
            for (const harness::ScriptStep& step : policy.decide(play, run.frame())) {
                run.applyStep(step);
                result.made.push_back(step);
            }
        }
        director->mainLoop(1.f / 60.f);
        // Asked for again because the frame just run may have changed the screen.
        if (PlayScreen* play = run.playScreen(); play && play->getMain()) {
            const int now = play->getMain()->getHealth();
            // A drop counts once whatever its size, and a rise only moves the baseline: health
            // going 2, 1, 3, 2 gives two losses.
            if (lives >= 0 && now < lives) result.losses.push_back(run.frame());
            lives = now;
            if (trace && run.frame() % mTraceEvery == 0) printTrace(play, run.frame());
        }
        run.afterFrame();
        if (maxLosses > 0 && result.losses.size() >= maxLosses) break;
    }
    const harness::RunReport& report = run.report();
    // A run that finishes in the same frame as its last allowed loss keeps its own end state;
    // "cut" is for loops left before the finish.
    result.endState = run.finished() ? report.endState : "cut";
    result.frames = report.frames;
    result.reportText = report.toText();
    return true;
}

std::string TrialRun::scriptText(const std::string& command, const TrialResult& result) const
{
    std::ostringstream text;
    text << "# Generated by rungun_mapscripts " << command << "; ends " << result.endState << " after "
         << result.frames << " frames";
    if (!mConfig.invulnerable) text << ", " << result.losses.size() << " lives lost";
    text << ".\n";
    if (mStore) text << mStore->toLine() << "\n";
    for (const harness::ScriptStep& step : result.made) {
        if (step.kind == harness::StepKind::AnswerVideo)
            text << step.frame << " answer video " << step.status << "\n";
        else
            text << step.frame << (step.press ? " press " : " release ") << harness::buttonName(step.button) << "\n";
    }
    return text.str();
}
