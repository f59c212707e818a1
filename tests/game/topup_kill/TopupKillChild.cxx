// One life of the game's top-up client for the kill test: argv = store dir, assets dir, server base, clock start,
// mode ("run": start a card whenever nothing is pending, for ever; "drain": settle what is saved, shut down as the
// game does, then exit 0).
// Writes one byte to fd 3 at every loop turn so the test knows it is at work.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/base/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppManager.h"
#include "services/IAVN.h"
#include "services/IAVNDelegate.h"

namespace {

/// Credits in the store inside the client's own transaction: coins and the list of credited ids move together.
class CoinDelegate : public IAVNDelegate {
public:
    void onResultIAVN(int status, const std::string& tranId, int amount, const std::string&) override
    {
        if (status != 1) return;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("coins", store->getIntegerForKey("coins") + amount);
        store->setStringForKey("credited", store->getStringForKey("credited") + tranId + ";");
    }
};

std::atomic<int64_t> g_now{0};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) return 2;
    const std::string mode = argv[5];
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(argv[1]);
    files->setSearchPaths({argv[2]});
    g_now = std::strtoll(argv[4], nullptr, 10);
    engine::Clock::setSource([]() { return g_now.load(); });

    engine::GLViewEGL* view = engine::GLViewEGL::create("topup-kill", 1200, 720);
    if (!view) return 3;
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    AppManager* app = AppManager::getInstance();
    director->runWithScene(app);

    AppManager::mIsVn = true;
    AppManager::mDeviceId = "dev";
    IAVN::setServerBase(argv[3]);
    CoinDelegate delegate;
    IAVN* client = IAVN::getInstance();
    client->init("u1", &delegate);
    engine::UserDefault* store = engine::UserDefault::getInstance();

    for (long turn = 0; turn < 200000; ++turn) {
        const bool idle = store->getStringForKey("listbuyvn").empty() && store->getStringForKey("listbuySucHTTP").empty() &&
                          !client->isRequestUnderWay();
        if (idle && mode == "drain") {
            // Out the way the game leaves: the transfer threads are joined (a finished one is only reaped by the
            // next request) and the store is closed.
            director->end();
            engine::HttpClient::destroyInstance();
            store->closeStore();
            return 0;
        }
        if (idle && turn % 5 == 0) client->sendCard("serial", "code", "VT");
        g_now += 1000;
        client->update(0.f);
        director->mainLoop(1.f / 60.f);
        const char beat = 1;
        if (write(3, &beat, 1) < 0) {
        }
        usleep(500);
    }
    return mode == "drain" ? 4 : 0;
}
