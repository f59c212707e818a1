#include "services/IAHelper.h"

#include <jni.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "services/BridgeCall.h"
#include "services/IADelegate.h"
#include "utils/MD5.h"
#include "utils/StringUtil.h"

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
    // A call that threw or could not convert its arguments counts as not started too (the engine has logged and
    // cleared the exception): leaving a purchase awaited on it would wait for an answer that may never come.
    if (status == engine::JniCallStatus::Failed) ENGINE_LOGE(kTag, "IA: %s failed; no purchase started", method);
    return status == engine::JniCallStatus::Ok;
}

constexpr size_t kDigestLength = 32;
constexpr size_t kMaxProductLength = 100;

struct SavedAnswer {
    std::string id;
    int type = 0;
    int result = 0;
    std::string product; // "" when the first text did not read as a product id, and in entries of older builds
    std::string digest;  // of the token; "" for an empty token, and in entries of older builds
};

// Only a text that reads as a product id is kept: whatever else a Java side puts first could carry the receipt, and
// could break the list's separators.
bool isProductId(const std::string& text)
{
    if (text.empty() || text.size() > kMaxProductLength) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool isDigest(const std::string& text)
{
    if (text.empty()) return true;
    if (text.size() != kDigestLength) return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool readInt(const std::string& text, int* out)
{
    long long value = 0;
    if (!StringUtil::parseInteger(text, INT_MIN, INT_MAX, &value)) return false;
    *out = static_cast<int>(value);
    return true;
}

std::vector<std::string> fields(const std::string& entry)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t colon = entry.find(':', start);
        out.push_back(entry.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) return out;
        start = colon + 1;
    }
}

// "id:type:result:product:digest;" per entry, or "id:type:result;" as older builds wrote it. The text comes from the
// store: an entry that does not read is skipped with a log.
std::vector<SavedAnswer> readSavedAnswers(const std::string& text)
{
    std::vector<SavedAnswer> answers;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> f = fields(text.substr(start, end - start));
        start = end + 1;
        SavedAnswer a;
        const bool read = (f.size() == 3 || f.size() == 5) && !f[0].empty() && readInt(f[1], &a.type) &&
                          readInt(f[2], &a.result) &&
                          (f.size() == 3 || ((f[3].empty() || isProductId(f[3])) && isDigest(f[4])));
        if (!read) {
            ENGINE_LOGE(kTag, "IA: a saved answer that does not read is skipped");
            continue;
        }
        a.id = f[0];
        if (f.size() == 5) {
            a.product = f[3];
            a.digest = f[4];
        }
        answers.push_back(std::move(a));
    }
    return answers;
}

std::string writeSavedAnswers(const std::vector<SavedAnswer>& answers)
{
    std::string text;
    for (const SavedAnswer& a : answers)
        text += a.id + ":" + std::to_string(a.type) + ":" + std::to_string(a.result) + ":" + a.product + ":" +
                a.digest + ";";
    return text;
}

// Unique across launches: a process id and a counter repeat, and an entry left by an earlier launch must never be
// taken for a new one.
std::string newEntryId()
{
    static std::atomic<unsigned> counter{0};
    static const std::string launch = [] {
        std::random_device random;
        char text[17];
        std::snprintf(text, sizeof text, "%08x%08x", random(), random());
        return std::string(text);
    }();
    return launch + "-" + std::to_string(++counter);
}

// Answers whose save failed because the store did not take the write (locked past the start-up wait, a full disk).
// They are handed over only once saved: handled unsaved, a credit could be saved while the answer is not, and its
// held copy would then be handed over a second time. A store that asks (isAnswerUnsaved) keeps owing them meanwhile,
// so a kill loses none; this copy, texts included, credits them in this launch once the store takes writes again.
// Any thread (an answer is saved on the Java side's thread).
struct HeldAnswer {
    unsigned serial; // tells a held answer from an equal one held again
    int type;
    int result;
    std::string first;
    std::string second;
};
std::mutex gHeldMutex;
std::vector<HeldAnswer> gHeld;
unsigned gHeldSerial = 0;

bool saveEntry(const SavedAnswer& entry)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Other threads wait while it is open, so two answers arriving together both stay in the list.
    engine::UserDefault::Transaction transaction;
    std::vector<SavedAnswer> answers = readSavedAnswers(store->getStringForKey(IAHelper::kKeySavedAnswers, ""));
    answers.push_back(entry);
    store->setStringForKey(IAHelper::kKeySavedAnswers, writeSavedAnswers(answers));
    return transaction.commit();
}

SavedAnswer entryOf(int type, int result, const std::string& first, const std::string& second)
{
    return {newEntryId(), type, result, isProductId(first) ? first : std::string(), IAHelper::tokenDigest(second)};
}

// The answer the bridge is handing to its delegate now, on the main thread.
struct InHand {
    std::string id;
    std::string digest;
    bool claimed = false; // the delegate forgets the entry itself, in its own transaction
};
InHand* gInHand = nullptr;

void handOver(SavedAnswer answer, std::string first, std::string second)
{
    BridgeCall::toMainThread([answer = std::move(answer), a = std::move(first), b = std::move(second)] {
        InHand hand{answer.id, answer.digest};
        InHand* outer = gInHand;
        gInHand = &hand;
        IAHelper::onPurchase(answer.type, answer.result, a, b);
        gInHand = outer;
        if (!hand.claimed) IAHelper::forgetAnswer(answer.id);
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

std::string IAHelper::tokenDigest(const std::string& token) { return token.empty() ? std::string() : md5(token); }

std::string IAHelper::digestOfAnswer(const std::string& token)
{
    return gInHand ? gInHand->digest : tokenDigest(token);
}

void IAHelper::forgetAnswerInHand()
{
    if (!gInHand) return;
    gInHand->claimed = true;
    forgetAnswer(gInHand->id);
}

std::string IAHelper::saveAnswer(int type, int result, const std::string& first, const std::string& second)
{
    const SavedAnswer entry = entryOf(type, result, first, second);
    if (saveEntry(entry)) return entry.id;
    ENGINE_LOGE(kTag, "IA: the answer could not be saved; it is held until the store takes it, and handed over then");
    const std::lock_guard<std::mutex> lock(gHeldMutex);
    gHeld.push_back({++gHeldSerial, type, result, first, second});
    return std::string();
}

bool IAHelper::isAnswerUnsaved(const std::string& token)
{
    const std::lock_guard<std::mutex> lock(gHeldMutex);
    for (const HeldAnswer& h : gHeld)
        if (h.second == token) return true;
    return false;
}

void IAHelper::saveHeldAnswers()
{
    std::vector<HeldAnswer> held;
    {
        const std::lock_guard<std::mutex> lock(gHeldMutex);
        held = gHeld;
    }
    for (HeldAnswer& h : held) {
        SavedAnswer entry = entryOf(h.type, h.result, h.first, h.second);
        if (!saveEntry(entry)) continue;
        {
            // Dropped only once saved: until then a store that asks isAnswerUnsaved keeps owing it.
            const std::lock_guard<std::mutex> lock(gHeldMutex);
            for (auto it = gHeld.begin(); it != gHeld.end(); ++it) {
                if (it->serial != h.serial) continue;
                gHeld.erase(it);
                break;
            }
        }
        ENGINE_LOGI(kTag, "IA: an answer of type %d held while the store took no write is saved and handed over",
                    h.type);
        handOver(std::move(entry), std::move(h.first), std::move(h.second));
    }
}

size_t IAHelper::heldAnswerCount()
{
    const std::lock_guard<std::mutex> lock(gHeldMutex);
    return gHeld.size();
}

void IAHelper::dropHeldAnswersForTests()
{
    const std::lock_guard<std::mutex> lock(gHeldMutex);
    gHeld.clear();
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
    // Inside a delegate's transaction this only joins it; that transaction's commit decides.
    transaction.commit();
}

void IAHelper::replaySavedAnswers()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A stale copy from the store's backup would hand over an answer again.
    store->addProtectedKey(kKeySavedAnswers);
    const std::string text = store->getStringForKey(kKeySavedAnswers, "");
    if (text.empty()) return;
    std::vector<SavedAnswer> answers = readSavedAnswers(text);
    if (answers.empty()) store->deleteValueForKey(kKeySavedAnswers);
    for (SavedAnswer& a : answers) {
        ENGINE_LOGI(kTag, "IA: an answer of type %d from an earlier launch is handed over again", a.type);
        std::string product = a.product;
        handOver(std::move(a), std::move(product), std::string());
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
    std::string id = IAHelper::saveAnswer(t, r, a, b);
    if (id.empty()) return; // held, handed over once saved
    SavedAnswer answer{std::move(id), t, r, std::string(), IAHelper::tokenDigest(b)};
    handOver(std::move(answer), std::move(a), std::move(b));
}

// The desktop store asks after each delivery whether it may forget the answer: not while the game holds it unsaved.
JNIEXPORT jboolean JNICALL Java_com_android_vending_billing_helper_BillingHelper_isAnswerUnsaved(JNIEnv* env, jclass,
                                                                                             jstring token)
{
    return IAHelper::isAnswerUnsaved(engine::JniHelper::jstring2string(env, token)) ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
