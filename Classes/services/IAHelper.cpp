#include "services/IAHelper.h"

#include <jni.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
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

struct SavedAnswer {
    std::string id;
    int type = 0;
    int result = 0;
};

// "id:type:result;" per entry. The text comes from the store: an entry that does not read is skipped.
std::vector<SavedAnswer> readSavedAnswers(const std::string& text)
{
    std::vector<SavedAnswer> answers;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        const size_t a = entry.find(':');
        const size_t b = a == std::string::npos ? a : entry.find(':', a + 1);
        if (a == 0 || b == std::string::npos) continue;
        char* typeEnd = nullptr;
        char* resultEnd = nullptr;
        const std::string typeText = entry.substr(a + 1, b - a - 1);
        const std::string resultText = entry.substr(b + 1);
        const long type = std::strtol(typeText.c_str(), &typeEnd, 10);
        const long result = std::strtol(resultText.c_str(), &resultEnd, 10);
        if (typeText.empty() || resultText.empty() || *typeEnd || *resultEnd) continue;
        answers.push_back({entry.substr(0, a), static_cast<int>(type), static_cast<int>(result)});
    }
    return answers;
}

std::string writeSavedAnswers(const std::vector<SavedAnswer>& answers)
{
    std::string text;
    for (const SavedAnswer& a : answers)
        text += a.id + ":" + std::to_string(a.type) + ":" + std::to_string(a.result) + ";";
    return text;
}

void handOver(int type, int result, std::string first, std::string second, std::string id)
{
    BridgeCall::toMainThread([type, result, a = std::move(first), b = std::move(second), id = std::move(id)] {
        IAHelper::onPurchase(type, result, a, b);
        IAHelper::forgetAnswer(id);
    });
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

std::string IAHelper::saveAnswer(int type, int result)
{
    static std::atomic<unsigned> counter{0};
    const std::string id = std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(++counter);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Other threads wait while it is open, so two answers arriving together both stay in the list.
    engine::UserDefault::Transaction transaction;
    std::vector<SavedAnswer> answers = readSavedAnswers(store->getStringForKey(kKeySavedAnswers, ""));
    answers.push_back({id, type, result});
    store->setStringForKey(kKeySavedAnswers, writeSavedAnswers(answers));
    if (!transaction.commit()) ENGINE_LOGE(kTag, "IA: the answer could not be saved before it is handed over");
    return id;
}

void IAHelper::forgetAnswer(const std::string& id)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    engine::UserDefault::Transaction transaction;
    std::vector<SavedAnswer> answers = readSavedAnswers(store->getStringForKey(kKeySavedAnswers, ""));
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->id != id) continue;
        answers.erase(it);
        break;
    }
    if (answers.empty())
        store->deleteValueForKey(kKeySavedAnswers);
    else
        store->setStringForKey(kKeySavedAnswers, writeSavedAnswers(answers));
    transaction.commit();
}

void IAHelper::replaySavedAnswers()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A stale copy from the store's backup would hand over an answer again.
    store->addProtectedKey(kKeySavedAnswers);
    const std::string text = store->getStringForKey(kKeySavedAnswers, "");
    if (text.empty()) return;
    const std::vector<SavedAnswer> answers = readSavedAnswers(text);
    if (answers.empty()) store->deleteValueForKey(kKeySavedAnswers);
    for (const SavedAnswer& a : answers) {
        ENGINE_LOGI(kTag, "IA: an answer of type %d from an earlier launch is handed over again", a.type);
        handOver(a.type, a.result, std::string(), std::string(), a.id);
    }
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
    // Saved before this returns: the Java side then forgets the answer, and a kill may come before the next frame.
    handOver(t, r, std::move(a), std::move(b), IAHelper::saveAnswer(t, r));
}

} // extern "C"
