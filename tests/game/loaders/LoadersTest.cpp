/*
 * Runs the download helpers against a local HTTP server and feeds the JSON and XML readers good,
 * mistyped, broken and far too deeply nested text. A download's result comes back through the
 * scheduler's main-thread queue, so a test starts a load, pumps that queue until its callback has
 * run, and only then looks at what arrived. The readers are called directly on text and judged by
 * their return value and by what they log. Each LoaderTest gets a temporary writable folder, and
 * its server, HTTP client and queue are cleared away afterwards.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "ParserData/ParserJson.h"
#include "ParserData/ParserXml.h"
#include "TestEnv.h"
#include "TestHttpServer.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "ParserData/AnswerNesting.h"
#include "services/DataLoader.h"
#include "services/FBHelper.h"
#include "services/FBgetScoreDelegate.h"
#include "services/IAVN.h"
#include "services/ScoreModel.h"
#include "services/SoundLoader.h"
#include "utils/Base64.h"

using namespace engine;
using testenv::TestHttpServer;

namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->resetForTests();
        _writable = testenv::makeTempDir("loaders");
        FileUtils::getInstance()->setWritablePath(_writable);
    }
    // The callbacks in these tests capture locals by reference, so whatever is still queued is
    // dropped here and cannot run after the test has ended.
    void TearDown() override
    {
        _server.stop();
        HttpClient::destroyInstance();
        Director::getInstance()->getScheduler()->clearMainThreadQueue();
        FileUtils::getInstance()->setWritablePath("");
    }
    void serve(TestHttpServer::Reply reply)
    {
        ASSERT_TRUE(_server.start([reply](const TestHttpServer::Request&) { return reply; }));
    }
    static TestHttpServer::Reply reply(int status, const std::string& body)
    {
        TestHttpServer::Reply r;
        r.status = status;
        r.body = body;
        return r;
    }
    // Runs queued callbacks on the test's own thread until done() holds. After 10 s it gives up
    // without reporting anything, so callers must check the outcome themselves.
    static void pumpUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Director::getInstance()->getScheduler()->drainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    TestHttpServer _server;
    std::string _writable;
};

// What the callbacks of one load reported, in the order they ran.
struct Events {
    std::vector<std::string> order;
    std::string text;
    std::string header;
};

TEST_F(LoaderTest, DataLoaderDeliversOnlyA200WithABody)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::vector<std::string> order;
        std::string text;
    };
    // The explicit length in the last case keeps the zero byte in the body. All 5 bytes are sent,
    // but the callback takes a C string, so the text ends at "ab".
    const Case cases[] = {
        {"200 with a body", 200, "hello", {"start", "text"}, "hello"},
        {"200 empty is a failure", 200, "", {"start", "fail"}, ""},
        {"500 with a body is a failure", 500, "error page", {"start", "fail"}, ""},
        {"404 with a body is a failure", 404, "not here", {"start", "fail"}, ""},
        {"a zero byte cuts the text", 200, std::string("ab\0cd", 5), {"start", "text"}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        ASSERT_TRUE(server.start([&c](const TestHttpServer::Request&) { return reply(c.status, c.body); }));
        Events events;
        DataLoader::loadData(
            server.baseUrl() + "/t", [&]() { events.order.push_back("start"); },
            [&]() { events.order.push_back("fail"); },
            [&](const char* text) {
                events.order.push_back("text");
                events.text = text;
            });
        // Nothing has been pumped yet, so "start" can only have run inside loadData itself, and
        // the result cannot have come before it.
        EXPECT_EQ(events.order, std::vector<std::string>{"start"}) << "start runs in the call";
        pumpUntil([&]() { return events.order.size() == 2; });
        EXPECT_EQ(events.order, c.order);
        EXPECT_EQ(events.text, c.text);
    }
}

TEST_F(LoaderTest, DataLoaderFailsOnARefusedConnectionAndWithEmptyCallbacks)
{
    Events events;
    // Nothing listens on this port, so the connection is refused. The start and text callbacks are
    // null, and the failure must still be reported.
    DataLoader::loadData("http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort()) + "/", nullptr,
                         [&]() { events.order.push_back("fail"); }, nullptr);
    pumpUntil([&]() { return !events.order.empty(); });
    EXPECT_EQ(events.order, std::vector<std::string>{"fail"});

    serve(reply(200, "x"));
    DataLoader::loadData(_server.baseUrl() + "/quiet", nullptr, nullptr, nullptr);
    // With no callback to wait for, the end is seen from outside: the server got the request and
    // the client has no active job.
    pumpUntil([&]() { return _server.requestCount() == 1 && HttpClient::getInstance()->activeCount() == 0; });
    // One more drain, because the finished job may have queued its last step after the final pass
    // of pumpUntil.
    Director::getInstance()->getScheduler()->drainMainThreadQueue();
    EXPECT_EQ(_server.requestCount(), 1u) << "a job without callbacks still sends (and frees itself: ASan)";
}

TEST_F(LoaderTest, ModeOneHandsHeaderTextFirst)
{
    TestHttpServer::Reply r = reply(200, "body");
    r.headers = {{"X-Test", "yes"}};
    serve(r);
    Events events;
    DataLoader::loadDataWithH(_server.baseUrl() + "/h", nullptr, [&]() { events.order.push_back("fail"); },
                              [&](const char* header, const char* text) {
                                  events.order.push_back("both");
                                  events.header = header;
                                  events.text = text;
                              });
    pumpUntil([&]() { return !events.order.empty(); });
    ASSERT_EQ(events.order, std::vector<std::string>{"both"});
    // rfind with position 0 can match only at the start, so this means the header text begins with
    // the status line.
    EXPECT_EQ(events.header.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(events.header.find("X-Test: yes\r\n"), std::string::npos);
    EXPECT_EQ(events.text, "body");
}

std::string readFile(const std::string& path)
{
    // Binary mode, so the bytes compare exactly. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(LoaderTest, SoundLoaderSavesAndReplacesTheCacheFile)
{
    std::string body = "first";
    // The handler holds body by reference, so assigning to it between two loads changes what the
    // server sends next.
    ASSERT_TRUE(_server.start([&body](const TestHttpServer::Request&) { return reply(200, body); }));
    std::string path;
    SoundLoader::loadSound(_server.baseUrl() + "/s.mp3", 3, nullptr, nullptr, [&](const std::string& p) { path = p; });
    pumpUntil([&]() { return !path.empty(); });
    EXPECT_EQ(path, _writable + "//  Frame/3.mp3");
    EXPECT_EQ(readFile(path), "first");

    body = "second, longer";
    // pumpUntil waits for a path that is not empty; with the old value still there it would return
    // before the second load had finished.
    path.clear();
    SoundLoader::loadSound(_server.baseUrl() + "/s.mp3", 3, nullptr, nullptr, [&](const std::string& p) { path = p; });
    pumpUntil([&]() { return !path.empty(); });
    // The number 3 gives the same file name again, and its content is replaced: appending would
    // have left "firstsecond, longer".
    EXPECT_EQ(readFile(path), "second, longer");
}

TEST_F(LoaderTest, SoundLoaderReportsAFailedWriteAndLeavesNoFile)
{
    serve(reply(200, "sound bytes"));
    // The cache folder exists but cannot take the file: a directory stands where the file would go.
    const std::string folder = SoundLoader::getFolderPath();
    // Opening a directory for writing fails, so the sound arrives but cannot be saved.
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder + "/7.mp3"));
    std::vector<std::string> order;
    SoundLoader::loadSound(_server.baseUrl() + "/s.mp3", 7, nullptr, [&]() { order.push_back("fail"); },
                           [&](const std::string&) { order.push_back("done"); });
    pumpUntil([&]() { return !order.empty(); });
    EXPECT_EQ(order, std::vector<std::string>{"fail"});

    // A write cut short (file size limit, as a full disk would): failure, and no partial file is left.
    signal(SIGXFSZ, SIG_IGN);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails instead, and that is the error the loader has to notice.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The body has 11 bytes, so the write breaks off after 4. Only the soft limit is lowered,
    // which lets the process raise it again.
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    order.clear();
    SoundLoader::loadSound(_server.baseUrl() + "/s.mp3", 8, nullptr, [&]() { order.push_back("fail"); },
                           [&](const std::string&) { order.push_back("done"); });
    pumpUntil([&]() { return !order.empty(); });
    // The limit holds for the whole process, so it is put back before anything else, such as a
    // later test, writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(order, std::vector<std::string>{"fail"});
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(folder + "/8.mp3"));
}

TEST(ParserJsonTest, Readers)
{
    rapidjson::Document d;
    d.Parse(R"({"s":"text","n":null,"i":5,"o":{}})");
    EXPECT_EQ(ParserJson::getString(d["s"]), "text");
    // A null, a number and a missing member all read as an empty string.
    EXPECT_EQ(ParserJson::getString(d, "n"), "");
    EXPECT_EQ(ParserJson::getString(d, "i"), "");
    EXPECT_EQ(ParserJson::getString(d, "missing"), "");

    struct Case {
        const char* text;
        int status;
        bool logged;
    };
    // Two ways to get -1: text that does not parse is logged, while valid JSON without an integer
    // status is not. 1.5 and the string "1" do not count as integers.
    const Case statuses[] = {
        {R"({"status":1})", 1, false},   {R"({"status":0,"message":"x"})", 0, false},
        {"not json", -1, true},          {R"({"status":"1"})", -1, false},
        {R"({"nostatus":1})", -1, false}, {"[1,2]", -1, false},
        {R"({"status":1.5})", -1, false}, {"", -1, true},
    };
    for (const Case& c : statuses) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so a line logged by an earlier one is not counted again.
        LogCapture log;
        EXPECT_EQ(ParserJson::getStatusSendCard(c.text), c.status);
        EXPECT_EQ(log.contains("Parse Err"), c.logged);
    }
}

TEST(ParserJsonTest, ScoreList)
{
    auto list = ParserJson::getListScore(
        R"([{"score":12,"user":{"name":"Lan","id":"100"}},{"score":"x","user":{"name":7}},{}])");
    // Even the empty object makes an entry; its fields keep their defaults.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0)->score, 12);
    EXPECT_EQ(list.at(0)->name, "Lan");
    EXPECT_EQ(list.at(0)->id, "100");
    EXPECT_EQ(list.at(1)->score, 0) << "a mistyped score reads as 0";
    EXPECT_EQ(list.at(1)->name, "");
    EXPECT_EQ(list.at(2)->id, "");

    LogCapture log;
    EXPECT_EQ(ParserJson::getListScore(R"({"score":1})").size(), 0u);
    // Checked before the broken text is read, because the same capture goes on collecting.
    EXPECT_FALSE(log.contains("Parse Err")) << "an object is not an error";
    EXPECT_EQ(ParserJson::getListScore("[{").size(), 0u);
    EXPECT_TRUE(log.contains("Parse Err"));
}

/// One reader of outside JSON: the text of a valid answer with "%PAD%" where a nested value goes, the levels
/// around that spot, and what the reader gives for the answer and for text it refuses.
struct JsonReader {
    const char* name;
    const char* answer;
    // Arrays and objects open at the marker. In the score list the marker sits inside an object
    // inside an array, so 2.
    int levelsAround;
    int read; // of the answer
    // What the reader returns for text it cannot use: -1, -2 or an empty list's size of 0,
    // depending on the reader.
    int refused;
    std::function<int(const std::string&)> readText;
};

/// Keeps the leaderboard of the last answer; lives for the process, as FBHelper keeps the pointer.
struct LeaderboardKeeper : FBgetScoreDelegate {
    void onGetLeaderboard(engine::Vector<ScoreModel*> scores) override { size = static_cast<int>(scores.size()); }
    // -1 means that no answer has been delivered, which differs from an empty leaderboard.
    int size = -1;
};

int scoresFromFacebook(const std::string& json)
{
    // Static because the helper holds on to the pointer after this function returns.
    static LeaderboardKeeper keeper;
    FBHelper::getInstance()->getScores(&keeper); // no JVM here: the call is skipped, the delegate kept
    // Reset for every call. If the callback did not come, the result would be -1, which matches
    // neither the 1 of a good answer nor the 0 of a refused one.
    keeper.size = -1;
    FBHelper::getInstance()->onGetScores(1, json);
    return keeper.size;
}

const JsonReader kJsonReaders[] = {
    {"card status", R"({"status":1,"pad":%PAD%})", 1, 1, -1,
     [](const std::string& t) { return ParserJson::getStatusSendCard(t.c_str()); }},
    {"score list", R"([{"score":5,"user":{"name":"a","id":"b"},"pad":%PAD%}])", 2, 1, 0,
     [](const std::string& t) { return static_cast<int>(ParserJson::getListScore(t.c_str()).size()); }},
    {"top-up card status", R"({"status":2,"pad":%PAD%})", 1, 2, -1,
     [](const std::string& t) { return IAVN::getInstance()->getStatusSendCard(t.c_str()); }},
    {"top-up syntaxes", R"({"list":[{"syntax":"NAP","headnumber":1,"pad":%PAD%}]})", 3, 1, 0,
     [](const std::string& t) { return static_cast<int>(IAVN::getInstance()->getListSyntax(t.c_str()).size()); }},
    {"top-up purchase", R"({"status":3,"sessionid":"s","pad":%PAD%})", 1, 3, -2,
     [](const std::string& t) { return IAVN::getInstance()->getStatusBuy(t.c_str()).status; }},
    {"top-up registration", R"({"status":4,"phonenumber":"0900","pad":%PAD%})", 1, 4, -2,
     [](const std::string& t) { return IAVN::getInstance()->getStatusReg(t.c_str()).status; }},
    {"social scores", R"({"data":[{"score":7,"user":{"name":"n","id":"i"}}],"pad":%PAD%})", 1, 1, 0,
     scoresFromFacebook},
};

/// Arrays nested `levels` deep.
std::string nestedArrays(int levels)
{
    // Two levels give "[[]]".
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

std::string withPad(const char* answer, const std::string& pad)
{
    std::string text = answer;
    const size_t at = text.find("%PAD%");
    // 5 is the length of the marker. The answer must contain it: otherwise find returns npos and
    // replace throws.
    return text.replace(at, 5, pad);
}

class JsonDepthTest : public ::testing::TestWithParam<JsonReader> {};

// rapidjson recurses once per level: deep text must be refused before it parses, as unreadable text is.
TEST_P(JsonDepthTest, AnswersDeeperThanTheLimitReadAsUnreadable)
{
    const JsonReader& reader = GetParam();
    // Brackets inside strings, escaped quotes among them, are text: they neither deepen nor close anything.
    const std::string openers = R"("[[[[{{{{\"[[[[{{{{\\")";
    // Both strings end in an escaped backslash, so the quote after it does close the string. A
    // scan that took it for an escaped quote would stay inside the string and miss the real
    // brackets that follow.
    const std::string closers = R"("]]]]}}}}\"]]]]}}}}\\")";
    struct Case {
        const char* what;
        std::string text;
        bool readable;
    };
    // With a limit of 64, the card status leaves room for 63 levels and the top-up syntaxes for
    // 61.
    const int room = MAX_ANSWER_DEPTH - reader.levelsAround; // levels the pad may take
    // Each text sits exactly on the limit or one past it. The outer bracket around the strings
    // takes a level itself, so room - 1 more still fit and room do not. If the closing brackets in
    // the strings were counted, the 65 levels would look shallower and get through. In the object
    // case room arrays and one object make room + 1.
    const Case cases[] = {
        {"64 levels", withPad(reader.answer, nestedArrays(room)), true},
        {"65 levels", withPad(reader.answer, nestedArrays(room + 1)), false},
        {"64 levels under strings full of brackets",
         withPad(reader.answer, "[" + openers + "," + std::string(1000, ' ') + nestedArrays(room - 1) + "]"), true},
        {"65 levels after strings full of closing brackets",
         withPad(reader.answer, "[" + closers + "," + nestedArrays(room) + "]"), false},
        {"an object as deep as arrays", withPad(reader.answer, std::string(static_cast<size_t>(room), '[') + "{}" +
                                                                   std::string(static_cast<size_t>(room), ']')),
         false},
        {"1 MiB of [", std::string(1u << 20, '['), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(reader.readText(c.text), c.readable ? reader.read : reader.refused);
        // The return value is the same for any unreadable text; the log line shows that depth was
        // the reason.
        EXPECT_EQ(log.contains("nested deeper than 64 levels"), !c.readable);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, JsonDepthTest, ::testing::ValuesIn(kJsonReaders),
                         [](const ::testing::TestParamInfo<JsonReader>& reader) {
                             // Test names may not hold spaces or hyphens, so only letters and
                             // digits are kept: "top-up card status" becomes "topupcardstatus".
                             std::string name;
                             for (const char* p = reader.param.name; *p; ++p) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

TEST_F(LoaderTest, ADeepAnswerOverHttpReachesTheTopUpReaderAndIsRefused)
{
    // As long as the largest body the loader takes, so size alone does not stop it on the way to
    // the reader.
    const std::string deep(DataLoader::MAX_BODY_BYTES, '[');
    serve(reply(200, deep));
    std::string text;
    DataLoader::loadData(_server.baseUrl() + "/paymentgame/naptien/paycard", nullptr, nullptr,
                         [&](const char* body) { text = body; });
    pumpUntil([&]() { return !text.empty(); });
    // Had the loader cut or refused the body, the check below would not show what the reader does
    // with the full text.
    ASSERT_EQ(text.size(), deep.size()) << "the whole answer reached the reader";
    LogCapture log;
    // The brackets never close, so this text is invalid as well as deep, and it reads as -1.
    EXPECT_EQ(IAVN::getInstance()->getStatusSendCard(text.c_str()), -1);
    EXPECT_TRUE(log.contains("Parse Err"));
}

TEST(ParserXmlTest, UserId)
{
    struct Case {
        const char* text;
        int id;
    };
    // The number comes from the text directly inside the first element, leading space allowed, so
    // the nested 9 is ignored. Text that is no number gives 0, while input without a complete
    // element gives -1.
    const Case cases[] = {
        {"<user>42</user>", 42},
        {"<a> -7<b>9</b></a>", -7},
        {"<id>x1</id>", 0},
        {"no element at all", -1},
        {"", -1},
        {"<open><unclosed>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParserXml::getUserId(c.text), c.id);
    }
    std::string deep;
    // 100000 elements opened and none closed, 300000 characters in all.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_EQ(ParserXml::getUserId(deep.c_str()), -1) << "refused before rapidxml recurses";
    // The JSON readers' limit: 64 nested elements are read, 65 are not.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<e>";
            close += "</e>";
        }
        return open + "12" + close;
    };
    // 64 levels are accepted, but the 12 belongs to the innermost element, so the outer one reads
    // as 0 and not as the -1 of a refusal.
    EXPECT_EQ(ParserXml::getUserId(nested(MAX_ANSWER_DEPTH).c_str()), 0) << "the first element holds no direct text";
    // The id element is a level too: 1 + 63 = 64 is read and gives 5, while 1 + 64 = 65 on the
    // next line is refused.
    EXPECT_EQ(ParserXml::getUserId(("<id>5" + nested(MAX_ANSWER_DEPTH - 1) + "</id>").c_str()), 5);
    EXPECT_EQ(ParserXml::getUserId(("<id>5" + nested(MAX_ANSWER_DEPTH) + "</id>").c_str()), -1);
    EXPECT_EQ(ParserXml::getUserId(nullptr), -1);
}

TEST(ParserXmlTest, VideoDescription)
{
    const std::string raw = "<p>Hi</p><br />";
    // The description arrives in base64. It is decoded first, then the paragraph and line break
    // tags are taken out and the text between them stays.
    EXPECT_EQ(ParserXml::parDesVideo(base64_encode(reinterpret_cast<const unsigned char*>(raw.data()),
                                                   static_cast<unsigned>(raw.size()))),
              "Hi");
    // Each tag occurs twice here, so removing just the first of a kind would leave markup behind.
    // The pieces are joined without a separator.
    const std::string two = "<p>a</p><p>b</p>c<br /><br />";
    EXPECT_EQ(ParserXml::parDesVideo(base64_encode(reinterpret_cast<const unsigned char*>(two.data()),
                                                   static_cast<unsigned>(two.size()))),
              "abc");
    EXPECT_EQ(ParserXml::parDesVideo(""), "");
}

} // namespace
