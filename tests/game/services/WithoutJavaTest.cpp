/*
 * Checks how the service bridges behave when Java is missing, and how the more-games list is built
 * from its saved text. The first fixture takes the JavaVM pointer away after the base set-up and
 * puts it back before the base tear-down, so the base runs with the JVM at both ends. The second
 * is a table of texts passed through AdvHelper::setLinkMoreGame and read back from OtherGame. Both
 * of those keep state between calls, so a case loads a known list before its own.
 */
#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/JniHelper.h"
#include "services/AdvHelper.h"
#include "services/DeviceHelper.h"
#include "services/FBHelper.h"
#include "services/FIRHelper.h"
#include "services/GameHelper.h"
#include "services/OtherGame.h"

using bridgetest::BridgeJvmTest;
using engine::JniHelper;

namespace {

// The bridges with the JVM taken away, as on a desktop run with no Java: every call is skipped with the game's line
// naming the method (some bridges name another), queries answer false, 0 or "", and the game's own state goes on.
class WithoutJavaTest : public BridgeJvmTest {
protected:
    void SetUp() override
    {
        BridgeJvmTest::SetUp();
        // Must be read before the next line clears it, or TearDown would have nothing to restore.
        _vm = JniHelper::getJavaVM();
        JniHelper::setJavaVM(nullptr);
    }
    void TearDown() override
    {
        JniHelper::setJavaVM(_vm);
        // This thread made the JVM, so its lookups see the class path again.
        ASSERT_TRUE(JniHelper::captureClassLoader("com/games/desktop/NativeLoader"));
        BridgeJvmTest::TearDown();
    }

    // Borrowed, not owned. A test may restore it early; TearDown then sets the same pointer again.
    JavaVM* _vm = nullptr;
};

TEST_F(WithoutJavaTest, EveryCallLogsTheNameItsBridgeGivesAndQueriesAnswerNothing)
{
    engine::LogCapture log;
    AdvHelper::init();
    AdvHelper::setStepShowFull("0,2", false);
    AdvHelper::showFull(nullptr, false);
    EXPECT_EQ(AdvHelper::showGift(nullptr), 0);
    AdvHelper::showBanner(1, nullptr);
    AdvHelper::hideBanner();
    AdvHelper::hideNative();
    EXPECT_FALSE(AdvHelper::isSHowbanner());
    EXPECT_EQ(AdvHelper::getHeightBanner(), 0);
    EXPECT_FALSE(AdvHelper::isGiftForShow());
    GameHelper::rate();
    GameHelper::shareApp("", "Quillantor");
    GameHelper::submitScore(1, "b");
    GameHelper::openWeb("https://example.com");
    EXPECT_FALSE(GameHelper::checkInstallStep1("x"));
    EXPECT_EQ(DeviceHelper::getDeviceId(), "");
    FBHelper::getInstance()->logEvent("e");
    FIRHelper::logEventSelectContent("a", "b");

    // These are the names that appear in the log, not always those of the C++ methods called
    // above. There are 20 names for 18 calls, so some calls try more than one Java method.
    const char* const names[] = {"init", "getIdxShowAds", "loadFullIfNeed", "showAdFull", "loadGiftIfNeed",
                                 "showGift", "showBanner", "hideBanner", "hideNative", "isSHowbanner",
                                 "getHeightBanner", "isGiftForShow", "linkToStore", "share", "submitScoreGG",
                                 "openWeb", "checkInstallStep1", "getDeviceId", "logEvent", "logEventSelectContent"};
    for (const char* name : names)
        EXPECT_TRUE(log.contains(std::string("Can't not find static method ") + name)) << name;
    EXPECT_FALSE(log.contains("Can't not find static method getConfigAds"));
    // The rate() call above is logged under linkToStore, so its own name must not appear.
    EXPECT_FALSE(log.contains("Can't not find static method rate"));
    // The settings were still read and the attempt bookkept.
    EXPECT_EQ(AdvHelper::_listShowFull, (std::vector<int>{0, 2}));
    EXPECT_EQ(AdvHelper::_countShowAds, 20);
}

TEST_F(WithoutJavaTest, TopicFlagIsClearedEvenWhenTheCallIsSkipped)
{
    FIRHelper::scribeToTopic("t");
    // With Java and the class loader back, a second call could get through. The empty call list
    // therefore shows that the first, skipped attempt used up the topic's flag.
    JniHelper::setJavaVM(_vm);
    ASSERT_TRUE(JniHelper::captureClassLoader("com/games/desktop/NativeLoader"));
    FIRHelper::scribeToTopic("t");
    EXPECT_TRUE(calls("FIRDatabaseHelper.scribeToTopic").empty());
}

// In text, ';' separates entries and ',' separates fields. Each row of games must hold three
// strings, because the test reads indexes 0 to 2 unchecked.
struct MoreGamesCase {
    const char* what;
    const char* text;
    std::vector<std::vector<std::string>> games; // name, link, picture
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace; a
// failure then shows the description instead of raw bytes.
void PrintTo(const MoreGamesCase& c, std::ostream* os) { *os << c.what; }

class MoreGamesTest : public BridgeJvmTest, public ::testing::WithParamInterface<MoreGamesCase> {};

TEST_P(MoreGamesTest, ListIsRebuiltFromTheSavedText)
{
    const MoreGamesCase& c = GetParam();
    OtherGame* games = OtherGame::getInstance();
    // Four entries are more than any case expects, so one left over from the old list would show
    // in the size.
    AdvHelper::setLinkMoreGame("Old,o1,o2;Old,o1,o2;Old,o1,o2;Old,o1,o2");
    games->getListOtherGame();
    ASSERT_EQ(games->getSize(), 4);

    AdvHelper::setLinkMoreGame(c.text);
    games->getListOtherGame();
    // Fatal on purpose: the loop indexes c.games up to getSize(), and a longer list would read
    // past its end.
    ASSERT_EQ(games->getSize(), static_cast<int>(c.games.size()));
    for (int i = 0; i < games->getSize(); ++i) {
        EXPECT_EQ(games->getName(i), c.games[i][0]) << i;
        EXPECT_EQ(games->getLinkApp(i), c.games[i][1]) << i;
        EXPECT_EQ(games->getLinkImage(i), c.games[i][2]) << i;
        EXPECT_EQ(games->getGame(i)->name, c.games[i][0]) << i;
    }
    // Indexes outside the list are answered, not fatal: one past the end gives null, and -1 gives
    // an empty name.
    EXPECT_EQ(games->getGame(games->getSize()), nullptr);
    EXPECT_EQ(games->getName(-1), "");
}

// Fewer than three entries give an empty list. An entry with fewer than three fields keeps its
// place but is blank, so later indexes do not shift. In the last case "A,,P1" still has three
// fields and keeps its empty link, while "B,L2," loses its empty last field, has two left and
// becomes blank.
INSTANTIATE_TEST_SUITE_P(
    Bridges, MoreGamesTest,
    ::testing::Values(
        MoreGamesCase{"empty text", "", {}},
        MoreGamesCase{"two entries are too few for the strip", "A,L1,P1;B,L2,P2", {}},
        MoreGamesCase{"three entries", "A,L1,P1;B,L2,P2;C,L3,P3",
                      {{"A", "L1", "P1"}, {"B", "L2", "P2"}, {"C", "L3", "P3"}}},
        MoreGamesCase{"a trailing separator adds no entry", "A,L1,P1;B,L2,P2;C,L3,P3;",
                      {{"A", "L1", "P1"}, {"B", "L2", "P2"}, {"C", "L3", "P3"}}},
        MoreGamesCase{"a short entry stays, empty", "A,L1,P1;X;C,L3,P3",
                      {{"A", "L1", "P1"}, {"", "", ""}, {"C", "L3", "P3"}}},
        MoreGamesCase{"fields after the third are ignored", "A,L1,P1,extra;B,L2,P2;C,L3,P3",
                      {{"A", "L1", "P1"}, {"B", "L2", "P2"}, {"C", "L3", "P3"}}},
        MoreGamesCase{"an empty inner field stays; an empty last field is dropped, leaving too few",
                      "A,,P1;B,L2,;C,L3,P3", {{"A", "", "P1"}, {"", "", ""}, {"C", "L3", "P3"}}}));

} // namespace
