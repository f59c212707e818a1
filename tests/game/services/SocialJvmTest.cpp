/*
 * Drives the FBHelper singleton through the JVM and checks both directions: the Java calls that
 * requests make, and the delegate callbacks and saved values that answers produce. A test scripts
 * the Java side with scriptSet, issues requests and calls settle() to let the answers run, then
 * compares what its Recorder kept. Some tests skip the request and call the Java answer methods
 * directly. The helper and the user defaults are shared state, so the fixture resets the helper
 * around a test and the invite tests write the saved list themselves.
 */
#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "services/FBDelegate.h"
#include "services/FBHelper.h"
#include "services/FBInviteFriendDelegate.h"
#include "services/FBLikeDelegate.h"
#include "services/FBSendScoreDelegate.h"
#include "services/FBgetScoreDelegate.h"
#include "services/ScoreModel.h"

using bridgetest::BridgeJvmTest;
using engine::JniCallStatus;
using engine::JniHelper;

namespace {

// The class name in JNI form, with slashes; used where a test calls the answer methods itself
// rather than through a request.
constexpr const char* kFb = "com/games/helper/fb/FBHelper";

// One object plays all five delegate roles, so the same &r_ fits every request. Callbacks append,
// so a test can check their number and order as well as their content. An empty answer leaves one
// empty entry, which differs from no callback at all.
struct Recorder : FBDelegate, FBInviteFriendDelegate, FBgetScoreDelegate, FBSendScoreDelegate, FBLikeDelegate {
    std::vector<std::string> logins;
    std::vector<std::vector<std::string>> invites;
    std::vector<std::vector<std::string>> boards; // each entry "id/name/score"
    std::vector<int> scores;
    std::vector<bool> likes;
    void onLoginFb(int status, const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d) override
    {
        // Joins the status and the four texts into one comparable string: status 1 with an empty
        // fourth text ends in a bar, as in "1:desktop-user|Desktop User|desktop-token|".
        logins.push_back(std::to_string(status) + ":" + a + "|" + b + "|" + c + "|" + d);
    }
    void onInviteFriends(std::vector<std::string> ids) override { invites.push_back(ids); }
    void onGetLeaderboard(engine::Vector<ScoreModel*> list) override
    {
        std::vector<std::string> rows;
        // The fields are copied into text, so no ScoreModel pointer is kept after the callback
        // returns.
        for (ScoreModel* m : list) rows.push_back(m->id + "/" + m->name + "/" + std::to_string(m->score));
        boards.push_back(rows);
    }
    void onSendScore(int score) override { scores.push_back(score); }
    void onLike(bool liked) override { likes.push_back(liked); }
};

class SocialJvmTest : public BridgeJvmTest {
protected:
    void SetUp() override
    {
        BridgeJvmTest::SetUp();
        // The helper outlives a test, so a login still pending from an earlier one would otherwise
        // show up here.
        FBHelper::getInstance()->resetForTests();
    }
    void TearDown() override
    {
        // Runs while the base fixture is still up, the reverse of SetUp. r_ dies with the fixture,
        // so the singleton must not use it after this point.
        FBHelper::getInstance()->resetForTests();
        BridgeJvmTest::TearDown();
    }
    static FBHelper* fb() { return FBHelper::getInstance(); }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    Recorder r_;
};

TEST_F(SocialJvmTest, RequestsFindTheirJavaMethodsWithTheirDescriptors)
{
    engine::LogCapture log;
    // With "none" requests are recorded but no answer follows, so the login below stays pending.
    scriptSet("default.thread", "none");
    EXPECT_FALSE(fb()->isLogin());
    scriptSet("FBHelper.isLogin", "true");
    EXPECT_TRUE(fb()->isLogin());
    fb()->login(&r_);
    EXPECT_TRUE(fb()->isLoginPending());
    fb()->appInvite(&r_);
    fb()->gameInvite(&r_);
    // The accented text also checks that non-ASCII characters survive the trip into Java strings.
    fb()->gameChallenge("thách", "đấu", 3);
    fb()->getScores(&r_);
    fb()->submitScore(77, &r_);
    fb()->likeFB(true, "https://example.com/page", &r_);
    fb()->logViewContent("a", "b", "c");
    fb()->logPurchased(5, "pack", "VND");
    fb()->submitAchievement("first-blood");
    // A name or descriptor that does not resolve would be logged with this text, and its call
    // would be missing from the list below.
    EXPECT_EQ(log.count("Can't not find static method"), 0);
    // Twelve requests give eleven entries: submitAchievement makes no Java call.
    EXPECT_EQ(allCalls(),
              (std::vector<std::string>{"FBHelper.isLogin()", "FBHelper.isLogin()", "FBHelper.login()",
                                        "FBHelper.appInvite()", "FBHelper.gameInvite()",
                                        "FBHelper.gameChallenge(\"thách\", \"đấu\", 3)", "FBHelper.getScores()",
                                        "FBHelper.submitScore(77)",
                                        "FBHelper.likeFB(true, \"https://example.com/page\")",
                                        "FBHelper.logViewContent(\"a\", \"b\", \"c\")",
                                        "FBHelper.logPurchased(5, \"pack\", \"VND\")"}));
}

TEST_F(SocialJvmTest, NullDelegatesForLoginAndScoresMakeNoCall)
{
    fb()->login(nullptr);
    fb()->getScores(nullptr);
    // A refused login must not count as pending, since no answer would ever come to clear it.
    EXPECT_FALSE(fb()->isLoginPending());
    EXPECT_TRUE(allCalls().empty());
}

// Every answer comes back through its native (resolved by its JNI name in the game library) and acts at the next
// frame on the main thread.
TEST_F(SocialJvmTest, AnswersComeBackThroughEveryNative)
{
    engine::LogCapture log;
    scriptSet("default.thread", "java");
    // Makes the fourth login text a Java null; it reaches the delegate as an empty string, hence
    // the trailing bar expected below.
    scriptSet("FBHelper.login.s4", "<null>");
    fb()->login(&r_);
    fb()->appInvite(&r_);
    fb()->gameChallenge("x", "y", 1);
    fb()->getScores(&r_);
    fb()->submitScore(50, &r_);
    fb()->likeFB(false, "u", &r_);
    // Once the threads are joined the natives have run, so an empty logins list shows that the
    // answer is queued, not delivered on the Java thread.
    joinAnswerThreads();
    EXPECT_TRUE(r_.logins.empty());
    settle();
    EXPECT_FALSE(log.contains("UnsatisfiedLinkError"));
    // Six requests give seven callback lines; onGameinvite is among them although gameInvite is
    // not called here.
    for (const char* text : {"FaceBookCallback: _onLoginFb", "FaceBookCallback: onGameinvite",
                             "FaceBookCallback: onGameChallenge", "FaceBookCallback: onAppinvite",
                             "FaceBookCallback: onLikeFB", "FaceBookCallback: _onGetLeaderboard",
                             "FaceBookCallback: _onSubmitScore"})
        EXPECT_EQ(log.count(text), 1) << text;
    EXPECT_EQ(r_.logins, std::vector<std::string>{"1:desktop-user|Desktop User|desktop-token|"});
    EXPECT_FALSE(fb()->isLoginPending());
    EXPECT_EQ(r_.invites, (std::vector<std::vector<std::string>>{{"1001", "1002"}}));
    EXPECT_EQ(r_.boards, (std::vector<std::vector<std::string>>{{"1001/Desktop Friend/120"}}));
    EXPECT_EQ(r_.scores, std::vector<int>{50});
    EXPECT_EQ(r_.likes, std::vector<bool>{false});
    EXPECT_FALSE(log.contains("Desktop Friend")) << "friends' names are not logged";
    EXPECT_FALSE(log.contains("1001")) << "nor their ids";
    EXPECT_EQ(log.count("onGetScores: 1 entries"), 1);
}

TEST_F(SocialJvmTest, InviteRowsCompareWholeIds)
{
    struct Case {
        const char* what;
        const char* saved;
        const char* answer;
        std::string savedAfter;
        std::vector<std::string> handed;
    };
    // Answers separate ids with '|', the saved list with ','. In the first row 34 is only part of
    // the saved 345, so 34 and 678 are both new: they are appended in order, and the trailing bar
    // adds no empty id. In "2,3|4" the id "2,3" is dropped, as its comma would read back as two
    // ids.
    const Case cases[] = {
        {"34 is not 345", "12,345", "34|678|", "12,345,34,678", {"34", "678"}},
        {"already invited", "12,345", "345|12", "12,345", {}},
        {"only separators", "", "||", "", {}},
        {"first invites", "", "7|8", "7,8", {"7", "8"}},
        {"duplicates within one answer", "1", "678|678|1", "1,678", {"678"}},
        {"ids holding ',' refused", "1", "2,3|4", "1,4", {"4"}},
        {"null answer", "5", "<null>", "5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setStringForKey("listidfbinvited", c.saved);
        r_.invites.clear();
        scriptSet("FBHelper.gameInvite.ids", c.answer);
        fb()->gameInvite(&r_);
        settle();
        EXPECT_EQ(store()->getStringForKey("listidfbinvited", "?"), c.savedAfter);
        // The outer braces hold exactly one callback: the delegate is called once even when no id
        // is new, then with an empty list.
        EXPECT_EQ(r_.invites, std::vector<std::vector<std::string>>{c.handed});
    }
}

TEST_F(SocialJvmTest, AnswersWithoutADelegateAreDroppedButKeepTheirBookkeeping)
{
    scriptSet("default.thread", "none");
    store()->setStringForKey("listidfbinvited", "1");
    // Calls the answer method by name, as if Java had answered, with no request and so no delegate
    // before it. The arguments must agree with the descriptor text.
    auto call = [](const char* method, const char* signature, auto... args) {
        EXPECT_EQ(JniHelper::callStaticVoidMethod(kFb, method, signature, args...), JniCallStatus::Ok) << method;
    };
    call("onGameinvite", "(Ljava/lang/String;)V", "2|3");
    call("onSubmitScore", "(I)V", 50);
    call("onSubmitScore", "(I)V", 40);
    call("onGetScores", "(ILjava/lang/String;)V", 1, "{\"data\":[]}");
    call("onLike", "(Z)V", true);
    settle();
    // Without a delegate the ids 2 and 3 are not saved as invited, whereas the score below is
    // kept.
    EXPECT_EQ(store()->getStringForKey("listidfbinvited", ""), "1");
    // The saved score is a maximum: 50 followed by 40 leaves 50.
    EXPECT_EQ(store()->getIntegerForKey("maxscorep", -1), 50);

    fb()->submitScore(40, &r_);
    fb()->submitScore(60, &r_);
    // 40 is below the saved 50 and still goes to Java; the maximum does not filter requests.
    EXPECT_EQ(calls("FBHelper.submitScore").size(), 2u);
    call("onSubmitScore", "(I)V", 40);
    call("onSubmitScore", "(I)V", 60);
    settle();
    // The delegate hears both scores, while the saved one moves only for 60.
    EXPECT_EQ(r_.scores, (std::vector<int>{40, 60}));
    EXPECT_EQ(store()->getIntegerForKey("maxscorep", -1), 60);
}

TEST_F(SocialJvmTest, ScoresJsonWithWrongTypesAndNullStrings)
{
    struct Case {
        const char* what;
        const char* status;
        const char* json;
        std::vector<std::string> rows;
        const char* logged;
    };
    // JSON that parses logs "onGetScores 1" even when data is unusable; text that does not parse
    // logs 0. In the last row the array has five elements and gives five rows, even for the bare
    // 3. Values of the wrong type fall back to an empty string or 0, as do 2.5 and 99999999999,
    // which does not fit a 32-bit int.
    const Case cases[] = {
        {"one entry", "1", R"({"data":[{"score":7,"user":{"name":"A","id":"9"}}]})", {"9/A/7"}, "onGetScores 1"},
        {"data null", "1", R"({"data":null})", {}, "onGetScores 1"},
        {"data not an array", "1", R"({"data":{"score":1}})", {}, "onGetScores 1"},
        {"not JSON", "1", "scores: none", {}, "onGetScores 0"},
        {"null string", "1", "<null>", {}, "onGetScores 0"},
        {"status not 1", "0", R"({"data":[{"score":7}]})", {}, nullptr},
        {"wrong types",
         "1",
         R"({"data":[{"score":"7","user":{"name":5,"id":null}},{"score":2.5,"user":"x"},3,)"
         R"({"score":4,"user":{"name":"Tiếng Việt","id":"10"}},{"score":99999999999}]})",
         {"//0", "//0", "//0", "10/Tiếng Việt/4", "//0"},
         "onGetScores 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        r_.boards.clear();
        scriptSet("FBHelper.getScores.status", c.status);
        scriptSet("FBHelper.getScores.json", c.json);
        fb()->getScores(&r_);
        settle();
        // Bad answers also give exactly one callback, with an empty list, so the requester is not
        // left waiting.
        EXPECT_EQ(r_.boards, std::vector<std::vector<std::string>>{c.rows});
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1);
        }
        EXPECT_FALSE(log.contains("Tiếng Việt"));
    }
}

} // namespace
