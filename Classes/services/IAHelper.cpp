#include "services/IAHelper.h"

#include <jni.h>

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"
#include "services/BridgeCall.h"
#include "services/IADelegate.h"

namespace {

constexpr const char* kTag = "IAHelper";
constexpr const char* kBilling = "com/android/vending/billing/helper/BillingHelper";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";

// Types whose answers go to onResult; the store reports the others as consumed purchases.
bool isPlainType(int type) { return type == 0 || type == 2; }

template <typename... Args>
bool callBilling(const char* method, const char* signature, const Args&... args)
{
    const engine::JniCallStatus status = engine::JniHelper::callStaticVoidMethod(kBilling, method, signature, args...);
    if (status == engine::JniCallStatus::MethodNotFound) engine::JniHelper::logMissingStaticMethod(method);
    // A call that threw may still have started a purchase: only a missing method means no answer.
    return status != engine::JniCallStatus::MethodNotFound;
}

} // namespace

IADelegate* IAHelper::mDelegate = nullptr;

bool IAHelper::purchase(const std::string& productId, IADelegate* delegate)
{
    mDelegate = delegate;
    return callBilling("purchase", kOneString, productId);
}

bool IAHelper::purchaseWithConsume(const std::string& productId, IADelegate* delegate)
{
    mDelegate = delegate;
    return callBilling("purchaseWithConsume", kOneString, productId);
}

bool IAHelper::purchaseServer(const std::string& first, const std::string& second, IADelegate* delegate)
{
    mDelegate = delegate;
    return callBilling("purchaseServer", kTwoStrings, first, second);
}

bool IAHelper::purchaseWithConsumeServer(const std::string& first, const std::string& second, IADelegate* delegate)
{
    mDelegate = delegate;
    return callBilling("purchaseWithConsumeServer", kTwoStrings, first, second);
}

void IAHelper::restorePurchase(IADelegate* delegate) { mDelegate = delegate; }

void IAHelper::onPurchaseServer(const std::string& text) { callBilling("onPurchaseServer", kOneString, text); }

void IAHelper::onPurchase(int type, int result, const std::string& first, const std::string& second)
{
    IADelegate* delegate = mDelegate;
    if (!delegate) {
        ENGINE_LOGI(kTag, "IA: answer of type %d dropped, no delegate", type);
        return;
    }
    if (isPlainType(type))
        delegate->onResult(result, first, second);
    else
        delegate->onResultWithConsume(result, first, second);
}

extern "C" {

// The answer texts carry the store's receipt: they are copied for the game and never logged.
JNIEXPORT void JNICALL Java_com_android_vending_billing_helper_BillingHelper_onPurchase(JNIEnv* env, jclass, jint type,
                                                                                     jint result, jstring first,
                                                                                     jstring second)
{
    ENGINE_LOGI(kTag, "IA: onPurchase");
    const int t = type;
    const int r = result;
    std::string a = engine::JniHelper::jstring2string(env, first);
    std::string b = engine::JniHelper::jstring2string(env, second);
    BridgeCall::toMainThread(
        [t, r, a = std::move(a), b = std::move(b)] { IAHelper::onPurchase(t, r, a, b); });
}

} // extern "C"
