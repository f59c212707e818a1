// Desktop launcher: options, the JVM, a window or a headless view, the game's launch and the frame loop.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ScriptedRun.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/GLViewSDL.h"
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/Image.h"
#include "frame/AppDelegate.h"
#include "frame/AppInitHook.h"
#include "frame/AppManager.h"
#include "services/ManagerImageLoader.h"
#include "utils/StringUtil.h"

namespace {

const char* const kTag = "game_desktop";
// About 190 days at 60 frames a second; larger counts are typing mistakes.
const unsigned long kMaxFrames = 1000000000UL;
// The maps a scripted run can play.
const unsigned long kFirstMap = 1;
const unsigned long kLastMap = 6;
// A frame larger than the screenshot can hold (the engine's largest image) is refused before the run.
const unsigned long kMaxSide = static_cast<unsigned long>(engine::Image::MAX_DIMENSION);

// Set by SIGINT/SIGTERM; every frame loop ends at the next frame and the launcher shuts down cleanly.
volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int signo) { gStopSignal = signo; }

// Installed before SDL and the JVM start: SDL keeps a handler it finds in place, and the JVM runs with -Xrs.
void installStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() { return gStopSignal != 0; }

struct Options {
    bool headless = false;
    bool noJava = false;
    bool fast = false; // an unbounded headless run is paced to the frame rate unless set
    long frames = -1; // -1: until the window closes or the director ends
    int width = 1200;
    int height = 720;
    std::string screenshot;
    std::string lang;
    std::string writable;
    bool writableGiven = false;
    std::string assets = RUNGUN_DEFAULT_ASSETS_DIR;
    std::vector<std::string> jvmOptions;
    // Scripted run of one map (--map): -1 plays the game as usual.
    int map = -1;
    std::string script;
    unsigned long seed = 1;
    bool seedGiven = false;
};

void printUsage()
{
    std::printf(
        "usage: game_desktop [options]\n"
        "  --headless          no window: an offscreen GL view stepped at 1/60 s (paced to 60 frames a second\n"
        "                      when no --frames is given)\n"
        "  --fast              an unbounded headless run steps as fast as it can\n"
        "  --frames N          stop after N frames (0..1000000000)\n"
        "  --size WxH          frame size in pixels (default 1200x720)\n"
        "  --screenshot FILE   write the last frame to a PNG file\n"
        "  --no-java           do not start the JVM (every Java call then fails and logs)\n"
        "  --lang CODE         device language code (e.g. en, vi)\n"
        "  --writable DIR      directory of the saved state and caches (must be writable)\n"
        "  --assets DIR        folder of the game's assets (default: the built one)\n"
        "  --jvm-option OPT    one more option for the JVM (e.g. -Xcheck:jni); may repeat\n"
        "  --map N             play map N (1..6) straight from the menu, driven by --script, and print a report\n"
        "  --script FILE       input of the --map run: lines '<frame> press|release left|right|jump|shoot|auto'\n"
        "  --seed S            seed of the random source for the --map run (0..4294967295, default 1)\n");
}

// A whole decimal number in min..max; false for signs, spaces, junk or overflow.
bool parseCount(const char* text, unsigned long min, unsigned long max, unsigned long* out)
{
    long long value = 0;
    if (!StringUtil::parseInteger(text, static_cast<long long>(min), static_cast<long long>(max), &value)) return false;
    *out = static_cast<unsigned long>(value);
    return true;
}

// "WxH", each side a whole number 1..kMaxSide.
bool parseSize(const char* text, int* width, int* height)
{
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    const std::string w(text, x);
    unsigned long parsedW = 0;
    unsigned long parsedH = 0;
    if (!parseCount(w.c_str(), 1, kMaxSide, &parsedW) || !parseCount(x + 1, 1, kMaxSide, &parsedH)) return false;
    *width = static_cast<int>(parsedW);
    *height = static_cast<int>(parsedH);
    return true;
}

// Returns 0 to go on, otherwise the exit code (1 bad usage, -1 help shown).
int parseOptions(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options->headless = true;
        } else if (arg == "--no-java") {
            options->noJava = true;
        } else if (arg == "--fast") {
            options->fast = true;
        } else if (arg == "--frames" && hasValue) {
            unsigned long frames = 0;
            if (!parseCount(argv[++i], 0, kMaxFrames, &frames)) {
                std::fprintf(stderr, "game_desktop: bad frame count '%s' (a whole number 0..%lu)\n", argv[i],
                    kMaxFrames);
                return 1;
            }
            options->frames = static_cast<long>(frames);
        } else if (arg == "--size" && hasValue) {
            if (!parseSize(argv[++i], &options->width, &options->height)) {
                std::fprintf(stderr, "game_desktop: bad size '%s' (expected WxH, each side 1..%lu)\n", argv[i],
                    kMaxSide);
                return 1;
            }
        } else if (arg == "--screenshot" && hasValue) {
            options->screenshot = argv[++i];
        } else if (arg == "--lang" && hasValue) {
            options->lang = argv[++i];
        } else if (arg == "--writable" && hasValue) {
            options->writable = argv[++i];
            options->writableGiven = true;
            if (options->writable.empty()) {
                std::fprintf(stderr, "game_desktop: --writable needs a directory, not an empty name\n");
                return 1;
            }
        } else if (arg == "--assets" && hasValue) {
            options->assets = argv[++i];
            if (options->assets.empty()) {
                std::fprintf(stderr, "game_desktop: --assets needs a directory, not an empty name\n");
                return 1;
            }
            if (options->assets.back() != '/') options->assets += '/';
        } else if (arg == "--jvm-option" && hasValue) {
            options->jvmOptions.push_back(argv[++i]);
        } else if (arg == "--map" && hasValue) {
            unsigned long map = 0;
            if (!parseCount(argv[++i], kFirstMap, kLastMap, &map)) {
                std::fprintf(stderr, "game_desktop: bad map '%s' (a map number %lu..%lu)\n", argv[i], kFirstMap,
                    kLastMap);
                return 1;
            }
            options->map = static_cast<int>(map);
        } else if (arg == "--seed" && hasValue) {
            if (!parseCount(argv[++i], 0, 0xffffffffUL, &options->seed)) {
                std::fprintf(stderr, "game_desktop: bad seed '%s' (a whole number 0..4294967295)\n", argv[i]);
                return 1;
            }
            options->seedGiven = true;
        } else if (arg == "--script" && hasValue) {
            options->script = argv[++i];
            if (options->script.empty()) {
                std::fprintf(stderr, "game_desktop: --script needs a file, not an empty name\n");
                return 1;
            }
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            return -1;
        } else {
            std::fprintf(stderr, "game_desktop: unknown or incomplete option '%s'\n", arg.c_str());
            printUsage();
            return 1;
        }
    }
    // Both shape a --map run only: taken alone they would be ignored and the game played as usual.
    if (options->map < 0 && (!options->script.empty() || options->seedGiven)) {
        std::fprintf(stderr, "game_desktop: %s is for a --map run; give --map N too\n",
            options->script.empty() ? "--seed" : "--script");
        return 1;
    }
    return 0;
}

// Writes, syncs and removes a small file: a directory that exists but takes no writes would otherwise run
// the whole game with nothing saved.
bool probeWritable(const std::string& dir, std::string* why)
{
    const std::string probe = dir + ".write-probe-" + std::to_string(::getpid());
    FILE* f = std::fopen(probe.c_str(), "wb");
    bool ok = f && std::fputs("probe", f) >= 0 && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    if (!ok) *why = std::strerror(errno);
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        *why = std::strerror(errno);
    }
    std::remove(probe.c_str());
    return ok;
}

// Asset folder and writable directory, checked before anything starts: one clear error instead of a run
// that logs a failure per missing file or saves nothing. Returns 0 or the exit code.
int prepareFolders(const Options& options)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(options.assets)) {
        std::fprintf(stderr, "game_desktop: the assets folder '%s' does not exist (build the game_assets target "
                             "or give --assets DIR)\n", options.assets.c_str());
        return 1;
    }
    files->addSearchPath(options.assets);
    std::string dir = options.writableGiven ? options.writable : files->getWritablePath();
    if (dir.back() != '/') dir += '/';
    if (!files->createDirectory(dir)) {
        std::fprintf(stderr, "game_desktop: cannot create the writable directory '%s'\n", dir.c_str());
        return 1;
    }
    std::string why;
    if (!probeWritable(dir, &why)) {
        std::fprintf(stderr, "game_desktop: the writable directory '%s' takes no writes (%s); nothing could be "
                             "saved\n", dir.c_str(), why.c_str());
        return 1;
    }
    files->setWritablePath(dir);
    return 0;
}

void startJava(bool scriptedRun, const std::vector<std::string>& extraOptions)
{
    engine::JavaVMHost::Config config;
    config.classPath.push_back(RUNGUN_DEFAULT_JAR);
    // The launcher ends on SIGINT/SIGTERM itself (store checkpointed); the JVM must not take those signals.
    config.options.push_back("-Xrs");
    config.options.insert(config.options.end(), extraOptions.begin(), extraOptions.end());
    // A scripted run must repeat exactly: the Java side answers before its call returns, never after a delay.
    if (scriptedRun) {
        config.options.push_back("-Drungun.script.default.thread=caller");
        config.options.push_back("-Drungun.script.default.delayMs=0");
    }
    // The JVM comes up on its own thread while the window, GL and audio do; the first Java call waits for it.
    engine::JavaVMHost::startInBackground(config, [] {
        const std::string library =
            engine::JavaVMHost::libraryPathOf(reinterpret_cast<const void*>(&rungun_app_init));
        if (library.empty() || !engine::JavaVMHost::loadNativeLibrary(library)) {
            ENGINE_LOGW(kTag, "the JVM could not bind the game library '%s'", library.c_str());
        }
    });
}

engine::GLView* createView(const Options& options)
{
    if (options.headless) {
        engine::GLViewEGL* view = engine::GLViewEGL::create("", options.width, options.height);
        if (!view) ENGINE_LOGW(kTag, "no headless GL context: running without drawing");
        return view;
    }
    engine::GLViewSDL* view = engine::GLViewSDL::create("RunGun", options.width, options.height, 1.f);
    if (!view) {
        ENGINE_LOGW(kTag, "no window could be made: running without drawing");
        return nullptr;
    }
    if (!view->isWindowVisibleToUser()) {
        ENGINE_LOGW(kTag, "video driver '%s' shows no window (no display?)", view->getVideoDriver().c_str());
    }
    view->setBackgroundCallback([]() { AppDelegate::getInstance()->applicationDidEnterBackground(); });
    view->setForegroundCallback([]() { AppDelegate::getInstance()->applicationWillEnterForeground(); });
    return view;
}

unsigned long runWindowed(const Options& options, harness::ScriptedRun* run)
{
    engine::Director* director = engine::Director::getInstance();
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    // The first frame counts as one whole interval, so its schedules see a real dt.
    auto last = Clock::now() - interval;
    unsigned long ran = 0;
    while (!stopRequested() && !director->isEnded() &&
           (options.frames < 0 || ran < static_cast<unsigned long>(options.frames)) && !(run && run->finished())) {
        engine::GLView* view = director->getOpenGLView();
        if (view) {
            view->pollEvents();
            if (view->windowShouldClose()) break;
        }
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (run) {
            // A replay steps the game at the scripted run's fixed dt, whatever the wall clock did.
            run->beforeFrame();
            director->mainLoop(1.f / 60.f);
            run->afterFrame();
        } else {
            director->mainLoop(dt);
        }
        ++ran;
        std::this_thread::sleep_until(now + interval);
    }
    return ran;
}

// Fixed 1/60 s steps; an unbounded run without --fast sleeps to the frame rate instead of spinning a core.
unsigned long runHeadless(const Options& options)
{
    engine::Director* director = engine::Director::getInstance();
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    const bool paced = options.frames < 0 && !options.fast;
    auto next = Clock::now();
    unsigned long ran = 0;
    while (!stopRequested() && !director->isEnded() &&
           (options.frames < 0 || ran < static_cast<unsigned long>(options.frames))) {
        if (engine::GLView* view = director->getOpenGLView()) view->pollEvents();
        director->mainLoop(1.f / 60.f);
        ++ran;
        if (!paced) continue;
        next += interval;
        const auto now = Clock::now();
        // After a long stall, restart the pace rather than running a burst of catch-up frames.
        if (now - next > interval * 15) next = now;
        std::this_thread::sleep_until(next);
    }
    return ran;
}

bool saveScreenshot(engine::GLView* view, bool headless, const std::string& path)
{
    if (!view) {
        ENGINE_LOGE(kTag, "screenshot '%s': no GL view", path.c_str());
        return false;
    }
    if (headless) return static_cast<engine::GLViewEGL*>(view)->saveScreenshot(path);
    return static_cast<engine::GLViewSDL*>(view)->saveScreenshot(path);
}

} // namespace

int main(int argc, char** argv)
{
    installStopHandlers();
    Options options;
    const int parsed = parseOptions(argc, argv, &options);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;
    if (const int failed = prepareFolders(options)) return failed;
    if (!options.lang.empty()) engine::Device::setLanguageCodeOverride(options.lang);

    std::optional<harness::InputScript> script;
    if (options.map >= 0) {
        std::string error;
        script = options.script.empty() ? harness::InputScript{} : harness::InputScript::load(options.script, &error);
        if (!script) {
            std::fprintf(stderr, "game_desktop: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.noJava) {
        startJava(options.map >= 0, options.jvmOptions);
        // An option the JVM refuses would leave the game running without Java, as if --no-java were given:
        // the JVM is awaited before anything else starts, so the run never begins without what was asked for.
        if (!options.jvmOptions.empty()) {
            engine::JavaVMHost::awaitStart();
            if (!engine::JavaVMHost::isRunning()) {
                std::fprintf(stderr, "game_desktop: the JVM did not start with the given --jvm-option (its "
                                     "reason is logged above)\n");
                return 1;
            }
        }
    }
    // Both arguments are unused (see AppInitHook.h): asking for the env here would wait for the JVM.
    rungun_app_init(nullptr, nullptr);
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->initGLContextAttrs();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = createView(options);
    if (view) director->setOpenGLView(view);
    if (!delegate->applicationDidFinishLaunching()) {
        ENGINE_LOGE(kTag, "the launch failed");
        return 1;
    }

    std::unique_ptr<harness::ScriptedRun> run;
    if (script) {
        harness::RunConfig config;
        config.map = options.map;
        config.seed = static_cast<uint32_t>(options.seed);
        config.maxFrames = options.frames;
        run = std::make_unique<harness::ScriptedRun>(config, *script);
    }

    unsigned long ran = 0;
    if (run && options.headless) {
        while (!run->finished() && !director->isEnded() && !stopRequested()) {
            run->beforeFrame();
            director->mainLoop(1.f / 60.f);
            run->afterFrame();
            ++ran;
            if (!run->playScreen() && ran > 600) break;
        }
    } else if (options.headless) {
        ran = runHeadless(options);
    } else {
        ran = runWindowed(options, run.get());
    }

    int status = 0;
    if (!options.screenshot.empty() && !saveScreenshot(view, options.headless, options.screenshot)) {
        status = 1;
    }
    if (run) std::printf("%s", run->report().toText().c_str());
    std::printf("game_desktop: %lu frames, %lu updates\n", ran, AppManager::getInstance()->getUpdateCount());
    if (stopRequested()) std::printf("game_desktop: stopped by %s\n", gStopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    std::fflush(stdout);
    if (!director->isEnded()) director->end();
    // The picture queue and the transfers in flight end before the process does: no thread outlives the game.
    if (ManagerImageLoader::instance) ManagerImageLoader::instance->destroy();
    engine::HttpClient::destroyInstance();
    // The saved state goes into the store's main file, so the next run starts from it alone.
    engine::UserDefault::getInstance()->closeStore();
    // A run that never called Java must not exit under a JVM still being created.
    engine::JavaVMHost::awaitStart();
    return status;
}
