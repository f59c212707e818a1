// A second process for the shop's tests: it launches the game on a store directory, runs the steps named on its
// command line and prints what it finds, so a test can see what a later launch of the game reads from the saved
// store, and can kill a launch at a chosen moment.
//
//   game_shop_probe --store DIR [--assets DIR] [--jar JAR [--jvm OPTION]...] STEP...
//
// Steps: launch (the game up to its menu), shop (the menu's shop button), buy:N (the shop's buy button of pack N),
// frames:N, await (frames until no pack awaits an answer, at most 5 s), kill (SIGKILL of this process, as a phone
// ends an app), print (the saved balance and pending pack: "coins=<n> pending=<n>", read from the store), release
// (the desktop Java side's held answers are delivered from a Java thread), connect (the desktop store connects again
// and delivers what its ledger holds).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/JavaVMHost.h"
#include "engine/platform/JniHelper.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "screens/MenuScreen.h"
#include "screens/ShopPurchase.h"
#include "screens/ShopScreen.h"
#include "services/IAHelper.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kBilling = "com/android/vending/billing/helper/BillingHelper";
constexpr const char* kScript = "com/games/desktop/Script";

void frames(int n)
{
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
}

int fail(const std::string& what)
{
    std::printf("probe-error %s\n", what.c_str());
    std::fflush(stdout);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string store, assets, jar;
    std::vector<std::string> jvmOptions, steps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--store" && hasValue)
            store = argv[++i];
        else if (arg == "--assets" && hasValue)
            assets = argv[++i];
        else if (arg == "--jar" && hasValue)
            jar = argv[++i];
        else if (arg == "--jvm" && hasValue)
            jvmOptions.push_back(argv[++i]);
        else
            steps.push_back(arg);
    }
    if (store.empty()) return fail("no --store");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(store);
    engine::Director::getInstance();

    if (!jar.empty()) {
        engine::JavaVMHost::Config config;
        config.classPath = {jar};
        config.options = jvmOptions;
        if (!engine::JavaVMHost::start(config)) return fail("no JVM");
        const std::string library =
            engine::JavaVMHost::libraryPathOf(reinterpret_cast<const void*>(&IAHelper::restorePurchase));
        if (library.empty() || !engine::JavaVMHost::loadNativeLibrary(library)) return fail("library not bound");
    }

    for (const std::string& step : steps) {
        if (step == "launch") {
            if (!assets.empty()) files->setSearchPaths({assets});
            engine::Device::setLanguageCodeOverride("en");
            engine::GLViewEGL* view = engine::GLViewEGL::create("shop-probe", 1200, 720);
            if (!view) return fail("no GL view");
            engine::Director::getInstance()->setOpenGLView(view);
            AppDelegate::createInstance();
            if (!AppDelegate::getInstance()->applicationDidFinishLaunching()) return fail("launch");
            frames(65);
            if (!dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen())) return fail("no menu");
        } else if (step == "shop") {
            auto* menu = dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen());
            if (!menu) return fail("shop: not on the menu");
            menu->shop();
            frames(1);
            if (!dynamic_cast<ShopScreen*>(AppManager::getInstance()->getCurrentScreen())) return fail("no shop");
        } else if (step.rfind("buy:", 0) == 0) {
            auto* shop = dynamic_cast<ShopScreen*>(AppManager::getInstance()->getCurrentScreen());
            if (!shop) return fail("buy: not in the shop");
            shop->buyMoney(std::atoi(step.c_str() + 4));
            std::printf("called pending=%d\n", ShopPurchase::getInstance()->getPendingPack());
            std::fflush(stdout);
        } else if (step.rfind("frames:", 0) == 0) {
            frames(std::atoi(step.c_str() + 7));
        } else if (step == "await") {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (ShopPurchase::getInstance()->getPendingPack() != 0 && std::chrono::steady_clock::now() < until) {
                frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            frames(1);
        } else if (step == "release") {
            if (!engine::JniHelper::callStaticIntMethod(kScript, "releaseHeldOnJavaThread", "()I").ok())
                return fail("release");
        } else if (step == "connect") {
            if (!engine::JniHelper::callStaticIntMethod(kBilling, "connect", "()I").ok()) return fail("connect");
        } else if (step == "kill") {
            std::fflush(stdout);
            kill(getpid(), SIGKILL);
        } else if (step == "print") {
            engine::UserDefault* s = engine::UserDefault::getInstance();
            std::printf("coins=%d pending=%d\n", s->getIntegerForKey("key_save_coin", 0),
                        s->getIntegerForKey(ShopPurchase::kKeyPendingPack, 0));
            std::fflush(stdout);
        } else {
            return fail("unknown step " + step);
        }
    }
    engine::UserDefault::purgeForTests();
    std::fflush(stdout);
    // The JVM's threads and the engine's singletons are not torn down: a phone's process simply ends too.
    std::_Exit(0);
}
