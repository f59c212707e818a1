#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AdvDelegate;
class AdvGiftDelegate;

/// The game's only door to advertising, shown by the Java class "com/games/helper/ads/AdsHelper". Keeps the
/// network waterfall shared by interstitials and rewarded videos (one list, one cursor, one fall-through count),
/// the daily quota and spacing of rewarded videos, the daily-gift date check, the banner calls, the ads switch and
/// the remote settings store. No instances: all state is static, lives for the process and is touched on the
/// engine's main thread only (the native entry points hand their work over to it). Delegates are not owned; an
/// object that registered one clears it with clearDelegate / clearGiftDelegate before it is destroyed.
class AdvHelper {
public:
    static bool _IsShowAds;
    static int _deltashowAds;   // milliseconds between two started rewarded-video attempts
    static int _totalTimesShow; // daily rewarded-video allowance
    static int numOver4Show;    // remote setting that nothing reads
    static AdvDelegate* mFullDelegate;
    static AdvDelegate* mBannerDelegate;
    static AdvDelegate* mNativeDelegate;
    static AdvGiftDelegate* mGiftDelegate;
    static bool _isShowDailyGift;
    static int _countShowAds;      // rewarded videos left today; may reach -1
    static int64_t tClickShowAds;  // wall-clock ms of the last rewarded attempt let through
    static std::vector<int> _listShowFull;
    static std::vector<int> _listShowNative;
    static unsigned int _idxFull;
    static unsigned int _idxNative;
    static unsigned int _countTryFull;
    static unsigned int _countTryNative;
    static int _outOfIds[2];

    /// Once at start: Java init with the build's ad unit ids, the saved waterfall, the remote configuration
    /// request, the first preload, and the quota and daily-gift day checks.
    static void init();
    /// The store answers after an init that found it not answering (AppManager): the saved waterfall (unless the
    /// remote configuration replaced it meanwhile), the day's count and the days are read as init would have, and
    /// the videos watched meanwhile are taken off the count and saved. Until then the count is kept in memory
    /// only. Nothing after an init that read the store.
    static void onStoreAnswers();
    static void enableAds(bool on);

    // Full-screen ads.
    static void showFull(AdvDelegate* delegate, bool flag);
    static void showFullWithOutof(AdvDelegate* delegate, int skipA, int skipB);
    static void _ShowFull(bool reset, bool flag);
    static void onShowFull(int status, int networkId);
    static bool isNextFull(int unused);
    /// Preloads the network the next attempt tries; network 0 while the waterfall is empty.
    static void loadFullForNext();
    static void loadFullIfNeed(int networkId);

    // Rewarded videos.
    /// 0 started, -1 today's allowance is used up, else whole seconds to wait (at least 1).
    static int showGift(AdvGiftDelegate* delegate);
    static void showGiftWithOutof(AdvGiftDelegate* delegate, int skipA, int skipB);
    static void _ShowGift(bool reset);
    static void onShowGift(int status, int networkId);
    static bool isNextGift(int unused);
    static void loadGiftForNext();
    static void loadGiftIfNeed(int networkId);
    static void checkShowGift();
    static int nextShowGift();
    static void minusCountShowGift();
    static bool isGiftForShow();

    // Native ads.
    static void showNative(AdvDelegate* delegate, int param);
    static void _ShowNative(bool reset, int param);
    static void onShowNative(int status, int networkId);
    static bool isNextNative(int unused);
    static void loadNativeForNext();
    static void loadNativeIfNeed(int networkId);
    static void hideNative();

    // Banner.
    static void showBanner(int where, AdvDelegate* delegate);
    static void hideBanner();
    static bool isSHowbanner();
    static int getHeightBanner();
    static void onShowBanner(int status, int networkId);

    // Daily gift.
    static bool checkDailyGifr();
    static bool showDailyGift();

    // Remote settings.
    static void setStepShowFull(const std::string& ids, bool save);
    static void setStepShowNative(const std::string& ids, bool save);
    static void setInfoSHowGift(int total, int deltaMs);
    static void setLinkMoreGame(const std::string& text);
    static std::string getLinkMoreGame();

    /// Empties every slot that holds `delegate` (full, banner, native); other slots stay.
    static void clearDelegate(AdvDelegate* delegate);
    /// Empties the rewarded slot when it holds `delegate`.
    static void clearGiftDelegate(AdvGiftDelegate* delegate);

    /// Today as saved: "%02d,%02d,%04d" of day of month, month from 0, years since 1900.
    static std::string dayText(int64_t millis);
    /// True when today (from the clock) is later than the saved day text; a text not 10 long reads as 0,0,0.
    static bool isNewDay(const std::string& savedDay);

    /// Restores every static to its start value (tests; a process starts with them).
    static void resetForTests();

private:
    /// The full-screen waterfall from a list of ids, as the store or the remote configuration gives it.
    static void applyWaterfall(const std::string& ids);
};
