// Writes a headless picture of one screen or dialog of the game, opened as a player reaches it, from a
// mid-game saved progress in a scratch directory (the player's own saved state is never touched).
//
// usage: rungun_screenshots [--size WxH] [--assets DIR] NAME OUT.png
//        rungun_screenshots --list

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScreenGallery.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppDelegate.h"
#include "frame/AppInitHook.h"
#include "services/ManagerImageLoader.h"

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: rungun_screenshots [--size WxH] [--assets DIR] NAME OUT.png\n"
                         "       rungun_screenshots --list\n");
    return 2;
}

/// A player some way into the game: three maps open, some coins, a few upgrades bought.
harness::SavedProgress midGame()
{
    harness::SavedProgress progress;
    progress.coins = 2750;
    progress.maxLevel = 3;
    progress.bonusLives = 1;
    progress.weaponLevels = {{2, 3, 1, 1, 1, 1}};
    return progress;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 1200;
    int height = 720;
    std::string assets = RUNGUN_ASSETS_DIR_DEFAULT;
    std::string name;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            for (const std::string& known : harness::ScreenGallery::names()) std::printf("%s\n", known.c_str());
            return 0;
        }
        if (arg == "--size" && i + 1 < argc) {
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0 ||
                width > 8192 || height > 8192)
                return usage();
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
            if (assets.empty() || assets.back() != '/') assets += '/';
        } else if (name.empty() && arg[0] != '-') {
            name = arg;
        } else if (out.empty() && arg[0] != '-') {
            out = arg;
        } else {
            return usage();
        }
    }
    if (name.empty() || out.empty()) return usage();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(assets)) {
        std::fprintf(stderr, "rungun_screenshots: no assets folder '%s' (build the game_assets target)\n",
                     assets.c_str());
        return 1;
    }
    files->addSearchPath(assets);
    std::error_code ec;
    const fs::path scratch = fs::temp_directory_path(ec) / ("rungun-shot-" + std::to_string(::getpid()));
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    files->setWritablePath(scratch.string() + "/");
    engine::Device::setLanguageCodeOverride("en");
    harness::ScreenGallery::saveProgress(midGame());

    rungun_app_init(nullptr, nullptr);
    AppDelegate* delegate = AppDelegate::getInstance();
    engine::Director* director = engine::Director::getInstance();
    engine::GLViewEGL* view = engine::GLViewEGL::create("", width, height);
    if (!view) {
        std::fprintf(stderr, "rungun_screenshots: no headless GL context\n");
        return 1;
    }
    director->setOpenGLView(view);
    int status = 0;
    if (!delegate->applicationDidFinishLaunching() || !harness::ScreenGallery::open(name)) {
        std::fprintf(stderr, "rungun_screenshots: '%s' did not open\n", name.c_str());
        status = 1;
    } else if (!view->saveScreenshot(out)) {
        status = 1;
    }

    director->end();
    if (ManagerImageLoader::instance) ManagerImageLoader::instance->destroy();
    engine::HttpClient::destroyInstance();
    engine::UserDefault::getInstance()->closeStore();
    fs::remove_all(scratch, ec);
    return status;
}
