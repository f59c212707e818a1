#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "PaymentServer.h"
#include "RecordingDelegate.h"

namespace engine {
class GLViewEGL;
}
class IAVN;

class TopupTest : public FrameTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    IAVN* client();
    /// Moves the test clock and runs one update of the client and one frame.
    void tick(int64_t millis);
    /// Frames (with a short real wait) until the client has no request waiting for an answer but those the server
    /// holds.
    void settle();
    /// Text of the top dialog's message, "" when none.
    std::string noticeShown() const;
    /// Whether any dialog on the stack shows `message`.
    bool isNoticeOnScreen(const std::string& message) const;
    int dialogCount() const;
    /// Dismisses every dialog, top first.
    void dismissAll();

    std::atomic<int64_t> now_{1'800'000'000'000LL};
    PaymentServer server_;
    RecordingDelegate delegate_;
    static engine::GLViewEGL* gl_;
};
