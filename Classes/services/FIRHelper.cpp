#include "services/FIRHelper.h"

#include <jni.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "services/AdvHelper.h"
#include "services/BridgeCall.h"

namespace {
constexpr const char* kTag = "FIRHelper";
constexpr const char* kFir = "com/games/helper/fir/FIRDatabaseHelper";
constexpr const char* kKeyTopic = "issendtopicapp";
} // namespace

FIRHelper* FIRHelper::mInstance = nullptr;

FIRHelper* FIRHelper::getInstance()
{
    if (!mInstance) mInstance = new FIRHelper();
    return mInstance;
}

void FIRHelper::getConfigAds() { BridgeCall::callVoid(kFir, "getConfigAds", "()V", "getIdxShowAds"); }

void FIRHelper::onConfigAds(const std::string& linkMoreGame, const std::string& idxShowFull,
                            const std::string& idxShowNative, int total, int deltaMs, int over4Show)
{
    AdvHelper::setStepShowFull(idxShowFull, true);
    AdvHelper::setStepShowNative(idxShowNative, true);
    AdvHelper::setInfoSHowGift(total, deltaMs);
    AdvHelper::numOver4Show = over4Show;
    AdvHelper::setLinkMoreGame(linkMoreGame);
}

void FIRHelper::logEventSelectContent(const std::string& first, const std::string& second)
{
    BridgeCall::callVoid(kFir, "logEventSelectContent", "(Ljava/lang/String;Ljava/lang/String;)V",
                         "logEventSelectContent", first, second);
}

void FIRHelper::logEventPurchaseRefund(const std::string& first, float value, const std::string& second)
{
    BridgeCall::callVoid(kFir, "logEventPurchaseRefund", "(Ljava/lang/String;FLjava/lang/String;)V",
                         "logEventPurchaseRefund", first, value, second);
}

void FIRHelper::logEventLevelUp(int level, const std::string& text)
{
    BridgeCall::callVoid(kFir, "logEventLevelUp", "(ILjava/lang/String;)V", "logEventLevelUp", level, text);
}

void FIRHelper::setUserPropertyString(const std::string& name, const std::string& value)
{
    BridgeCall::callVoid(kFir, "setUserPropertyString", "(Ljava/lang/String;Ljava/lang/String;)V",
                         "setUserPropertyString", name, value);
}

void FIRHelper::scribeToTopic(const std::string& topic)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey(kKeyTopic, true)) return;
    store->setBoolForKey(kKeyTopic, false);
    BridgeCall::callVoid(kFir, "scribeToTopic", "(Ljava/lang/String;)V", "scribeToTopic", topic);
}

int FIRHelper::lowInt32(int64_t value)
{
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xffffffffu);
    int32_t result;
    std::memcpy(&result, &low, sizeof result);
    return result;
}

extern "C" JNIEXPORT void JNICALL Java_com_games_helper_fir_FIRDatabaseHelper_onConfigAds(
    JNIEnv* env, jclass, jstring linkMoreGame, jstring idxShowFull, jstring idxShowNative, jlong total, jlong deltaMs,
    jlong over4Show)
{
    ENGINE_LOGI(kTag, "FIR: onConfigAds");
    std::string more = engine::JniHelper::jstring2string(env, linkMoreGame);
    std::string full = engine::JniHelper::jstring2string(env, idxShowFull);
    std::string native = engine::JniHelper::jstring2string(env, idxShowNative);
    const int t = FIRHelper::lowInt32(total);
    const int d = FIRHelper::lowInt32(deltaMs);
    const int o = FIRHelper::lowInt32(over4Show);
    BridgeCall::toMainThread([more = std::move(more), full = std::move(full), native = std::move(native), t, d, o] {
        FIRHelper::onConfigAds(more, full, native, t, d, o);
    });
}
