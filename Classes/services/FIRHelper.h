#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// Bridge to the Java analytics and remote-configuration helper "com/games/helper/fir/FIRDatabaseHelper". Asks for
/// the remote ad configuration and applies it to AdvHelper when it arrives, and forwards analytics events. The
/// operations are static and run on the engine's main thread; the lazily made singleton only carries three unused
/// callback slots and lives for the process.
class FIRHelper {
public:
    static FIRHelper* getInstance();

    std::function<void()> mCallback1;
    std::function<void()> mCallback2;
    std::function<void(void*)> mCallbackData;

    /// Asks Java for the configuration; it arrives later through the native entry point onConfigAds.
    static void getConfigAds();
    /// Applies a configuration to AdvHelper in a fixed order: full waterfall (saved), native waterfall, video
    /// allowance and spacing, numOver4Show, more-games text (saved).
    static void onConfigAds(const std::string& linkMoreGame, const std::string& idxShowFull,
                            const std::string& idxShowNative, int total, int deltaMs, int over4Show);

    static void logEventSelectContent(const std::string& first, const std::string& second);
    static void logEventPurchaseRefund(const std::string& first, float value, const std::string& second);
    static void logEventLevelUp(int level, const std::string& text);
    static void setUserPropertyString(const std::string& name, const std::string& value);
    /// At most once per installation: the saved flag "issendtopicapp" is cleared before the Java call.
    static void scribeToTopic(const std::string& topic);

    /// A Java long's low 32 bits as a signed int, as the configuration's numbers are taken.
    static int lowInt32(int64_t value);

private:
    FIRHelper() = default;
    static FIRHelper* mInstance;
};
