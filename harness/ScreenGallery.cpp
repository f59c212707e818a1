#include "ScreenGallery.h"

#include <functional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/CommonDialog1.h"
#include "frame/CommonDialog2.h"
#include "frame/Dialog.h"
#include "gameplay/LoseDialog.h"
#include "gameplay/MainModel.h"
#include "gameplay/PauseDialog.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/WinDialog.h"
#include "screens/GiftCoinDialog.h"
#include "screens/MenuScreen.h"
#include "screens/SelectMapScreen.h"
#include "screens/ShopScreen.h"
#include "screens/SplashScreen.h"
#include "screens/UpgradeScreen.h"
#include "services/DialogIAVN.h"

namespace harness {

namespace {

constexpr const char* kTag = "ScreenGallery";
/// The splash lasts 1 s; the menu is up well before this.
constexpr int kMenuFrames = 240;
/// A map's build and ready pause take about 62 updates.
constexpr int kPlayFrames = 300;
/// Frames of play before a dialog opens, so the soldier stands on the ground behind it.
constexpr int kSettleFrames = 45;
/// The lose dialog follows the soldier's fall and the white flash.
constexpr int kLoseFrames = 240;

AppManager* app() { return AppManager::getInstance(); }

bool waitFor(int frames, const std::function<bool()>& done)
{
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        ScreenGallery::step();
    }
    return done();
}

bool onTop(BaseDialog* dialog) { return dialog && !app()->getDialogs().empty() && app()->getDialogs().back() == dialog; }

bool toMenu()
{
    return waitFor(kMenuFrames, [] { return dynamic_cast<MenuScreen*>(app()->getCurrentScreen()) != nullptr; });
}

/// The menu, then a screen pushed over it as the menu's buttons push it. The screen is made once the menu is up:
/// a frame drains the autorelease pool that holds a new screen.
template <typename Screen>
bool overMenu()
{
    if (!toMenu()) return false;
    Screen* screen = Screen::create();
    app()->switchScreen(screen);
    ScreenGallery::step(2);
    return app()->getCurrentScreen() == screen;
}

/// A dialog shown over the menu.
bool dialogOverMenu(const std::function<BaseDialog*()>& make)
{
    if (!toMenu()) return false;
    BaseDialog* dialog = make();
    if (!dialog) return false;
    dialog->show();
    ScreenGallery::step(2);
    return onTop(dialog);
}

/// A run of map 1 started from the map selection as its button starts one, played until the soldier stands.
PlayScreen* startRun()
{
    if (!overMenu<SelectMapScreen>()) return nullptr;
    app()->setLevel(1);
    app()->resetCoinReborn();
    app()->resetTimesWatchVideo();
    PlayScreen* play = PlayScreen::create();
    app()->switchScreen(play);
    if (!waitFor(kPlayFrames, [play] { return play->getStateGame() == STATE_PLAY; })) return nullptr;
    ScreenGallery::step(kSettleFrames);
    return play;
}

bool openPause()
{
    PlayScreen* play = startRun();
    if (!play) return false;
    play->pause();
    ScreenGallery::step(2);
    return onTop(PauseDialog::mInstance);
}

bool openLose()
{
    PlayScreen* play = startRun();
    if (!play || !play->getMain()) return false;
    MainModel* main = play->getMain();
    main->beShoot(main->getHealth(), main->getPosition(), 1);
    return waitFor(kLoseFrames, [] { return onTop(LoseDialog::mInstance); }) && (ScreenGallery::step(2), true);
}

bool openWin()
{
    PlayScreen* play = startRun();
    if (!play) return false;
    play->handleWin();
    ScreenGallery::step(2);
    return onTop(WinDialog::mInstance);
}

// The top-up client's notice texts (its only generic dialogs); the two-button forms have no caller in the game
// and take a question of the same kind.
const char* const kNoticeTitle = "Thông báo";
const char* const kNoticeText = "Giao dịch đang được xử lý. Xin vui lòng chờ.";
const char* const kClose = "Đóng";
const char* const kQuestion = "Bạn có muốn nạp thêm xu để tiếp tục không?";

using Opener = std::pair<const char*, std::function<bool()>>;

const std::vector<Opener>& openers()
{
    static const std::vector<Opener> table = {
        {"splash",
         [] {
             ScreenGallery::step(2);
             return dynamic_cast<SplashScreen*>(app()->getCurrentScreen()) != nullptr;
         }},
        {"menu", [] { return toMenu() && (ScreenGallery::step(2), true); }},
        {"selectmap", [] { return overMenu<SelectMapScreen>(); }},
        {"upgrade", [] { return overMenu<UpgradeScreen>(); }},
        {"shop", [] { return overMenu<ShopScreen>(); }},
        {"pause", openPause},
        {"lose", openLose},
        {"win", openWin},
        {"freecoin", [] { return dialogOverMenu([] { return GiftCoinDialog::create(); }); }},
        {"rates", [] { return dialogOverMenu([] { return DialogIAVN::create(); }); }},
        {"notice", [] { return dialogOverMenu([] { return CommonDialog1::create(kNoticeTitle, kNoticeText, kClose, nullptr); }); }},
        {"question",
         [] {
             return dialogOverMenu(
                 [] { return CommonDialog2::create(kNoticeTitle, kQuestion, "Có", nullptr, "Không", nullptr); });
         }},
        {"message", [] { return dialogOverMenu([] { return Dialog::create(kNoticeTitle, kNoticeText, kClose, nullptr); }); }},
        {"choice",
         [] {
             return dialogOverMenu(
                 [] { return Dialog::create(kNoticeTitle, kQuestion, "Có", nullptr, "Không", nullptr); });
         }},
    };
    return table;
}

} // namespace

const std::vector<std::string>& ScreenGallery::names()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const Opener& opener : openers()) out.emplace_back(opener.first);
        return out;
    }();
    return list;
}

void ScreenGallery::saveProgress(const SavedProgress& progress)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("key_save_coin", progress.coins);
    store->setIntegerForKey("key_save_maxlevel", progress.maxLevel);
    store->setIntegerForKey("key_save_health", progress.bonusLives);
    for (size_t t = 0; t < progress.weaponLevels.size(); ++t)
        store->setIntegerForKey(engine::StringUtils::format("key_save_bullet%d", static_cast<int>(t)),
                                progress.weaponLevels[t]);
    store->setStringForKey("link_more_game", progress.moreGames);
}

bool ScreenGallery::open(const std::string& name)
{
    engine::Random::seed(1); // coins thrown by boxes and enemies fly at random
    for (const Opener& opener : openers()) {
        if (name != opener.first) continue;
        if (opener.second()) return true;
        ENGINE_LOGE(kTag, "'%s' did not open", name.c_str());
        return false;
    }
    ENGINE_LOGE(kTag, "no screen or dialog named '%s'", name.c_str());
    return false;
}

void ScreenGallery::step(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

} // namespace harness
