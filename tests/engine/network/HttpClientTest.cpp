/*
 * Drives the HTTP client against local servers and checks what its completion callback reports.
 * Requests go out through sendImmediate, their completions are queued for the main thread, and the
 * tests must pump that queue before a callback can run. Each callback copies the response into an
 * Outcome, which the test then compares. The shutdown test deliberately leaves the queue
 * undrained, and the HTTPS test runs its server in a child process.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "TestEnv.h"
#include "TestHttpServer.h"
#include "engine/base/LogCapture.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

using namespace engine;
using testenv::TestHttpServer;

namespace {

// The code starts at -1 so that a callback that never ran differs from a transfer that failed
// before any status arrived, which reports 0.
struct Outcome {
    bool done = false;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string header;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override
    {
        // The client goes first, so that completions it posted up to its end are still in the
        // queue when the next line empties it. They then cannot run in a later test.
        HttpClient::destroyInstance();
        Director::getInstance()->getScheduler()->clearMainThreadQueue();
        Director::getInstance()->resetForTests();
    }

    /// Drains the main-thread queue until `done` or a generous bound on the wall clock.
    static void pumpUntil(const std::function<bool()>& done, int boundMs = 10000)
    {
        // Reaching the bound is not reported here, so callers check `done` themselves afterwards.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Callbacks run inside this call, on the pumping thread; the short sleep below leaves
            // time for the transfers without spinning.
            Director::getInstance()->getScheduler()->drainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The caller owns one reference to the returned request and releases it after sending. The
    // callback writes through the raw `out` pointer, so the Outcome has to outlive the completion.
    static HttpRequest* makeRequest(const std::string& url, Outcome* out)
    {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setResponseCallback([out](HttpClient*, HttpResponse* response) {
            out->done = true;
            out->succeed = response->isSucceed();
            out->code = response->getResponseCode();
            // The bytes are copied because the Outcome is read after the callback has returned.
            out->body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            out->header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
            out->thread = std::this_thread::get_id();
        });
        return request;
    }

    // Sends one request and blocks until its completion has run. A `readTimeout` or `cap` of 0
    // means the setter is not called and the request keeps its own default.
    static Outcome fetch(const std::string& url, float readTimeout = 0.f, size_t cap = 0)
    {
        Outcome out;
        HttpRequest* request = makeRequest(url, &out);
        request->setConnectTimeout(5.f);
        if (readTimeout > 0.f) request->setReadTimeout(readTimeout);
        if (cap > 0) request->setMaxBodyBytes(cap);
        HttpClient::getInstance()->sendImmediate(request);
        request->release(); // the client keeps its own hold until the completion ran
        pumpUntil([&out]() { return out.done; });
        return out;
    }
};

// One server reply, the limits put on the request, and the outcome expected. For a failing row an
// empty `body` means that the received body is not compared.
struct AnswerCase {
    const char* name;
    TestHttpServer::Reply reply;
    float readTimeout;
    size_t cap;
    bool succeed;
    long code;
    const char* body;
};

TEST_F(HttpClientTest, AnswersFromALocalServer)
{
    TestHttpServer::Reply redirect;
    redirect.status = 302;
    redirect.headers = {{"Location", "/elsewhere"}};
    TestHttpServer::Reply slow;
    // The reply comes after 2 s while its row allows 0.3 s of reading, so the time-out strikes
    // long before any status line.
    slow.delayMs = 2000;
    slow.body = "late";
    TestHttpServer::Reply big;
    big.body = std::string(5000, 'x');
    TestHttpServer::Reply bigHeaders;
    bigHeaders.body = "ok";
    bigHeaders.headers = {{"X-Padding", std::string(3000, 'h')}};
    TestHttpServer::Reply cut;
    cut.body = std::string(1000, 'y');
    // Only 10 of the 1000 body bytes are sent. The row expects a failure that still carries status
    // 200 and those ten bytes.
    cut.truncateBodyTo = 10;

    // `succeed` tells whether the transfer finished, not whether the status was a good one: 404
    // and 500 succeed, while a 200 whose body breaks off or passes the cap does not. The code is 0
    // when no status was received.
    const AnswerCase cases[] = {
        {"200 with a body", {200, "hello", {}, 0, false, -1}, 0.f, 0, true, 200, "hello"},
        {"200 empty", {200, "", {}, 0, false, -1}, 0.f, 0, true, 200, ""},
        {"404 is a finished transfer", {404, "missing", {}, 0, false, -1}, 0.f, 0, true, 404, "missing"},
        {"500 is a finished transfer", {500, "oops", {}, 0, false, -1}, 0.f, 0, true, 500, "oops"},
        {"a redirect is not followed", redirect, 0.f, 0, true, 302, ""},
        {"past the read time-out", slow, 0.3f, 0, false, 0, ""},
        {"a body over the cap", big, 0.f, 1000, false, 200, ""},
        {"headers over the cap", bigHeaders, 0.f, 1000, false, 200, ""},
        {"a body cut short", cut, 0.f, 0, false, 200, "yyyyyyyyyy"},
        {"a connection closed without an answer", {200, "", {}, 0, true, -1}, 0.f, 0, false, 0, ""},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each row keeps its request count at one row's traffic. A followed
        // redirect or a silent retry would make it 2.
        TestHttpServer server;
        ASSERT_TRUE(server.start([&c](const TestHttpServer::Request&) { return c.reply; }));
        Outcome out = fetch(server.baseUrl() + "/path?a=1", c.readTimeout, c.cap);
        ASSERT_TRUE(out.done);
        EXPECT_EQ(out.succeed, c.succeed);
        EXPECT_EQ(out.code, c.code);
        if (c.succeed || std::string(c.body).size() > 0) {
            EXPECT_EQ(out.body, c.body);
        }
        EXPECT_EQ(out.thread, std::this_thread::get_id()) << "completions run on the main thread";
        EXPECT_EQ(server.requestCount(), 1u);
        if (c.succeed) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(out.header.rfind("HTTP/1.1 " + std::to_string(c.code), 0), 0u) << "status line first";
            EXPECT_NE(out.header.find("\r\n"), std::string::npos) << "raw lines keep their CRLF";
        }
    }
}

TEST_F(HttpClientTest, SendsPathAndQueryAsGiven)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; }));
    // The escapes must reach the server untouched. Were %26 decoded before sending, the query
    // would split at the bare ampersand and trandId would read "1" instead of "1&2".
    Outcome out = fetch(server.baseUrl() + "/paymentgame/x?trandId=1%262&name=a%20b");
    ASSERT_TRUE(out.done);
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/paymentgame/x");
    EXPECT_EQ(TestHttpServer::queryValue(request.query, "trandId"), "1&2");
    EXPECT_EQ(TestHttpServer::queryValue(request.query, "name"), "a b");
}

TEST_F(HttpClientTest, RefusedConnectionFails)
{
    // Nothing listens on this port, so the connection fails before any HTTP is exchanged and the
    // code stays 0.
    Outcome out = fetch("http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort()) + "/");
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(out.code, 0);
}

TEST_F(HttpClientTest, OtherSchemesAreRefusedWithALog)
{
    // "httpx" begins with "http", so a check of the first four letters alone would let it through.
    const char* urls[] = {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "httpx://a"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        LogCapture log;
        Outcome out = fetch(url);
        ASSERT_TRUE(out.done) << "the failure still reaches the caller";
        EXPECT_FALSE(out.succeed);
        EXPECT_TRUE(out.body.empty());
        EXPECT_TRUE(log.contains("scheme")) << "refusal logged";
    }
}

TEST_F(HttpClientTest, RequestsAreSentAtOnceNotQueued)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        // The delay holds each connection open long enough for all four to overlap. Sent one after
        // another, they would never be active together and the maximum would stay at 1.
        reply.delayMs = 400;
        return reply;
    }));
    Outcome outs[4];
    for (Outcome& out : outs) {
        HttpRequest* request = makeRequest(server.baseUrl() + "/slow", &out);
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    // The predicate holds only once all four callbacks have run, in whatever order they finish.
    pumpUntil([&outs]() {
        for (Outcome& o : outs) {
            if (!o.done) return false;
        }
        return true;
    });
    for (Outcome& out : outs) EXPECT_TRUE(out.succeed);
    EXPECT_EQ(server.maxActiveConnections(), 4) << "no request waits behind another";
}

TEST_F(HttpClientTest, SendFromAWorkerThreadCompletesOnTheMainThread)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start([](const TestHttpServer::Request&) { TestHttpServer::Reply reply;
        reply.body = "w";
        return reply;
    }));
    Outcome out;
    std::thread worker([&]() {
        HttpRequest* request = makeRequest(server.baseUrl() + "/w", &out);
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    });
    // After the join the sending thread is gone and has dropped its reference, so the completion
    // cannot depend on either. It still has to arrive on the thread that pumps.
    worker.join();
    pumpUntil([&out]() { return out.done; });
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.body, "w");
    EXPECT_EQ(out.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, ShutdownCancelsRequestsInFlightAndRunsNoCallback)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        // Twice the 10 s allowed for the shutdown below, so waiting for these transfers would fail
        // the time check.
        reply.delayMs = 20000;
        return reply;
    }));
    int callbacks = 0;
    for (int i = 0; i < 3; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(server.baseUrl() + "/hang");
        request->setResponseCallback([&callbacks](HttpClient*, HttpResponse*) { ++callbacks; });
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    // A finished request whose completion is queued but not yet run is dropped too.
    TestHttpServer quick;
    ASSERT_TRUE(quick.start([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; }));
    auto* request = new HttpRequest();
    request->setUrl(quick.baseUrl() + "/done");
    request->setResponseCallback([&callbacks](HttpClient*, HttpResponse*) { ++callbacks; });
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the three hanging requests have reached the server and the quick one's
    // completion is queued. It only sleeps and must not pump, because draining would run the very
    // callback that has to be dropped.
    while ((server.requestCount() < 3 || Director::getInstance()->getScheduler()->pendingMainThreadCount() < 1) &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.requestCount(), 3u);

    const auto before = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10))
        << "transfers are cancelled, not waited for";
    // A new client made before the old one's queue drains does not take over its completions.
    HttpClient::getInstance();
    // Draining now gives the leftover completion its chance to run; the counter must stay at 0
    // even though a new client exists.
    Director::getInstance()->getScheduler()->drainMainThreadQueue();
    EXPECT_EQ(callbacks, 0);
}

bool waitForListener(int port)
{
    // 200 tries with 25 ms between them give the server about 5 s to come up.
    for (int i = 0; i < 200; ++i) {
        // Each try takes a new socket, since POSIX leaves the state of a socket unspecified after
        // a failed connect.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        ::close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

/// An https server with a self-signed certificate (openssl s_server): verification refuses it, and the
/// same server is reached once its certificate is trusted, so the refusal was the verification.
TEST_F(HttpClientTest, SelfSignedHttpsIsRefusedByVerification)
{
    const std::string dir = testenv::makeTempDir("https");
    const std::string cert = dir + "cert.pem", key = dir + "key.pem";
    // The URL names the host by IP address, so the certificate carries that address as a subject
    // alternative name. Without it the host check could still refuse the server after the
    // certificate is trusted.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -days 1 -keyout " +
                             key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl is not installed";
    const int port = TestHttpServer::unusedPort();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        int devnull = ::open("/dev/null", O_RDWR);
        // Standard input, output and error all go to /dev/null, which keeps the server's output
        // out of the test log.
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key",
               key.c_str(), "-www", "-quiet", static_cast<char*>(nullptr));
        // Reached only if execlp fails. _exit skips the exit handlers and stdio flushing that the
        // child inherited from the test process.
        _exit(127);
    }
    // The server must be up before the first fetch: a refused connection also gives a failure with
    // code 0 and would look like a failed verification.
    ASSERT_TRUE(waitForListener(port));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";

    Outcome refused = fetch(url);
    HttpClient::getInstance()->setCaFile(cert);
    Outcome trusted = fetch(url);
    // The child is stopped and reaped before the outcomes are checked, because a failing ASSERT
    // returns from the test at once.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);

    ASSERT_TRUE(refused.done);
    EXPECT_FALSE(refused.succeed);
    EXPECT_EQ(refused.code, 0);
    ASSERT_TRUE(trusted.done);
    EXPECT_TRUE(trusted.succeed);
    EXPECT_EQ(trusted.code, 200);
}

} // namespace
