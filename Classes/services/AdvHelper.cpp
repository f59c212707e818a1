/*
 * Asks the Java ads helper for ads and decides what happens with each answer. A request takes the
 * next network from a list (the waterfall) and calls Java; the answer enters through the JNI
 * functions at the end, is moved to the main thread, and either starts another attempt or reaches
 * the registered delegate. Full-screen ads and rewarded videos share one list, cursor, retry count
 * and pair of skipped networks. Rewarded videos also have a daily count and a minimum interval.
 * Saved values are read in init, or in onStoreAnswers when the store was not available then;
 * remote settings take precedence over them.
 */
#include "services/AdvHelper.h"

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <tuple>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "services/AdvDelegate.h"
#include "services/AdvGiftDelegate.h"
#include "services/BridgeCall.h"
#include "services/FBHelper.h"
#include "services/FIRHelper.h"
#include "utils/StringUtil.h"
#include "utils/Util.h"

// Build configuration (CMake cache variables), empty unless the build sets them.
#ifndef RUNGUN_ADS_BANNER_UNIT
#define RUNGUN_ADS_BANNER_UNIT ""
#endif
#ifndef RUNGUN_ADS_FULL_UNIT
#define RUNGUN_ADS_FULL_UNIT ""
#endif
#ifndef RUNGUN_ADS_GIFT_UNIT
#define RUNGUN_ADS_GIFT_UNIT ""
#endif
#ifndef RUNGUN_ADS_APP_ID
#define RUNGUN_ADS_APP_ID ""
#endif

using engine::UserDefault;

namespace {

constexpr const char* kTag = "AdvHelper";
constexpr const char* kAds = "com/games/helper/ads/AdsHelper";

constexpr const char* kKeyShowFull = "idxShowFull";
constexpr const char* kKeyShowNative = "idxShowNative";
constexpr const char* kKeyCount = "countAdsShowwithdate";
constexpr const char* kKeyCountDay = "sadsshow";
constexpr const char* kKeyDailyGift = "datedailygift";
constexpr const char* kKeyTotal = "totalAdsShowwithdate";
constexpr const char* kKeyDelta = "deltatimeshowgift";
constexpr const char* kKeyMoreGame = "link_more_game";
// Parses to day 0, month 0, year 0, which is before any real day, so a missing entry counts as a
// new day.
constexpr const char* kNoDay = "00,00,0000";

constexpr int kStatusFailed = 0;
constexpr int kStatusWatched = 5;
constexpr int kStatusNativeClosed = 7;
// Retried for full-screen ads only; a rewarded or native request passes this status on to its
// delegate.
constexpr int kStatusNotReady = 8;
// Rewarded videos left today never go below this ("used up"), whatever total or saved count arrives: a
// counter decremented from INT_MIN would overflow.
constexpr int kCountUsedUp = -1;

int atLeastUsedUp(int count) { return count < kCountUsedUp ? kCountUsedUp : count; }

// False after an init that found the store not answering (locked by another process past the start-up wait): the
// waterfall, the day's count and days it read are defaults, and none of them is written back until
// onStoreAnswers() has read the saved ones.
bool gSavedRead = true;
// Videos watched to the end while the saved count was not read: taken off it once it is.
int gWatchedUnread = 0;
// The remote configuration set the waterfall, or the quota, since init: newer than what the store holds.
bool gRemoteWaterfall = false;
// Tells onStoreAnswers to cap the count it has just read at the remote total.
bool gRemoteQuota = false;

// The signature is a JNI descriptor in a plain string, so the compiler cannot check it against the
// arguments: "(IZ)V" needs an int and then a bool. Change the two together with the Java method.
template <typename... Args>
void callAds(const char* method, const char* signature, const Args&... args)
{
    BridgeCall::callVoid(kAds, method, signature, method, args...);
}

// atoi's reading: optional blanks and sign, then the leading digits; none gives 0.
int leadingInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// Fields use the std::tm ranges: month from 0, year counted from 1900. Saved and current days are
// both in this form, so they compare directly.
struct Day {
    int day = 0;
    int month = 0;
    int year = 0;
};

// Text of any other length than 10 gives the all-zero day, which isNewDay treats as long past.
Day readDay(const std::string& text)
{
    Day d;
    if (text.size() != 10) return d;
    d.day = leadingInt(text.substr(0, 2));
    d.month = leadingInt(text.substr(3, 2));
    d.year = leadingInt(text.substr(6, 4));
    return d;
}

Day today()
{
    const std::tm t = engine::Clock::localTime(Util::systemCurrentMilisecond());
    return Day{t.tm_mday, t.tm_mon, t.tm_year};
}

// One step of a waterfall: the network the cursor points at (0 for an empty list), with the cursor moved on
// and wrapped. The first attempt of a request starts the retry count and preloads the next network; a retry
// counts itself.
int stepWaterfall(const std::vector<int>& list, unsigned int& cursor, unsigned int& tries, bool reset,
                  void (*preloadNext)())
{
    // Example with the list 0,2,2,0 and the cursor at 0: the first attempt returns 0, and retries
    // return 2, 2 and 0 with tries at 1, 2 and 3. The cursor is back at 0 by then. A request that
    // succeeds at once leaves it at 1, so the next request starts with network 2.
    if (reset) tries = 0;
    if (list.empty()) return 0;
    const size_t size = list.size();
    // The list can be replaced by a shorter one while the cursor keeps its old value.
    if (cursor >= size) cursor = 0;
    const int network = list[cursor];
    // Moved before preloadNext runs, because the preload reads the cursor to find the network to
    // load.
    if (++cursor >= size) cursor = 0;
    if (reset)
        preloadNext();
    else
        ++tries;
    return network;
}

// The network the next attempt will try; an empty waterfall tries network 0.
int nextAttemptNetwork(const std::vector<int>& list, unsigned int cursor)
{
    if (list.empty()) return 0;
    // The same wrap as in stepWaterfall, but the cursor stays where it is.
    return list[cursor < list.size() ? cursor : 0];
}

} // namespace

bool AdvHelper::_IsShowAds = true;
int AdvHelper::_deltashowAds = 15000;
int AdvHelper::_totalTimesShow = 20;
int AdvHelper::numOver4Show = 3;
AdvDelegate* AdvHelper::mFullDelegate = nullptr;
AdvDelegate* AdvHelper::mBannerDelegate = nullptr;
AdvDelegate* AdvHelper::mNativeDelegate = nullptr;
AdvGiftDelegate* AdvHelper::mGiftDelegate = nullptr;
bool AdvHelper::_isShowDailyGift = false;
int AdvHelper::_countShowAds = 0;
// Time of the last rewarded request that was let through; 0 lets the first one pass at once.
int64_t AdvHelper::tClickShowAds = 0;
std::vector<int> AdvHelper::_listShowFull;
std::vector<int> AdvHelper::_listShowNative;
unsigned int AdvHelper::_idxFull = 0;
unsigned int AdvHelper::_idxNative = 0;
unsigned int AdvHelper::_countTryFull = 0;
unsigned int AdvHelper::_countTryNative = 0;
// Networks the current request must not use; -1 marks an unused slot. Each show call sets both, so
// skips from an earlier request do not linger.
int AdvHelper::_outOfIds[2] = {-1, -1};

// Restores the class statics and the file-level flags to their starting values; a new static needs
// a line here too. The store is not touched.
void AdvHelper::resetForTests()
{
    _IsShowAds = true;
    _deltashowAds = 15000;
    _totalTimesShow = 20;
    numOver4Show = 3;
    mFullDelegate = nullptr;
    mBannerDelegate = nullptr;
    mNativeDelegate = nullptr;
    mGiftDelegate = nullptr;
    _isShowDailyGift = false;
    _countShowAds = 0;
    tClickShowAds = 0;
    _listShowFull.clear();
    _listShowNative.clear();
    _idxFull = 0;
    _idxNative = 0;
    _countTryFull = 0;
    _countTryNative = 0;
    _outOfIds[0] = -1;
    _outOfIds[1] = -1;
    gSavedRead = true;
    gWatchedUnread = 0;
    gRemoteWaterfall = false;
    gRemoteQuota = false;
}

void AdvHelper::init()
{
    // The descriptor lists eleven strings and the call passes eleven, matched by position, so the
    // empty ones hold places and cannot be dropped.
    callAds("init",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
            "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
            "Ljava/lang/String;)V",
            "", RUNGUN_ADS_BANNER_UNIT, "", RUNGUN_ADS_FULL_UNIT, RUNGUN_ADS_GIFT_UNIT, "", "", "", RUNGUN_ADS_APP_ID,
            "", "");
    UserDefault* store = UserDefault::getInstance();
    gSavedRead = store->isAvailable();
    gWatchedUnread = 0;
    gRemoteWaterfall = false;
    gRemoteQuota = false;
    if (!gSavedRead) ENGINE_LOGW(kTag, "Adv: the store does not answer; the saved quota is read when it does");
    const std::string full = store->getStringForKey(kKeyShowFull, "0,2,2,0");
    const std::string native = store->getStringForKey(kKeyShowNative, "0,1");
    // Cleared first because applyWaterfall keeps the current list when the text yields no fields.
    _listShowFull.clear();
    _listShowNative.clear();
    // Not setStepShowFull, which would mark the list as remote and stop onStoreAnswers from
    // reading the saved one.
    applyWaterfall(full);
    setStepShowNative(native, false);
    FIRHelper::getConfigAds();
    loadFullForNext();
    loadNativeForNext();
    checkShowGift();
    checkDailyGifr();
}

// Catches up on what init could not read, once; later calls return at the first test.
void AdvHelper::onStoreAnswers()
{
    if (gSavedRead) return;
    // Set before checkShowGift, which does not save a new day while this is false.
    gSavedRead = true;
    UserDefault* store = UserDefault::getInstance();
    if (!gRemoteWaterfall) {
        _listShowFull.clear();
        applyWaterfall(store->getStringForKey(kKeyShowFull, "0,2,2,0"));
    }
    checkShowGift();
    // Example: 12 saved for today and 2 watched meanwhile gives 10, which is written back. On a
    // new day with a total of 20, checkShowGift sets 20 first and the result is 18.
    if (gWatchedUnread > 0) {
        _countShowAds = atLeastUsedUp(_countShowAds - gWatchedUnread);
        gWatchedUnread = 0;
        store->setIntegerForKey(kKeyCount, _countShowAds);
    }
    if (gRemoteQuota && _countShowAds > _totalTimesShow) _countShowAds = atLeastUsedUp(_totalTimesShow);
    checkDailyGifr();
}

void AdvHelper::enableAds(bool on) { _IsShowAds = on; }

// ---- full-screen ads ----------------------------------------------------------------------------------------

void AdvHelper::showFull(AdvDelegate* delegate, bool flag)
{
    // With ads off the delegate is neither registered nor called, so a caller must not wait for an
    // answer.
    if (!_IsShowAds) return;
    _outOfIds[0] = -1;
    _outOfIds[1] = -1;
    mFullDelegate = delegate;
    _ShowFull(true, flag);
}

void AdvHelper::showFullWithOutof(AdvDelegate* delegate, int skipA, int skipB)
{
    if (!_IsShowAds) return;
    _outOfIds[0] = skipA;
    _outOfIds[1] = skipB;
    // Stored before the request starts: when every network tried is skipped, the delegate is
    // called before this method returns.
    mFullDelegate = delegate;
    _ShowFull(true, false);
}

// A skipped network is reported as failed without asking Java, and onShowFull then calls back in
// here for the next one. The recursion ends because each retry raises the count that isNextFull
// checks.
void AdvHelper::_ShowFull(bool reset, bool flag)
{
    const int network = stepWaterfall(_listShowFull, _idxFull, _countTryFull, reset, &AdvHelper::loadFullForNext);
    if (network == _outOfIds[0] || network == _outOfIds[1]) {
        onShowFull(kStatusFailed, network);
        return;
    }
    callAds("showAdFull", "(IZ)V", network, flag);
}

// The delegate hears the final answer, not the failed attempts in between. A failed network is
// retried with the flag off, one that was not ready with the flag on, whatever the first request
// passed.
void AdvHelper::onShowFull(int status, int networkId)
{
    if (status == kStatusFailed && isNextFull(0)) {
        _ShowFull(false, false);
        return;
    }
    if (status == kStatusNotReady && isNextFull(0)) {
        _ShowFull(false, true);
        return;
    }
    if (mFullDelegate) mFullDelegate->onShowFull(status, networkId);
}

bool AdvHelper::isNextFull(int)
{
    if (_listShowFull.empty()) {
        _listShowFull.push_back(1);
        _listShowFull.push_back(0);
    }
    // The list holds at least one entry here, so the unsigned size - 1 cannot wrap. Four entries
    // allow three retries after the first attempt.
    return _countTryFull < _listShowFull.size() - 1;
}

void AdvHelper::loadFullForNext()
{
    loadFullIfNeed(nextAttemptNetwork(_listShowFull, _idxFull));
}

void AdvHelper::loadFullIfNeed(int networkId) { callAds("loadFullIfNeed", "(I)V", networkId); }

// ---- rewarded videos ----------------------------------------------------------------------------------------

int AdvHelper::showGift(AdvGiftDelegate* delegate)
{
    // A non-zero result goes straight back to the caller, and the delegate registered before stays
    // in place.
    const int wait = nextShowGift();
    if (wait != 0) return wait;
    mGiftDelegate = delegate;
    _outOfIds[0] = -1;
    _outOfIds[1] = -1;
    _ShowGift(true);
    return 0;
}

// Does not consult nextShowGift, so neither the daily count nor the interval holds this request
// back; a video watched to the end is still counted.
void AdvHelper::showGiftWithOutof(AdvGiftDelegate* delegate, int skipA, int skipB)
{
    mGiftDelegate = delegate;
    _outOfIds[0] = skipA;
    _outOfIds[1] = skipB;
    _ShowGift(true);
}

// Moves the same cursor and retry count as _ShowFull, so a rewarded request also changes where the
// next full-screen request starts.
void AdvHelper::_ShowGift(bool reset)
{
    const int network = stepWaterfall(_listShowFull, _idxFull, _countTryFull, reset, &AdvHelper::loadGiftForNext);
    if (network == _outOfIds[0] || network == _outOfIds[1]) {
        onShowGift(kStatusFailed, network);
        return;
    }
    callAds("showGift", "(I)V", network);
}

void AdvHelper::onShowGift(int status, int networkId)
{
    if (status == kStatusFailed && isNextGift(0)) {
        _ShowGift(false);
        return;
    }
    // Counted before the delegate is told, so that a delegate asking how many videos are left sees
    // this one taken off.
    if (status == kStatusWatched) minusCountShowGift();
    if (mGiftDelegate) mGiftDelegate->onShowGift(status, networkId);
}

bool AdvHelper::isNextGift(int) { return isNextFull(0); }

void AdvHelper::loadGiftForNext()
{
    loadGiftIfNeed(nextAttemptNetwork(_listShowFull, _idxFull));
}

void AdvHelper::loadGiftIfNeed(int networkId) { callAds("loadGiftIfNeed", "(I)V", networkId); }

// Loads today's count, or starts a new day with the full total and saves both count and day.
// Without a saved count the total is the default.
void AdvHelper::checkShowGift()
{
    UserDefault* store = UserDefault::getInstance();
    _countShowAds = atLeastUsedUp(store->getIntegerForKey(kKeyCount, _totalTimesShow));
    // Unread, the missing day reads as a new day: saving it would reset the day's saved count.
    if (isNewDay(store->getStringForKey(kKeyCountDay, kNoDay))) {
        _countShowAds = atLeastUsedUp(_totalTimesShow);
        if (!gSavedRead) return;
        store->setIntegerForKey(kKeyCount, _countShowAds);
        store->setStringForKey(kKeyCountDay, dayText(Util::systemCurrentMilisecond()));
    }
}

// Gives 0 for go ahead, -1 when the day's videos are used up, otherwise the seconds to wait. It is
// not a plain query: a result of 0 restarts the interval.
int AdvHelper::nextShowGift()
{
    const int64_t now = Util::systemCurrentMilisecond();
    // A count of 0 still lets one video through, which takes it to -1.
    if (_countShowAds < 0) return -1;
    const int64_t since = now - tClickShowAds;
    if (since >= _deltashowAds) {
        tClickShowAds = now;
        return 0;
    }
    const int64_t seconds = (_deltashowAds - since) / 1000;
    // Whole seconds, rounded down: with an interval of 15000 ms, 3500 ms gone gives 11. With 14400
    // gone the division gives 0, which would read as permission, so 1 is returned.
    return seconds == 0 ? 1 : static_cast<int>(seconds);
}

// Lowers the count in memory in either case; while the saved count is unread, the video is also
// noted in gWatchedUnread for onStoreAnswers to take off later.
void AdvHelper::minusCountShowGift()
{
    _countShowAds = atLeastUsedUp(_countShowAds);
    if (_countShowAds > kCountUsedUp) --_countShowAds;
    // Built on a default while unread: it would overwrite the day's saved count.
    if (!gSavedRead) {
        ++gWatchedUnread;
        return;
    }
    UserDefault::getInstance()->setIntegerForKey(kKeyCount, _countShowAds);
}

bool AdvHelper::isGiftForShow() { return BridgeCall::callBool(kAds, "isGiftForShow", "()Z", "isGiftForShow"); }

// ---- native ads ---------------------------------------------------------------------------------------------

void AdvHelper::showNative(AdvDelegate*, int) {}

void AdvHelper::_ShowNative(bool reset, int param)
{
    const int network = stepWaterfall(_listShowNative, _idxNative, _countTryNative, reset, &AdvHelper::loadNativeForNext);
    callAds("showNative", "(II)V", network, param);
}

// Retries on failure like onShowFull, but with the native list, cursor and count.
void AdvHelper::onShowNative(int status, int networkId)
{
    if (status == kStatusFailed && isNextNative(0)) {
        _ShowNative(false, 0);
        return;
    }
    if (mNativeDelegate) {
        mNativeDelegate->onShowNative(status, networkId);
        // Other statuses leave the delegate registered, since more events for the same ad may
        // follow.
        if (status == kStatusNativeClosed) mNativeDelegate = nullptr;
    }
}

bool AdvHelper::isNextNative(int)
{
    if (_listShowNative.empty()) {
        _listShowNative.push_back(1);
        _listShowNative.push_back(0);
    }
    return _countTryNative < _listShowNative.size() - 1;
}

void AdvHelper::loadNativeForNext() {}

void AdvHelper::loadNativeIfNeed(int networkId) { callAds("loadNativeIfNeed", "(I)V", networkId); }

void AdvHelper::hideNative() { callAds("hideNative", "()V"); }

// ---- banner -------------------------------------------------------------------------------------------------

void AdvHelper::showBanner(int where, AdvDelegate* delegate)
{
    if (!_IsShowAds) return;
    mBannerDelegate = delegate;
    callAds("showBanner", "(I)V", where);
}

void AdvHelper::hideBanner() { callAds("hideBanner", "()V"); }

bool AdvHelper::isSHowbanner() { return BridgeCall::callBool(kAds, "isSHowbanner", "()Z", "isSHowbanner"); }

int AdvHelper::getHeightBanner() { return BridgeCall::callInt(kAds, "getHeightBanner", "()I", "getHeightBanner"); }

void AdvHelper::onShowBanner(int status, int networkId)
{
    if (mBannerDelegate) mBannerDelegate->onShowBanner(status, networkId);
}

// ---- daily gift ---------------------------------------------------------------------------------------------

bool AdvHelper::checkDailyGifr()
{
    // Works out the flag from the saved day without writing anything; showDailyGift is what uses
    // the day up.
    _isShowDailyGift = false;
    if (isNewDay(UserDefault::getInstance()->getStringForKey(kKeyDailyGift, kNoDay))) _isShowDailyGift = true;
    return _isShowDailyGift;
}

// Clearing the flag blocks a second gift in this run, and saving the day blocks it after a
// restart. The flag stays off past midnight until checkDailyGifr runs again.
bool AdvHelper::showDailyGift()
{
    if (_isShowDailyGift) {
        _isShowDailyGift = false;
        FBHelper::getInstance()->logEvent("Click_dailyGift OK");
        FIRHelper::logEventSelectContent("Daily gift ok", "free_coins_daily");
        UserDefault::getInstance()->setStringForKey(kKeyDailyGift, dayText(Util::systemCurrentMilisecond()));
        return true;
    }
    FBHelper::getInstance()->logEvent("Click_dailyGift Fail");
    FIRHelper::logEventSelectContent("Daily gift fail", "free_coins_daily");
    return false;
}

// ---- remote settings ----------------------------------------------------------------------------------------

void AdvHelper::applyWaterfall(const std::string& ids)
{
    const std::vector<std::string> fields = StringUtil::split(ids, ',');
    // Text without fields keeps the list as it is. A field without leading digits becomes network
    // 0.
    if (!fields.empty()) {
        _listShowFull.clear();
        for (const std::string& field : fields) _listShowFull.push_back(leadingInt(field));
    }
}

void AdvHelper::setStepShowFull(const std::string& ids, bool save)
{
    // Keeps onStoreAnswers from replacing this list with the older saved one.
    gRemoteWaterfall = true;
    applyWaterfall(ids);
    if (save) UserDefault::getInstance()->setStringForKey(kKeyShowFull, ids);
}

void AdvHelper::setStepShowNative(const std::string&, bool) {}

// The count is lowered to the new total but never raised: with 12 left, a total of 5 gives 5 and a
// total of 30 leaves 12.
void AdvHelper::setInfoSHowGift(int total, int deltaMs)
{
    gRemoteQuota = true;
    _totalTimesShow = total;
    _deltashowAds = deltaMs;
    if (_countShowAds > total) _countShowAds = atLeastUsedUp(total);
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kKeyTotal, total);
    store->setIntegerForKey(kKeyDelta, deltaMs);
}

void AdvHelper::setLinkMoreGame(const std::string& text)
{
    UserDefault::getInstance()->setStringForKey(kKeyMoreGame, text);
}

std::string AdvHelper::getLinkMoreGame() { return UserDefault::getInstance()->getStringForKey(kKeyMoreGame, ""); }

// ---- delegates and days -------------------------------------------------------------------------------------

void AdvHelper::clearDelegate(AdvDelegate* delegate)
{
    if (!delegate) return;
    // Separate tests, because one object can hold several of these slots.
    if (mFullDelegate == delegate) mFullDelegate = nullptr;
    if (mBannerDelegate == delegate) mBannerDelegate = nullptr;
    if (mNativeDelegate == delegate) mNativeDelegate = nullptr;
}

// Compares first, so an object that goes away late does not remove a delegate registered after it.
void AdvHelper::clearGiftDelegate(AdvGiftDelegate* delegate)
{
    if (delegate && mGiftDelegate == delegate) mGiftDelegate = nullptr;
}

// Writes the raw std::tm fields, so 5 March 2025 becomes "05,02,0125". readDay takes the fields
// from fixed positions in these ten characters, so the two must change together.
std::string AdvHelper::dayText(int64_t millis)
{
    const std::tm t = engine::Clock::localTime(millis);
    char text[32];
    std::snprintf(text, sizeof text, "%02d,%02d,%04d", t.tm_mday, t.tm_mon, t.tm_year);
    return text;
}

bool AdvHelper::isNewDay(const std::string& savedDay)
{
    const Day now = today();
    const Day saved = readDay(savedDay);
    // Year is compared first, then month, then day: 1 March is later than 28 February although 1 <
    // 28. A saved day after today, as when the clock is set back, is not new.
    return std::tie(now.year, now.month, now.day) > std::tie(saved.year, saved.month, saved.day);
}

// ---- native entry points ------------------------------------------------------------------------------------

extern "C" {

// Java finds these functions by name, which encodes package, class and method, so renaming either
// side breaks the link. Any value other than 1 turns ads off.
JNIEXPORT void JNICALL Java_com_games_helper_ads_AdsHelper_enableAds(JNIEnv*, jclass, jint v)
{
    ENGINE_LOGI(kTag, "Adv: _enableAds");
    const bool on = v == 1;
    BridgeCall::toMainThread([on] { AdvHelper::enableAds(on); });
}

// The two ints are copied into the closure, which runs later on the main thread, where the class
// statics are used without a lock.
JNIEXPORT void JNICALL Java_com_games_helper_ads_AdsHelper_onShowFull(JNIEnv*, jclass, jint status, jint networkId)
{
    ENGINE_LOGI(kTag, "Adv: onShowFull");
    const int s = status;
    const int n = networkId;
    BridgeCall::toMainThread([s, n] { AdvHelper::onShowFull(s, n); });
}

JNIEXPORT void JNICALL Java_com_games_helper_ads_AdsHelper_onShowGift(JNIEnv*, jclass, jint status, jint networkId)
{
    ENGINE_LOGI(kTag, "Adv: onShowGift");
    const int s = status;
    const int n = networkId;
    BridgeCall::toMainThread([s, n] { AdvHelper::onShowGift(s, n); });
}

JNIEXPORT void JNICALL Java_com_games_helper_ads_AdsHelper_onShowBanner(JNIEnv*, jclass, jint status,
                                                                        jint networkId)
{
    ENGINE_LOGI(kTag, "Adv: onShowBanner");
    const int s = status;
    const int n = networkId;
    BridgeCall::toMainThread([s, n] { AdvHelper::onShowBanner(s, n); });
}

JNIEXPORT void JNICALL Java_com_games_helper_ads_AdsHelper_onShowNative(JNIEnv*, jclass, jint status,
                                                                        jint networkId)
{
    ENGINE_LOGI(kTag, "Adv: onShowNative");
    const int s = status;
    const int n = networkId;
    BridgeCall::toMainThread([s, n] { AdvHelper::onShowNative(s, n); });
}

} // extern "C"
