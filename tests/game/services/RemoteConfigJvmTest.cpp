/*
 * Follows a remote configuration from Java's answer into AdvHelper's static fields and the
 * key-value store. Most tests script the values, start the request through AdvHelper::init or
 * FIRHelper::getConfigAds, settle the queue and compare memory with what was saved. Restarting
 * with Java's answer switched off then shows which values return from the store and which begin
 * again at their defaults.
 */
#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "services/AdvHelper.h"
#include "services/FIRHelper.h"

using bridgetest::BridgeJvmTest;

namespace {

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Semicolons divide the games and commas the three fields of each; the text must come back
// unchanged.
const char* const kMoreGames = "A,https://l1,https://p1;B,https://l2,https://p2;C,https://l3,https://p3";

// What a configuration leaves behind, in memory and saved.
struct AdsState {
    std::vector<int> list;
    int total, delta, over4, count;
    std::string savedList, savedMore;
    int savedTotal, savedDelta, savedCount;

    static AdsState now()
    {
        return {AdvHelper::_listShowFull,
                AdvHelper::_totalTimesShow,
                AdvHelper::_deltashowAds,
                AdvHelper::numOver4Show,
                AdvHelper::_countShowAds,
                store()->getStringForKey("idxShowFull", "<none>"),
                store()->getStringForKey("link_more_game", "<none>"),
                store()->getIntegerForKey("totalAdsShowwithdate", -99),
                store()->getIntegerForKey("deltatimeshowgift", -99),
                store()->getIntegerForKey("countAdsShowwithdate", -99)};
    }
    bool operator==(const AdsState& o) const
    {
        // A new member has to be added here too, or a difference in it goes unnoticed.
        return list == o.list && total == o.total && delta == o.delta && over4 == o.over4 && count == o.count &&
               savedList == o.savedList && savedMore == o.savedMore && savedTotal == o.savedTotal &&
               savedDelta == o.savedDelta && savedCount == o.savedCount;
    }
};

void PrintTo(const AdsState& s, std::ostream* os)
{
    *os << "list size " << s.list.size() << " total " << s.total << " delta " << s.delta << " over4 " << s.over4
        << " count " << s.count << " saved '" << s.savedList << "' '" << s.savedMore << "' " << s.savedTotal << " "
        << s.savedDelta << " " << s.savedCount;
}

class RemoteConfigTest : public BridgeJvmTest {
protected:
    void scriptConfig(const std::string& full, const std::string& total)
    {
        scriptSet("FIRDatabaseHelper.config.linkMoreGame", kMoreGames);
        scriptSet("FIRDatabaseHelper.config.idxShowFull", full);
        scriptSet("FIRDatabaseHelper.config.idxShowNative", "9,9");
        scriptSet("FIRDatabaseHelper.config.total", total);
        scriptSet("FIRDatabaseHelper.config.deltaMs", "30000");
        scriptSet("FIRDatabaseHelper.config.over4Show", "-4294967291"); // low 32 bits: 5
    }
};

TEST_F(RemoteConfigTest, AnswerDuringInitAndDeferredAnswerLeaveTheSameState)
{
    // Yesterday's count of 10 is still today's, and the configuration caps it at 3 for this run only.
    auto prepare = [] {
        store()->setIntegerForKey("countAdsShowwithdate", 10);
        store()->setStringForKey("sadsshow", AdvHelper::dayText(bridgetest::kMarch5th2025Noon));
    };
    prepare();
    scriptConfig("2,0", "3");
    engine::LogCapture log;
    AdvHelper::init(); // Java answers inside getConfigAds
    settle();
    const AdsState during = AdsState::now();
    EXPECT_EQ(log.count("FIR: onConfigAds"), 1);

    // The new device has an empty store, so the saved count and day must be prepared again.
    freshDevice("deferred-config");
    prepare();
    // Java keeps its answer back until releaseHeldOnJavaThread, so the three frames below run with
    // no configuration.
    scriptSet("FIRDatabaseHelper.getConfigAds.thread", "held");
    AdvHelper::init();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(AdvHelper::_totalTimesShow, 20) << "nothing applied before the answer";
    ASSERT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    const AdsState deferred = AdsState::now();

    // The count is 3 in memory but 10 in the store: the cap is not written back.
    const AdsState expected{{2, 0}, 3, 30000, 5, 3, "2,0", kMoreGames, 3, 30000, 10};
    EXPECT_EQ(during, expected);
    EXPECT_EQ(deferred, expected);
}

TEST_F(RemoteConfigTest, LongsAreTakenByTheirLow32Bits)
{
    // 4294967297 is 2^32 + 1, so its low 32 bits give a total of 1.
    scriptConfig("0", "4294967297");
    FIRHelper::getConfigAds();
    settle();
    EXPECT_EQ(AdvHelper::_totalTimesShow, 1);
    EXPECT_EQ(AdvHelper::numOver4Show, 5);
    EXPECT_EQ(store()->getIntegerForKey("totalAdsShowwithdate", 0), 1);

    const struct {
        int64_t in;
        // 2^31 wraps to the smallest int, written as a subtraction because 2147483648 does not fit
        // an int literal. 2^32 - 1 gives -1, and 2^40 + 7 keeps just the 7.
        int out;
    } cases[] = {{0, 0}, {-1, -1}, {2147483648LL, -2147483647 - 1}, {4294967295LL, -1}, {(1LL << 40) + 7, 7}};
    for (const auto& c : cases) EXPECT_EQ(FIRHelper::lowInt32(c.in), c.out) << c.in;
}

TEST_F(RemoteConfigTest, EmptyWaterfallIsSavedKeepsTheRunningListAndEmptiesTheNextStart)
{
    AdvHelper::setStepShowFull("0,2,2,0", false);
    scriptConfig("", "20");
    FIRHelper::getConfigAds();
    settle();
    EXPECT_EQ(AdvHelper::_listShowFull, (std::vector<int>{0, 2, 2, 0}));
    EXPECT_EQ(store()->getStringForKey("idxShowFull", "<none>"), "");

    restart();
    // With no answer from Java, init has only the store to go by. The saved empty text wins over
    // both the earlier list and a built-in one.
    scriptSet("FIRDatabaseHelper.getConfigAds.thread", "none");
    AdvHelper::init();
    EXPECT_TRUE(AdvHelper::_listShowFull.empty());
}

TEST_F(RemoteConfigTest, SettingsOfOneRunStartOverAtTheNextButTheWaterfallAndGamesStay)
{
    scriptConfig("5,6", "3");
    AdvHelper::init();
    settle();
    ASSERT_EQ(AdvHelper::_totalTimesShow, 3);

    restart();
    scriptSet("FIRDatabaseHelper.getConfigAds.thread", "none");
    AdvHelper::init();
    EXPECT_EQ(AdvHelper::_listShowFull, (std::vector<int>{5, 6}));
    EXPECT_EQ(AdvHelper::getLinkMoreGame(), kMoreGames);
    // The first run received a total of 3 and a delta of 30000, yet this start begins at 20 and
    // 15000 again.
    EXPECT_EQ(AdvHelper::_totalTimesShow, 20);
    EXPECT_EQ(AdvHelper::_deltashowAds, 15000);
}

TEST_F(RemoteConfigTest, SecondConfigurationOverwritesTheFirst)
{
    // Called directly on the test's thread, so the values are in force at once and no settle is
    // needed.
    FIRHelper::onConfigAds("X,a,b;Y,c,d;Z,e,f", "1,2", "", 7, 1000, 1);
    FIRHelper::onConfigAds("", "3", "", 8, 2000, 2);
    EXPECT_EQ(AdvHelper::_listShowFull, (std::vector<int>{3}));
    // An empty games text replaces the old one, unlike an empty waterfall, which leaves the
    // running list alone.
    EXPECT_EQ(AdvHelper::getLinkMoreGame(), "");
    EXPECT_EQ(AdvHelper::_totalTimesShow, 8);
    EXPECT_EQ(AdvHelper::_deltashowAds, 2000);
}

TEST_F(RemoteConfigTest, TopicSubscriptionIsMadeOncePerInstallation)
{
    FIRHelper::scribeToTopic("news");
    FIRHelper::scribeToTopic("news");
    restart();
    FIRHelper::scribeToTopic("other");
    // One saved flag covers all topics, so even the different name "other" makes no call after the
    // restart.
    EXPECT_EQ(calls("FIRDatabaseHelper.scribeToTopic"),
              (std::vector<std::string>{"FIRDatabaseHelper.scribeToTopic(\"news\")"}));
    // The default is true, so false proves that the flag was really saved.
    EXPECT_FALSE(store()->getBoolForKey("issendtopicapp", true));
}

} // namespace
