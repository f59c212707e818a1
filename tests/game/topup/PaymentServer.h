#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TestHttpServer.h"

/// A body that makes the server close the connection without an answer (the network cut the request off).
inline const std::string kCutOff = "<cut off>";

/// A scripted payment server on 127.0.0.1: each path under the service's prefix answers from a queue of bodies (the
/// last one repeats) or from a function of the request, and every request is recorded with the test clock's time
/// when it arrived. A route can be held: its requests wait, unanswered, until it is released.
class PaymentServer {
public:
    using Request = testenv::TestHttpServer::Request;
    using Reply = std::function<std::string(const Request&)>;

    ~PaymentServer() { stop(); }
    bool start();
    /// Lets every held request go unanswered (closed) and joins the server's threads.
    void stop();
    std::string baseUrl() const { return server_.baseUrl(); }
    int port() const { return server_.port(); }
    /// Bodies served in turn for requests whose path ends with `route` ("paycard", "checksession", ...); every
    /// "{id}" in a body becomes the request's "tranid".
    void answer(const std::string& route, std::vector<std::string> bodies);
    /// Each request of `route` answered with what `reply` gives for it, called on a server thread under no lock.
    void answerWith(const std::string& route, Reply reply);
    /// Requests of `route` from now on wait for release(route) before they are answered.
    void hold(const std::string& route);
    void release(const std::string& route);
    /// Requests waiting in routes still held (a released route's requests count no more).
    int heldCount() const;
    std::vector<Request> requests(const std::string& route = "") const;
    std::vector<int64_t> times(const std::string& route) const;
    std::atomic<int64_t>* clock = nullptr;

private:
    testenv::TestHttpServer::Reply serve(const Request& request);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::set<std::string> held_;
    std::map<std::string, int> waiting_; // requests waiting, by route
    std::map<std::string, std::vector<std::string>> bodies_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, size_t> served_;
    std::vector<std::pair<std::string, int64_t>> log_;
    testenv::TestHttpServer server_; // last: its threads are joined before the state they use goes
};
