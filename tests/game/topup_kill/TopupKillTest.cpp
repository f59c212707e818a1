#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "TestEnv.h"
#include "TestHttpServer.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"

namespace {

using testenv::TestHttpServer;

/// The payment server: every card is accepted, every polled transaction credited with 10 coins, every report
/// confirmed. It remembers each transaction id it was told of.
class CreditingServer {
public:
    // The server's threads are joined before the sets they write go.
    ~CreditingServer() { server_.stop(); }
    bool start()
    {
        return server_.start([this](const TestHttpServer::Request& request) {
            TestHttpServer::Reply reply;
            const std::string route = request.path.substr(request.path.rfind('/') + 1);
            std::lock_guard<std::mutex> lock(mutex_);
            if (route == "paycard") {
                cards_.insert(TestHttpServer::queryValue(request.query, "trandId"));
                reply.body = R"({"status":1})";
            } else if (route == "checksession") {
                const std::string id = TestHttpServer::queryValue(request.query, "tranid");
                credited_.insert(id);
                reply.body = R"({"status":1,"amount":10,"sessionid":")" + id + "\"}";
            } else if (route == "getexchagne") {
                const std::string id = TestHttpServer::queryValue(request.query, "tranid");
                reply.body = R"({"status":1,"amount":10,"tranid":")" + id + "\"}";
            } else {
                reply.status = 404;
            }
            return reply;
        });
    }
    std::string baseUrl() const { return server_.baseUrl(); }
    std::set<std::string> cards() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return cards_;
    }
    std::set<std::string> credited() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return credited_;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::string> cards_;
    std::set<std::string> credited_;
    TestHttpServer server_; // last: stopped first
};

/// Starts a child with fd 3 as its heartbeat pipe and its output in `log` (overwritten); returns its pid and the
/// read end.
pid_t spawn(const std::string& dir, const std::string& base, long long clock, const char* mode, const std::string& log,
            int* beats)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string assets = testenv::binaryDir() + "assets/";
    const std::string clockText = std::to_string(clock);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 3);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execl(TOPUP_KILL_CHILD, TOPUP_KILL_CHILD, dir.c_str(), assets.c_str(), base.c_str(), clockText.c_str(), mode,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    *beats = fds[0];
    return pid;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitIds(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    std::string id;
    while (std::getline(s, id, ';')) {
        if (!id.empty()) out.push_back(id);
    }
    return out;
}

TEST(TopupKillLoop, NoPaidTopupIsLostAndNoneToldTwice)
{
    CreditingServer server;
    ASSERT_TRUE(server.start());
    const std::string dir = testenv::makeTempDir("topup-kill");
    // Apart from the store, so nothing of the children's output can be mistaken for a store file.
    const std::string log = testenv::makeTempDir("topup-kill-log") + "child.log";
    std::mt19937 random(20261230); // fixed seed: the same kill times on every run
    std::uniform_int_distribution<int> beatsBeforeKill(1, 60);
    long long clock = 1'800'000'000'000LL;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        int beats = -1;
        const pid_t pid = spawn(dir, server.baseUrl(), clock, "run", log, &beats);
        ASSERT_GT(pid, 0);
        // Kill after a random number of loop turns, so kills land inside requests, answers and commits.
        const int wanted = beatsBeforeKill(random);
        char beat;
        int seen = 0;
        while (seen < wanted && read(beats, &beat, 1) == 1) ++seen;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(beats);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status) << "; its output:\n"
                                         << readFile(log);
        clock += 100'000'000LL; // each life's ids are its own
    }
    int beats = -1;
    const pid_t pid = spawn(dir, server.baseUrl(), clock, "drain", log, &beats);
    char beat;
    while (read(beats, &beat, 1) == 1) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(beats);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last life settles everything; its output:\n"
                                                                        << readFile(log);

    // Read the store the children left.
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault::purgeForTests();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::vector<std::string> credited = splitIds(store->getStringForKey("credited"));
    const std::set<std::string> unique(credited.begin(), credited.end());
    EXPECT_EQ(unique.size(), credited.size()) << "a top-up was credited twice";
    EXPECT_EQ(store->getIntegerForKey("coins"), 10 * static_cast<int>(credited.size()));
    for (const std::string& card : server.cards()) EXPECT_TRUE(unique.count(card)) << "card " << card << " was lost";
    for (const std::string& id : server.credited()) EXPECT_TRUE(unique.count(id)) << "credit " << id << " was lost";
    EXPECT_EQ(store->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(store->getStringForKey("listbuySucHTTP"), "");
    EXPECT_GT(server.cards().size(), 20u) << "the children had time to work";
    engine::UserDefault::purgeForTests();
}

} // namespace
