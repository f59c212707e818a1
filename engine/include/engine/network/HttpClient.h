#pragma once

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class HttpRequest;
class HttpResponse;

/// Sends HTTP GET requests on libcurl, each at once on a thread of its own (no queue, no per-host cap), and
/// runs each completion on the main thread through the scheduler's run-on-main-thread queue.
///
/// Only http and https URLs are sent; others complete as failures. TLS peers are verified, redirects are
/// not followed, and bodies are capped. `sendImmediate` may be called from any thread. The instance lives
/// until destroyInstance(): that cancels the transfers in flight, joins their threads and drops every
/// completion not yet run, so no callback runs after it.
class HttpClient {
public:
    static constexpr float DEFAULT_CONNECT_TIMEOUT = 30.f;
    static constexpr float DEFAULT_READ_TIMEOUT = 60.f;
    static constexpr size_t DEFAULT_MAX_BODY_BYTES = 1024 * 1024;

    static HttpClient* getInstance();
    static void destroyInstance();

    /// Starts the request now; the client holds a reference until the completion ran or was dropped.
    void sendImmediate(HttpRequest* request);

    /// Defaults for requests that set no time-out of their own (seconds).
    void setTimeoutForConnect(float seconds) { _connectTimeout = seconds; }
    float getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(float seconds) { _readTimeout = seconds; }
    float getTimeoutForRead() const { return _readTimeout; }
    void setMaxBodyBytes(size_t bytes) { _maxBodyBytes = bytes; }

    /// Extra certificate authority file trusted beside the system's (tests with their own CA); "" for none.
    void setCaFile(const std::string& path);

    /// Transfers whose thread has not ended yet.
    size_t activeCount();

private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Worker;
    void run(Worker* worker, HttpRequest* request, HttpResponse* response);
    void deliver(HttpRequest* request, HttpResponse* response);
    void reapFinished();

    std::atomic<float> _connectTimeout{DEFAULT_CONNECT_TIMEOUT};
    std::atomic<float> _readTimeout{DEFAULT_READ_TIMEOUT};
    std::atomic<size_t> _maxBodyBytes{DEFAULT_MAX_BODY_BYTES};
    std::mutex _mutex;
    std::string _caFile;
    std::list<std::unique_ptr<Worker>> _workers;
    std::atomic<bool> _cancelled{false};
    /// Shared with posted completions: false once the client is gone, so a late completion does nothing.
    std::shared_ptr<std::atomic<bool>> _alive;
};

} // namespace engine
