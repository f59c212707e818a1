/*
 * Drives AdvHelper through a running JVM and checks both ends: the calls Java recorded and the
 * results the delegates heard. A test scripts Java's answers under keys such as
 * AdsHelper.showGift.status, sets the waterfall text, the saved values or the clock, and then
 * makes the call. Results come back as work queued for a later frame, so settle() has to run
 * before the delegates and the recorded calls are compared. AdvHelper keeps its state in statics
 * and the script lives in the JVM, so the tests depend on the fixture to reset both between runs.
 */
#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "services/AdvHelper.h"

using bridgetest::BridgeJvmTest;
using bridgetest::Outcome;
using bridgetest::RecordingAdvDelegate;
using bridgetest::RecordingGiftDelegate;

namespace {

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

struct NetworkAnswer {
    // Together with the network this makes the script key, so the answer belongs to the network
    // and not to the attempt: both 2s in "0,2,2,0" get the same status.
    int network;
    int status;
};

struct WaterfallCase {
    const char* what;
    bool rewarded;              // showGift instead of showFull
    const char* list;           // the waterfall text
    std::vector<NetworkAnswer> answers; // per network; networks not listed answer 1 (shown)
    std::vector<std::string> tried;     // the show calls Java saw, in order
    // Pairs of status and network, in that order: {2, 5} is status 2 from network 5. One entry is
    // expected per row, so a delegate told about an intermediate failure breaks the comparison.
    std::vector<Outcome> told;          // what the delegate heard
    // _idxFull is a position in the list, not a network. With "0,2,2,0" a success at the first
    // entry leaves 1, while four failures step past the end and leave 0.
    unsigned int cursorAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const WaterfallCase& c, std::ostream* os) { *os << c.what; }

class WaterfallTest : public BridgeJvmTest, public ::testing::WithParamInterface<WaterfallCase> {};

TEST_P(WaterfallTest, TriesNetworksInOrderAndTellsTheDelegateOnce)
{
    const WaterfallCase& c = GetParam();
    for (const NetworkAnswer& a : c.answers) {
        // A key with the network number scripts that network alone, for example
        // "AdsHelper.showAdFull.2.status". Other tests leave the number out to give one answer
        // whichever network is asked.
        const std::string call = c.rewarded ? "AdsHelper.showGift." : "AdsHelper.showAdFull.";
        scriptSet(call + std::to_string(a.network) + ".status", std::to_string(a.status));
    }
    AdvHelper::setStepShowFull(c.list, false);
    RecordingAdvDelegate full;
    RecordingGiftDelegate gift;
    // An answer of 0 means the ask was let through. Anything else ends the test here, instead of
    // surfacing later as a puzzling lack of calls.
    if (c.rewarded)
        ASSERT_EQ(AdvHelper::showGift(&gift), 0);
    else
        AdvHelper::showFull(&full, false);
    settle();

    // The comparison covers order, repeats and arguments, so the flag passed to showAdFull is
    // checked for each attempt as well as the network.
    EXPECT_EQ(calls(c.rewarded ? "AdsHelper.showGift" : "AdsHelper.showAdFull"), c.tried);
    EXPECT_EQ(c.rewarded ? gift.gifts : full.full, c.told);
    EXPECT_EQ(AdvHelper::_idxFull, c.cursorAfter);
}

// The flag reflects the answer just before it, not the whole run. In "3,4,5" network 3 answers 8,
// so 4 is asked with true; 4 answers a plain 0, so 5 is asked with false again. For rewarded
// videos an 8 ends the run at once: the delegate hears {8, 0} and the cursor stays at 1, just past
// the entry used. With the empty list, network 0 is asked first, then network 1 from the fall-back
// list, and the run stops there with the cursor at 1.
INSTANTIATE_TEST_SUITE_P(
    Ads, WaterfallTest,
    ::testing::Values(
        WaterfallCase{"every network failing",
                      false,
                      "0,2,2,0",
                      {{0, 0}, {2, 0}},
                      {"AdsHelper.showAdFull(0, false)", "AdsHelper.showAdFull(2, false)",
                       "AdsHelper.showAdFull(2, false)", "AdsHelper.showAdFull(0, false)"},
                      {{0, 0}},
                      0},
        WaterfallCase{"first network shows", false, "0,2,2,0", {}, {"AdsHelper.showAdFull(0, false)"}, {{1, 0}}, 1},
        WaterfallCase{"status 8 falls through with the flag and reaches the delegate from the last network",
                      false,
                      "0,2,2,0",
                      {{0, 8}, {2, 8}},
                      {"AdsHelper.showAdFull(0, false)", "AdsHelper.showAdFull(2, true)",
                       "AdsHelper.showAdFull(2, true)", "AdsHelper.showAdFull(0, true)"},
                      {{8, 0}},
                      0},
        WaterfallCase{"a failure after a status 8 asks without the flag",
                      false,
                      "3,4,5",
                      {{3, 8}, {4, 0}, {5, 2}},
                      {"AdsHelper.showAdFull(3, false)", "AdsHelper.showAdFull(4, true)",
                       "AdsHelper.showAdFull(5, false)"},
                      {{2, 5}},
                      0},
        WaterfallCase{"empty list: network 0, then the fall-back list's network 1",
                      false,
                      "",
                      {{0, 0}, {1, 0}},
                      {"AdsHelper.showAdFull(0, false)", "AdsHelper.showAdFull(1, false)"},
                      {{0, 1}},
                      1},
        WaterfallCase{"rewarded: every network failing",
                      true,
                      "0,2,2,0",
                      {{0, 0}, {2, 0}},
                      {"AdsHelper.showGift(0)", "AdsHelper.showGift(2)", "AdsHelper.showGift(2)",
                       "AdsHelper.showGift(0)"},
                      {{0, 0}},
                      0},
        WaterfallCase{"rewarded: status 8 is not a fall-through",
                      true,
                      "0,2,2,0",
                      {{0, 8}},
                      {"AdsHelper.showGift(0)"},
                      {{8, 0}},
                      1}));

// The three shows take positions 0, 1 and 2 of one list, which gives networks 0, 2 and 3. With a
// cursor per kind of ad, the video would have asked network 0 and the second interstitial network
// 2.
TEST_F(BridgeJvmTest, InterstitialsAndRewardedVideosShareOneCursor)
{
    AdvHelper::setStepShowFull("0,2,3,0", false);
    RecordingAdvDelegate full;
    RecordingGiftDelegate gift;
    AdvHelper::showFull(&full, false);
    settle();
    ASSERT_EQ(AdvHelper::showGift(&gift), 0);
    settle();
    AdvHelper::showFull(&full, false);
    settle();

    // Each attempt preloads the network at the cursor it leaves behind, then shows.
    const std::vector<std::string> expected = {"AdsHelper.loadFullIfNeed(2)", "AdsHelper.showAdFull(0, false)",
                                               "AdsHelper.loadGiftIfNeed(3)", "AdsHelper.showGift(2)",
                                               "AdsHelper.loadFullIfNeed(0)", "AdsHelper.showAdFull(3, false)"};
    // allCalls() keeps different Java methods in one sequence, which calls() cannot show. The last
    // preload is for network 0 because the third show leaves the cursor at position 3 of
    // "0,2,3,0".
    EXPECT_EQ(allCalls(), expected);
    EXPECT_EQ(full.full, (std::vector<Outcome>{{1, 0}, {1, 3}}));
    // Nothing is scripted here, so the defaults answer: 1 for an interstitial and 5, a completed
    // video, for a rewarded one.
    EXPECT_EQ(gift.gifts, (std::vector<Outcome>{{5, 2}}));
}

TEST_F(BridgeJvmTest, SkippedNetworksFailWithoutAJavaCall)
{
    AdvHelper::setStepShowFull("0,2,2,0", false);
    // Starting in the middle makes the walk wrap. Positions 1 and 2 hold network 2 and are passed
    // over, positions 3 and 0 hold network 0 and are asked, and the walk ends where it began, at
    // 1. The skipped entries use up steps, which is why there are two Java calls and not four.
    AdvHelper::_idxFull = 1;
    scriptSet("AdsHelper.showAdFull.status", "0");
    RecordingAdvDelegate full;
    AdvHelper::showFullWithOutof(&full, 2, -1);
    settle();

    EXPECT_EQ(calls("AdsHelper.showAdFull"),
              (std::vector<std::string>{"AdsHelper.showAdFull(0, false)", "AdsHelper.showAdFull(0, false)"}));
    // The skipped network 2 is never reported; the single result comes from the last network
    // asked.
    EXPECT_EQ(full.full, (std::vector<Outcome>{{0, 0}}));
    EXPECT_EQ(AdvHelper::_idxFull, 1u);
}

TEST_F(BridgeJvmTest, AdsSwitchStopsInterstitialsAndBannersButNotVideosOrHiding)
{
    AdvHelper::setStepShowFull("0,2,2,0", false);
    AdvHelper::enableAds(false);
    RecordingAdvDelegate full;
    RecordingGiftDelegate gift;
    AdvHelper::showFull(&full, false);
    AdvHelper::showFullWithOutof(&full, 2, -1);
    AdvHelper::showBanner(1, &full);
    AdvHelper::hideBanner();
    EXPECT_EQ(AdvHelper::showGift(&gift), 0);
    // Frames are run before the lists are checked for being empty, so that a call made late from
    // queued work would still be caught.
    settle();

    EXPECT_TRUE(calls("AdsHelper.showAdFull").empty());
    EXPECT_TRUE(calls("AdsHelper.showBanner").empty());
    // Hiding has to work with ads off, or a banner already on screen could not be removed.
    EXPECT_EQ(calls("AdsHelper.hideBanner").size(), 1u);
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 1u);
    EXPECT_TRUE(full.full.empty());
    // A stopped ask must not register its delegate: no result will come to use it, and a pointer
    // to this local would dangle once the test returns.
    EXPECT_EQ(AdvHelper::mFullDelegate, nullptr);
}

TEST_F(BridgeJvmTest, VideoSpacingAndQuotaFollowTheClock)
{
    AdvHelper::setStepShowFull("0", false);
    AdvHelper::_countShowAds = 20;
    scriptSet("AdsHelper.showGift.status", "1"); // shown, not completed: the count stays
    RecordingGiftDelegate gift;
    const int64_t start = bridgetest::kMarch5th2025Noon;
    struct Step {
        int64_t afterMs;
        // What showGift returns: 0 when let through, otherwise the whole seconds left of the 15,
        // but at least 1 so that it cannot be read as 0. After 4200 ms, 10.8 s are left and the
        // answer is 10; after 14900 ms, 0.1 s is left and the answer is 1.
        int answer;
    };
    // Spacing runs from the last attempt let through; refused asks do not move it.
    const Step steps[] = {{0, 0}, {4200, 10}, {14900, 1}, {15000, 0}, {15000 + 14999, 1}, {30000, 0}};
    for (const Step& s : steps) {
        setNow(start + s.afterMs);
        EXPECT_EQ(AdvHelper::showGift(&gift), s.answer) << "after " << s.afterMs << " ms";
        settle();
    }
    // Of the six asks, those at 0, 15000 and 30000 ms reach Java; the refused ones must not.
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 3u);
    EXPECT_EQ(AdvHelper::_countShowAds, 20);

    // A count of 0 still lets one video through; its completion leaves -1, which refuses until a later day.
    AdvHelper::_countShowAds = 0;
    scriptSet("AdsHelper.showGift.status", "5");
    // This is 30 s after the last video let through, so spacing cannot refuse and the quota alone
    // decides. The step to 120000 ms below serves the same purpose.
    setNow(start + 60000);
    EXPECT_EQ(AdvHelper::showGift(&gift), 0);
    settle();
    EXPECT_EQ(AdvHelper::_countShowAds, -1);
    // The default of 99 tells a missing key apart from a saved -1.
    EXPECT_EQ(store()->getIntegerForKey("countAdsShowwithdate", 99), -1);
    setNow(start + 120000);
    EXPECT_EQ(AdvHelper::showGift(&gift), -1);
    EXPECT_EQ(calls("AdsHelper.showGift").size(), 4u);
}

// The count goes down and is saved because of status 5, the unscripted answer for a video, and not
// through the delegate. A null delegate therefore still takes 4 to 3, both in memory and in the
// store.
TEST_F(BridgeJvmTest, CompletedVideoCountsEvenWithoutDelegate)
{
    AdvHelper::setStepShowFull("0", false);
    AdvHelper::_countShowAds = 4;
    ASSERT_EQ(AdvHelper::showGift(nullptr), 0);
    settle();
    EXPECT_EQ(AdvHelper::_countShowAds, 3);
    EXPECT_EQ(store()->getIntegerForKey("countAdsShowwithdate", 99), 3);
}

// "Used up" is -1: no total from the remote configuration and no saved count takes the count below it, so a
// watched video never decrements past INT_MIN (UBSan stops the asan build at such an overflow).
TEST_F(BridgeJvmTest, TheVideoCountNeverGoesBelowUsedUp)
{
    // Written as a subtraction because 2147483648 does not fit an int, so INT_MIN cannot be
    // spelled as one negated int literal.
    constexpr int kMin = -2147483647 - 1;
    struct Case {
        const char* what;
        int savedCount;   // "countAdsShowwithdate"
        bool newDay;      // the saved day is before today
        // The order matters. A total that arrives before checkShowGift() becomes the quota a new
        // day starts with; one that arrives after it lowers the count already loaded.
        int totalBefore;  // remote total arriving before the start's check (0: none)
        int totalAfter;   // remote total arriving after it (0: none)
        int watched;      // completed videos reported
        int count;
        // Differs from count where nothing writes the store: a saved -7 is read as -1 but stays
        // -7, and a late total of -3 lowers the count in memory while 12 stays saved. A completed
        // video does write, which is how a saved INT_MIN turns into -1.
        int saved;
    };
    const Case cases[] = {
        {"a remote total of INT_MIN, then a watched video", 20, false, 0, kMin, 1, -1, -1},
        {"a saved count of INT_MIN, then two watched videos", kMin, false, 0, 0, 2, -1, -1},
        {"a new day under a remote total of INT_MIN", 5, true, kMin, 0, 1, -1, -1},
        {"a saved count of -7 reads as used up", -7, false, 0, 0, 0, -1, -7},
        {"a count of 0 watched twice", 0, false, 0, 0, 2, -1, -1},
        {"a remote total of -3 lowers the count to used up", 12, false, 0, -3, 0, -1, 12},
    };
    const int64_t now = bridgetest::kMarch5th2025Noon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AdvHelper's statics would otherwise carry the previous row's count and totals into this
        // one. Both saved keys are rewritten below for the same reason.
        restart();
        setNow(now);
        store()->setIntegerForKey("countAdsShowwithdate", c.savedCount);
        // "04,02,0125" is 4 March 2025, the day before the clock's date, since months count from 0
        // and years from 1900.
        store()->setStringForKey("sadsshow", c.newDay ? "04,02,0125" : AdvHelper::dayText(now));
        if (c.totalBefore != 0) AdvHelper::setInfoSHowGift(c.totalBefore, 15000);
        AdvHelper::checkShowGift();
        if (c.totalAfter != 0) AdvHelper::setInfoSHowGift(c.totalAfter, 15000);
        // The result is reported to AdvHelper directly, without a Java call or a show, so no
        // spacing applies and the count is ready to read without settle().
        for (int i = 0; i < c.watched; ++i) AdvHelper::onShowGift(5, 0);
        EXPECT_EQ(AdvHelper::_countShowAds, c.count);
        EXPECT_EQ(store()->getIntegerForKey("countAdsShowwithdate", 99), c.saved);
        EXPECT_EQ(AdvHelper::showGift(nullptr), -1) << "used up refuses the next video";
    }
}

struct DayCase {
    const char* what;
    // Ten characters: two-digit day, two-digit month counted from 0, and the years since 1900
    // padded to four digits.
    const char* saved;   // the saved day text
    int64_t nowMillis;   // UTC
    bool newDay;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.what; }

class DayTest : public BridgeJvmTest, public ::testing::WithParamInterface<DayCase> {};

constexpr int64_t kJan1st2025 = 1735732800000LL;  // 2025-01-01 12:00 UTC
constexpr int64_t kMarch1st2025 = 1740830400000LL; // 2025-03-01 12:00 UTC

// The same saved day is planted for the video quota and for the daily gift, so one table checks
// that both make the same decision.
TEST_P(DayTest, SavedDayAgainstTodayDecidesQuotaResetAndDailyGift)
{
    const DayCase& c = GetParam();
    setNow(c.nowMillis);
    // Any value other than the full quota of 20 would do: a result of 7 proves the count was kept,
    // and 20 that it was reset.
    store()->setIntegerForKey("countAdsShowwithdate", 7);
    store()->setStringForKey("sadsshow", c.saved);
    store()->setStringForKey("datedailygift", c.saved);

    AdvHelper::checkShowGift();
    EXPECT_EQ(AdvHelper::_countShowAds, c.newDay ? 20 : 7);
    EXPECT_EQ(store()->getIntegerForKey("countAdsShowwithdate", 0), c.newDay ? 20 : 7);
    // On a day that is not new the saved text must stay as it was, even when it names a later day.
    EXPECT_EQ(store()->getStringForKey("sadsshow", ""), c.newDay ? AdvHelper::dayText(c.nowMillis) : c.saved);
    EXPECT_EQ(AdvHelper::checkDailyGifr(), c.newDay);
}

// The year is compared first, then the month, then the day. "31,11,0124" has the larger day and
// month but is earlier than 1 January 2025 because 124 is below 125, and "31,01,0125" is before 1
// March because month 1 is below 2. A saved 2 March is later than today, so a clock set back
// brings no fresh quota or gift. "1,2,125" would be 1 March if it were parsed, but its seven
// characters make it read as 0,0,0, which is before any real date.
INSTANTIATE_TEST_SUITE_P(
    Ads, DayTest,
    ::testing::Values(DayCase{"last day of the year before", "31,11,0124", kJan1st2025, true},
                      DayCase{"same day", "01,00,0125", kJan1st2025, false},
                      DayCase{"last day of the month before", "28,01,0125", kMarch1st2025, true},
                      DayCase{"same day after a month change", "01,02,0125", kMarch1st2025, false},
                      DayCase{"a later day saved", "02,02,0125", kMarch1st2025, false},
                      DayCase{"a later day in an earlier month is still earlier", "31,01,0125", kMarch1st2025, true},
                      DayCase{"wrong length reads as 0,0,0", "1,2,125", kMarch1st2025, true},
                      DayCase{"never saved", "00,00,0000", kMarch1st2025, true}));

// The padding is part of the format, since a text of another length is not read back as a date.
TEST_F(BridgeJvmTest, DayTextCountsMonthsFromZeroAndYearsFrom1900)
{
    EXPECT_EQ(AdvHelper::dayText(bridgetest::kMarch5th2025Noon), "05,02,0125");
    EXPECT_EQ(AdvHelper::dayText(kJan1st2025 - 24 * 3600 * 1000LL), "31,11,0124");
}

TEST_F(BridgeJvmTest, DailyGiftGrantsOncePerDayAndLogsBothWays)
{
    setNow(kMarch1st2025);
    // Nothing is saved on a fresh device, so the gift is due. Asking does not use it up; the grant
    // on the next line does.
    ASSERT_TRUE(AdvHelper::checkDailyGifr());
    EXPECT_TRUE(AdvHelper::showDailyGift());
    EXPECT_FALSE(AdvHelper::showDailyGift());
    // The grant saves today's text, and that is what refuses the second request and the later
    // check.
    EXPECT_EQ(store()->getStringForKey("datedailygift", ""), "01,02,0125");
    EXPECT_FALSE(AdvHelper::checkDailyGifr());
    EXPECT_EQ(calls("FBHelper.logEvent"), (std::vector<std::string>{"FBHelper.logEvent(\"Click_dailyGift OK\")",
                                                                    "FBHelper.logEvent(\"Click_dailyGift Fail\")"}));
    EXPECT_EQ(calls("FIRDatabaseHelper.logEventSelectContent"),
              (std::vector<std::string>{
                  "FIRDatabaseHelper.logEventSelectContent(\"Daily gift ok\", \"free_coins_daily\")",
                  "FIRDatabaseHelper.logEventSelectContent(\"Daily gift fail\", \"free_coins_daily\")"}));
}

// The ads init as this build's settings make it: eleven strings, the 2nd, 4th, 5th and 9th the ad settings.
const std::string kInitWithTheBuildsSettings = std::string("AdsHelper.init(\"\", \"") + RUNGUN_ADS_BANNER_UNIT +
                                               "\", \"\", \"" + RUNGUN_ADS_FULL_UNIT + "\", \"" +
                                               RUNGUN_ADS_GIFT_UNIT + "\", \"\", \"\", \"\", \"" + RUNGUN_ADS_APP_ID +
                                               "\", \"\", \"\")";

TEST_F(BridgeJvmTest, InitLoadsTheSavedWaterfallAndPreloadsTheNetworkTriedNext)
{
    // "none" leaves the configuration request unanswered, so no reply can replace the saved list
    // or the count before they are checked.
    scriptSet("FIRDatabaseHelper.getConfigAds.thread", "none");
    store()->setStringForKey("idxShowFull", "2,0");
    engine::LogCapture log;
    AdvHelper::init();
    // A failed method lookup is logged, so the log is searched as well as the calls. The text must
    // match the logged wording exactly, or the count would be 0 whatever happened.
    EXPECT_EQ(log.count("Can't not find static method"), 0);
    EXPECT_EQ(AdvHelper::_listShowFull, (std::vector<int>{2, 0}));
    // No count or day is saved on this device, so the start is treated as a new day with the full
    // quota.
    EXPECT_EQ(AdvHelper::_countShowAds, 20);
    EXPECT_TRUE(AdvHelper::_isShowDailyGift);
    const std::vector<std::string> expected = {kInitWithTheBuildsSettings, "FIRDatabaseHelper.getConfigAds()",
                                               "AdsHelper.loadFullIfNeed(2)"};
    EXPECT_EQ(allCalls(), expected);
}

TEST_F(BridgeJvmTest, InitPassesEachAdSettingInItsOwnPlace)
{
    // Only distinct settings show a swap of two arguments: the presets give them; a build configured without
    // them (all empty, say) checks the places of whatever it has, and says the swap check did not run.
    scriptSet("FIRDatabaseHelper.getConfigAds.thread", "none");
    AdvHelper::init();
    EXPECT_EQ(calls("AdsHelper.init"), (std::vector<std::string>{kInitWithTheBuildsSettings}));
    const std::vector<std::string> units = {RUNGUN_ADS_BANNER_UNIT, RUNGUN_ADS_FULL_UNIT, RUNGUN_ADS_GIFT_UNIT,
                                            RUNGUN_ADS_APP_ID};
    for (size_t i = 0; i < units.size(); ++i) {
        for (size_t j = i + 1; j < units.size(); ++j) {
            if (units[i] == units[j]) {
                // Skipping leaves the test at the first equal pair. The comparison of the init
                // call has already run by then, and a failure there still fails the test.
                GTEST_SKIP() << "ad settings " << i << " and " << j << " are both '" << units[i]
                             << "' in this build: a swap of two ads init arguments is not checked (configure with "
                                "distinct RUNGUN_ADS_* values, as the presets do)";
            }
        }
    }
}

TEST_F(BridgeJvmTest, EmptySavedWaterfallPreloadsNetworkZeroAndFallsBackToOneThenZero)
{
    scriptSet("FIRDatabaseHelper.getConfigAds.thread", "none");
    store()->setStringForKey("idxShowFull", "");
    engine::LogCapture log;
    AdvHelper::init();
    EXPECT_TRUE(AdvHelper::_listShowFull.empty());
    // With no list there is no entry at the cursor, so network 0 is preloaded, the same one
    // showFull asks first below.
    EXPECT_EQ(calls("AdsHelper.loadFullIfNeed"), (std::vector<std::string>{"AdsHelper.loadFullIfNeed(0)"}));

    scriptSet("AdsHelper.showAdFull.status", "0");
    RecordingAdvDelegate full;
    AdvHelper::showFull(&full, false);
    settle();
    EXPECT_EQ(calls("AdsHelper.showAdFull"),
              (std::vector<std::string>{"AdsHelper.showAdFull(0, false)", "AdsHelper.showAdFull(1, false)"}));
    // The fall-back list replaces the empty one and stays in place after the run. It takes effect
    // once network 0 has failed, so network 1 is asked next and its failure is the one reported.
    EXPECT_EQ(AdvHelper::_listShowFull, (std::vector<int>{1, 0}));
    EXPECT_EQ(full.full, (std::vector<Outcome>{{0, 1}}));
}

TEST_F(BridgeJvmTest, ARefusedVideoDoesNotTakeTheDelegate)
{
    AdvHelper::setStepShowFull("0", false);
    RecordingGiftDelegate first;
    scriptSet("AdsHelper.showGift.thread", "none"); // the first video's answer is still to come
    ASSERT_EQ(AdvHelper::showGift(&first), 0);
    AdvHelper::_countShowAds = -1; // quota used up: the next ask is refused
    RecordingGiftDelegate refused;
    // The clock has not moved since the first ask, so spacing would refuse too. The answer of -1
    // shows that the quota is the reason given when both apply.
    EXPECT_EQ(AdvHelper::showGift(&refused), -1);
    EXPECT_EQ(AdvHelper::mGiftDelegate, &first);
    // Delivers the first video's outstanding result by hand. Had the refused ask replaced
    // mGiftDelegate, this result would have gone to the wrong asker.
    AdvHelper::onShowGift(5, 0);
    EXPECT_TRUE(refused.gifts.empty()) << "the refused asker heard the other video's result";
    EXPECT_EQ(first.gifts, (std::vector<Outcome>{{5, 0}}));
}

TEST_F(BridgeJvmTest, AFailedNativeAdWithNoListFallsBackToNetworkOneThenZero)
{
    // The fall-back depends on the list being empty, so a list left over from elsewhere would make
    // the rest of the test meaningless.
    ASSERT_TRUE(AdvHelper::_listShowNative.empty());
    scriptSet("AdsHelper.showNative.status", "0");
    AdvHelper::_ShowNative(true, 3);
    settle();
    // The 3 passed in goes with the first call alone; the retry on network 1 carries 0.
    EXPECT_EQ(calls("AdsHelper.showNative"),
              (std::vector<std::string>{"AdsHelper.showNative(0, 3)", "AdsHelper.showNative(1, 0)"}));
    EXPECT_EQ(AdvHelper::_listShowNative, (std::vector<int>{1, 0}));
}

TEST_F(BridgeJvmTest, BannerResultsReachTheBannerDelegateOnly)
{
    RecordingAdvDelegate fullAsker;
    RecordingAdvDelegate bannerAsker;
    AdvHelper::setStepShowFull("0", false);
    // The interstitial stays unanswered, so its delegate is still registered when the banner
    // result arrives and a mix-up of the two would show.
    scriptSet("AdsHelper.showAdFull.thread", "none");
    AdvHelper::showFull(&fullAsker, false);
    // The answer names network 4 although 1 was passed to showBanner, so the check below proves
    // that the delegate gets the network Java reported.
    scriptSet("AdsHelper.showBanner.network", "4");
    scriptSet("AdsHelper.showBanner.status", "2");
    AdvHelper::showBanner(1, &bannerAsker);
    settle();
    EXPECT_EQ(bannerAsker.banner, (std::vector<Outcome>{{2, 4}}));
    EXPECT_TRUE(bannerAsker.full.empty());
    EXPECT_TRUE(fullAsker.banner.empty());
}

TEST_F(BridgeJvmTest, JavaSwitchesAdsOnWithOneAndOffWithAnythingElse)
{
    struct Case {
        int value;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{1, true}}) {
        // Starting from the opposite state means a value that changed nothing would fail the
        // check.
        AdvHelper::enableAds(!c.on);
        // Goes in through the Java method so that the switch comes back through the native side.
        // That work is queued for a frame, hence the settle() before the check.
        ASSERT_EQ(engine::JniHelper::callStaticVoidMethod("com/games/helper/ads/AdsHelper", "enableAds", "(I)V",
                                                          c.value),
                  engine::JniCallStatus::Ok);
        settle();
        EXPECT_EQ(AdvHelper::_IsShowAds, c.on) << "enableAds(" << c.value << ")";
    }
}

} // namespace
