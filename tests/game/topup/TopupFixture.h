#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "TestHttpServer.h"
#include "services/IAVNDelegate.h"

namespace engine {
class GLViewEGL;
}
class IAVN;

/// What the delegate heard.
struct HeardResult {
    int status;
    std::string tranId;
    int amount;
};

class RecordingDelegate : public IAVNDelegate {
public:
    void onResultIAVN(int status, const std::string& tranId, int amount, const std::string&) override
    {
        heard.push_back({status, tranId, amount});
    }
    std::vector<HeardResult> heard;
};

/// A body that makes the server close the connection without an answer (the network cut the request off).
inline const std::string kCutOff = "<cut off>";

/// A scripted payment server: each path under the service's prefix answers from a queue of bodies (the last one
/// repeats), and every request is recorded with the test clock's time when it arrived.
class PaymentServer {
public:
    bool start();
    void stop() { server_.stop(); }
    std::string baseUrl() const { return server_.baseUrl(); }
    int port() const { return server_.port(); }
    /// Bodies served in turn for requests whose path ends with `route` ("paycard", "checksession", ...).
    void answer(const std::string& route, std::vector<std::string> bodies);
    /// `body` with every "{id}" replaced by the request's tranid (checksession) or tranid (getexchagne).
    std::vector<testenv::TestHttpServer::Request> requests(const std::string& route = "") const;
    std::vector<int64_t> times(const std::string& route) const;
    std::atomic<int64_t>* clock = nullptr;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> bodies_;
    std::map<std::string, size_t> served_;
    std::vector<std::pair<std::string, int64_t>> log_;
    testenv::TestHttpServer server_; // last: its threads are joined before the state they use goes
};

class TopupTest : public FrameTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    IAVN* client();
    /// Moves the test clock and runs one update of the client and one frame.
    void tick(int64_t millis);
    /// Frames (with a short real wait) until the client has no request waiting for an answer.
    void settle();
    /// Text of the top dialog's message, "" when none.
    std::string noticeShown() const;
    int dialogCount() const;

    std::atomic<int64_t> now_{1'800'000'000'000LL};
    PaymentServer server_;
    RecordingDelegate delegate_;
    static engine::GLViewEGL* gl_;
};
