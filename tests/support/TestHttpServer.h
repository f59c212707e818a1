#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testenv {

/// A real HTTP/1.1 server on 127.0.0.1 for tests: listens on a free port, answers every request on a
/// thread of its own with what the handler returns, records each request, and stops (closing open
/// connections and joining its threads) in stop() or its destructor. One answer per connection.
class TestHttpServer {
public:
    struct Request {
        std::string method;
        std::string target; // path and query as sent
        std::string path;   // before '?'
        std::string query;  // after '?', "" when none
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int delayMs = 0;          // wait before sending anything
        bool closeWithoutAnswer = false;
        int truncateBodyTo = -1;  // announce the whole length but send only this many bytes, then close
    };
    using Handler = std::function<Reply(const Request&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// Starts listening; false when no socket could be bound.
    bool start(Handler handler);
    void stop();
    int port() const { return _port; }
    /// "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    std::vector<Request> requests() const;
    size_t requestCount() const;
    /// Connections being answered right now (for tests of concurrency).
    int activeConnections() const { return _active.load(); }
    int maxActiveConnections() const { return _maxActive.load(); }

    /// A port on 127.0.0.1 that nothing listens on (bound and closed again).
    static int unusedPort();
    /// Decodes %XX and '+' of a query value.
    static std::string urlDecode(const std::string& text);
    /// The value of `name` in a query string ("a=1&b=2"), decoded; "" when absent.
    static std::string queryValue(const std::string& query, const std::string& name);

private:
    void acceptLoop();
    void serve(int fd);

    Handler _handler;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptThread;
    mutable std::mutex _mutex;
    std::vector<std::thread> _threads;
    std::vector<int> _openFds;
    std::vector<Request> _requests;
    std::atomic<int> _active{0};
    std::atomic<int> _maxActive{0};
};

} // namespace testenv
