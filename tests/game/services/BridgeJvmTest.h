#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/AdvDelegate.h"
#include "services/AdvGiftDelegate.h"
#include "services/SendSMSDelegate.h"

// The one JVM of this process (made before the first test) and a fixture that gives each test fresh bridge state:
// a new writable directory (so a fresh key-value store), a fixed clock, an empty call record and script, answers
// on the calling thread unless a test scripts otherwise.
namespace bridgetest {

constexpr float kDt = 1.0f / 60.0f;
/// 2025-03-05 12:00:00 UTC.
constexpr int64_t kMarch5th2025Noon = 1741176000000LL;

/// Everything the JVM printed since it started (-Xcheck:jni warnings among it).
std::string jvmOutput();

struct Outcome {
    int status;
    int networkId;
    bool operator==(const Outcome& o) const { return status == o.status && networkId == o.networkId; }
};

struct RecordingAdvDelegate : AdvDelegate {
    std::vector<Outcome> full, native, banner;
    void onShowFull(int status, int networkId) override { full.push_back({status, networkId}); }
    void onShowNative(int status, int networkId) override { native.push_back({status, networkId}); }
    void onShowBanner(int status, int networkId) override { banner.push_back({status, networkId}); }
};

struct RecordingGiftDelegate : AdvGiftDelegate {
    std::vector<Outcome> gifts;
    void onShowGift(int status, int networkId) override { gifts.push_back({status, networkId}); }
};

struct RecordingSmsDelegate : SendSMSDelegate {
    std::vector<int> results;
    void onSendSMS(int result) override { results.push_back(result); }
};

class BridgeJvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void frame();
    /// Frames until nothing waits in the main-thread queue (at most 50).
    static void settle();
    static void setNow(int64_t millis);
    /// A new device: an empty key-value store, and bridge state as a new process has it.
    void freshDevice(const std::string& name);
    /// Bridge state back to a new process's, keeping the store (a restart of the game).
    static void restart();

    static void scriptSet(const std::string& key, const std::string& value);
    static void scriptReset();
    /// Every recorded call line whose call name (class.method) is `call`, in order.
    static std::vector<std::string> calls(const std::string& call);
    /// Every recorded line, in order.
    static std::vector<std::string> allCalls();
    static void clearCalls();
    static int joinAnswerThreads();
    static int releaseHeldOnJavaThread();

    size_t _jvmOutputStart = 0;
};

} // namespace bridgetest
