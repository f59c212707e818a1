/*
 * Answers HTTP requests on server threads from scripts that the test thread sets, both sides
 * sharing the maps under mutex_. A request is logged, waits if its route is held, then takes its
 * body from a function or a queue. Holding works through released_, which release() and stop()
 * signal after changing what the waiters check.
 */
#include "PaymentServer.h"

#include <algorithm>

namespace {

// With no '/' rfind gives npos, and npos + 1 wraps to 0, so the whole string is the route.
std::string routeOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

bool PaymentServer::start()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    return server_.start([this](const Request& request) { return serve(request); });
}

void PaymentServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before server_.stop() joins the threads: a request still waiting on a held route
        // would otherwise keep its thread from ending.
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
}

testenv::TestHttpServer::Reply PaymentServer::serve(const Request& request)
{
    testenv::TestHttpServer::Reply reply;
    const std::string route = routeOf(request.path);
    Reply computed;
    std::string body;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Logged before any wait, so the time is that of arrival, not of the answer.
        log_.emplace_back(request.target, clock ? clock->load() : 0);
        if (held_.count(route)) {
            ++waiting_[route];
            released_.wait(lock, [&] { return stopping_ || !held_.count(route); });
            --waiting_[route];
            if (stopping_) {
                reply.closeWithoutAnswer = true;
                return reply;
            }
        }
        auto fn = replies_.find(route);
        auto queue = bodies_.find(route);
        if (fn != replies_.end()) {
            // Copied under the lock and called after it, so the function may itself use this
            // object.
            computed = fn->second;
        } else if (queue != bodies_.end() && !queue->second.empty()) {
            size_t& n = served_[route];
            // Two bodies are served as 0, 1, 1, 1: the index stops at the last.
            body = queue->second[std::min(n, queue->second.size() - 1)];
            ++n;
        } else {
            reply.status = 404;
            return reply;
        }
    }
    if (computed) body = computed(request);
    const std::string id = testenv::TestHttpServer::queryValue(request.query, "tranid");
    for (size_t at = body.find("{id}"); at != std::string::npos; at = body.find("{id}")) body.replace(at, 4, id);
    reply.closeWithoutAnswer = body == kCutOff;
    reply.body = body;
    return reply;
}

void PaymentServer::answer(const std::string& route, std::vector<std::string> bodies)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A function would win over the queue in serve(), so it has to go.
    replies_.erase(route);
    bodies_[route] = std::move(bodies);
    served_[route] = 0;
}

void PaymentServer::answerWith(const std::string& route, Reply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[route] = std::move(reply);
}

void PaymentServer::hold(const std::string& route)
{
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(route);
}

void PaymentServer::release(const std::string& route)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.erase(route);
    }
    // Waiters of all routes share one condition variable; each checks its own route again.
    released_.notify_all();
}

int PaymentServer::heldCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const std::string& route : held_) {
        auto it = waiting_.find(route);
        if (it != waiting_.end()) count += it->second;
    }
    return count;
}

std::vector<PaymentServer::Request> PaymentServer::requests(const std::string& route) const
{
    std::vector<Request> out;
    for (const auto& r : server_.requests()) {
        if (route.empty() || routeOf(r.path) == route) out.push_back(r);
    }
    return out;
}

std::vector<int64_t> PaymentServer::times(const std::string& route) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int64_t> out;
    for (const auto& entry : log_) {
        // Cut at '?' first, as a '/' in the query would mislead routeOf().
        if (routeOf(entry.first.substr(0, entry.first.find('?'))) == route) out.push_back(entry.second);
    }
    return out;
}
