#include "services/IAVN.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/Device.h"
#include "frame/AppManager.h"
#include "frame/CommonDialog1.h"
#include "frame/Progress.h"
#include "services/DataLoader.h"
#include "services/GameHelper.h"
#include "services/TopupList.h"
#include "utils/Util.h"

#ifndef RUNGUN_PAYMENT_SERVER
#define RUNGUN_PAYMENT_SERVER ""
#endif
#ifndef RUNGUN_SUPPORT_PHONE
#define RUNGUN_SUPPORT_PHONE ""
#endif

namespace {

const char* const TAG = "IAVN";
const char* const kPathPrefix = "/paymentgame/naptien/";
const char* const kGameId = "2";
const char* const kKeyPassCheck = "isPasscheckapp";
const char* const kTitle = "Thông báo";
const char* const kClose = "Đóng";
const char* const kFailed = "Giao dịch thất bại. Xin vui lòng thử lại sau.";
const char* const kProcessing = "Giao dịch đang được xử lý. Xin vui lòng chờ.";

std::string& serverBase()
{
    static std::string base = RUNGUN_PAYMENT_SERVER;
    return base;
}

std::string& supportNumber()
{
    static std::string number = RUNGUN_SUPPORT_PHONE;
    return number;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

/// https anywhere; plain http only to this machine's loopback address (tests), never elsewhere: card codes and
/// answers that credit coins must not cross a network in the clear.
bool allowedBase(const std::string& base)
{
    if (startsWith(base, "https://") && base.size() > 8) return true;
    const std::string loopback = "http://127.0.0.1";
    if (!startsWith(base, loopback)) return false;
    return base.size() == loopback.size() || base[loopback.size()] == ':' || base[loopback.size()] == '/';
}

int64_t now() { return Util::systemCurrentMilisecond(); }

} // namespace

IAVN* IAVN::mInstance = nullptr;

IAVN* IAVN::getInstance()
{
    if (!mInstance) {
        mInstance = new IAVN();
        // The lists are money: never refilled from an older backup of the store.
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->addProtectedKey("listbuyvn");
        store->addProtectedKey("listbuySucHTTP");
        store->addProtectedKey("listregacc");
    }
    return mInstance;
}

IAVN::~IAVN()
{
    GameHelper::clearDelegate(this);
    if (mDialogProcessing) mDialogProcessing->release();
}

void IAVN::resetForTests()
{
    delete mInstance;
    mInstance = nullptr;
}

void IAVN::setServerBase(const std::string& base) { serverBase() = base; }
const std::string& IAVN::getServerBase() { return serverBase(); }
void IAVN::setSupportNumber(const std::string& number) { supportNumber() = number; }
const std::string& IAVN::getSupportNumber() { return supportNumber(); }

std::string IAVN::makeTransactionId(int64_t time)
{
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%" PRId64, time);
    return AppManager::mDeviceId + digits;
}

std::string IAVN::encode(const std::string& value)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IAVN::send(const std::string& request, std::function<void()> onStart, std::function<void()> onFail,
                std::function<void(const char*)> onText)
{
    const std::string& base = serverBase();
    if (!allowedBase(base)) {
        ENGINE_LOGE(TAG, "no request sent: the payment server address is not https (plain http only to 127.0.0.1)");
        if (onFail) onFail();
        return false;
    }
    // The URL carries device, transaction and card values: it is never logged.
    DataLoader::loadData(base + kPathPrefix + request, std::move(onStart), std::move(onFail), std::move(onText));
    return true;
}

void IAVN::init(const std::string& userId, IAVNDelegate* delegate)
{
    checkBuyvn();
    setCurrUserId(userId);
    mDelegate = delegate;
    mTranId = getTransId();
    // A report owed from an earlier run is loaded too, so it does not wait for the pending top-ups.
    getIdSuccessHTTP();
}

void IAVN::setCurrUserId(const std::string& userId)
{
    if (!TopupList::isSafeField(userId)) {
        ENGINE_LOGE(TAG, "a user id holding ',' or ';' is refused");
        return;
    }
    mCurrUserId = userId;
}

void IAVN::checkBuyvn()
{
    mPassCheck = engine::UserDefault::getInstance()->getBoolForKey(kKeyPassCheck, true);
    if (AppManager::mIsVn) mIsIAVN = mPassCheck;
    if (mPassCheck || checkOverDateReview()) return;
    const std::string request = std::string("checkenablepayment?platform=") + encode("ANDROID") +
                                "&lang=" + encode(engine::Device::getLanguageCode()) + "&gameid=" + encode(kGameId) +
                                "&version=101";
    send(request, nullptr, nullptr, [this](const char* text) {
        if (getStatusSendCard(text) == 1 && AppManager::mIsVn) setPassCheck(true);
    });
}

bool IAVN::checkOverDateReview()
{
    if (now() - kReviewStartMillis > kReviewLengthMillis) {
        setPassCheck(true);
        return true;
    }
    return false;
}

void IAVN::setPassCheck(bool passed)
{
    if (!passed) return;
    mPassCheck = true;
    engine::UserDefault::getInstance()->setBoolForKey(kKeyPassCheck, true);
    if (AppManager::mIsVn) mIsIAVN = true;
}

void IAVN::showNotice(const std::string& message)
{
    if (CommonDialog1* notice = CommonDialog1::create(kTitle, message, kClose, nullptr)) notice->show();
}

void IAVN::showProcessing()
{
    dismissProcessing();
    CommonDialog1* notice = CommonDialog1::create(kTitle, kProcessing, kClose, nullptr);
    if (!notice) return;
    notice->retain();
    mDialogProcessing = notice;
    notice->setOndissmiss([this, notice]() {
        if (mDialogProcessing != notice) return;
        mDialogProcessing = nullptr;
        notice->autorelease(); // this hold ends after the dismissal has run
    });
    notice->show();
}

void IAVN::dismissProcessing()
{
    CommonDialog1* notice = mDialogProcessing;
    if (!notice) return;
    bool shown = false;
    for (BaseDialog* dialog : AppManager::getInstance()->getDialogs()) {
        if (dialog == notice) shown = true;
    }
    if (shown) {
        notice->dismiss(); // its on-dismiss clears the field and the hold
        return;
    }
    // Removed some other way: let go of it without touching the stack.
    mDialogProcessing = nullptr;
    notice->release();
}

bool IAVN::isServerUsable() { return allowedBase(serverBase()); }

bool IAVN::isCardRequestUnderWay(const std::string& tranId) const
{
    return std::find(mCardsUnderWay.begin(), mCardsUnderWay.end(), tranId) != mCardsUnderWay.end();
}

bool IAVN::refuseSms(const char* what)
{
    if (isSmsUnderWay()) {
        // A second SMS would overwrite the first one's transaction and be matched to the first one's result.
        ENGINE_LOGW(TAG, "an SMS is still under way; %s is refused", what);
    } else if (!isServerUsable()) {
        ENGINE_LOGE(TAG, "no usable payment server address is set; %s is refused", what);
    } else {
        return false;
    }
    showNotice(kFailed);
    return true;
}

void IAVN::sendSms(int index)
{
    if (refuseSms("an SMS top-up")) return;
    mIsReg = false;
    mIdxSyntax = index;
    if (mListSyntax.size() > 1) {
        sendSmsWithSyntax(index);
        return;
    }
    // The guard holds from here: the syntax list's answer sends the SMS, and the HTTP client's time-outs bound it.
    mSmsStage = SmsStage::FetchingSyntax;
    send(
        "getsyntax?", []() { Progress::show(false); },
        [this]() {
            Progress::hide();
            endSms();
        },
        [this](const char* text) {
            Progress::hide();
            mListSyntax = getListSyntax(text);
            if (mListSyntax.size() <= 1) {
                endSms();
                showNotice(kFailed);
                return;
            }
            sendSmsWithSyntax(mIdxSyntax);
        });
}

void IAVN::sendSmsWithSyntax(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mListSyntax.size()) {
        ENGINE_LOGE(TAG, "SMS syntax %d is outside the %zu the server gave", index, mListSyntax.size());
        endSms();
        return;
    }
    const Syntax& syntax = mListSyntax[static_cast<size_t>(index)];
    if (syntax.headnumber <= 0) {
        ENGINE_LOGE(TAG, "SMS syntax %d has no usable short number", index);
        endSms();
        showNotice(kFailed);
        return;
    }
    const int64_t time = now();
    const std::string tranId = makeTransactionId(time);
    if (!TopupList::isSafeField(tranId)) {
        ENGINE_LOGE(TAG, "a transaction id holding ',' or ';' is refused");
        endSms();
        return;
    }
    // Saved before the SMS leaves: a kill or a lost result still leaves the top-up to be polled. Unsaved, it is
    // not sent at all.
    if (!addTransid(tranId, mCurrUserId, time)) {
        endSms();
        showNotice(kFailed);
        return;
    }
    mTranId = tranId;
    mSmsStage = SmsStage::AwaitingResult;
    mSmsSentAt = time;
    mSmsTranId = mTranId;
    GameHelper::sendSms(std::to_string(syntax.headnumber), syntax.syntax + " " + mTranId, this);
}

void IAVN::sendCard(const std::string& serial, const std::string& code, const std::string& provider)
{
    if (!isServerUsable()) {
        // Saved, it could never settle: nothing would ever poll it.
        ENGINE_LOGE(TAG, "no usable payment server address is set; a card top-up is refused");
        showNotice(kFailed);
        return;
    }
    const int64_t time = now();
    const std::string tranId = makeTransactionId(time);
    if (!TopupList::isSafeField(tranId)) {
        ENGINE_LOGE(TAG, "a transaction id holding ',' or ';' is refused");
        return;
    }
    // Saved before the request leaves: if the answer is lost or the game killed, the card is still polled.
    // Unsaved, the card is not sent at all.
    if (!addTransid(tranId, mCurrUserId, time)) {
        showNotice(kFailed);
        return;
    }
    mTranId = tranId;
    // Not polled until the server has had the card: before that it may call the session unknown, not pending.
    mCardsUnderWay.push_back(tranId);
    auto ended = [this, tranId]() {
        mCardsUnderWay.erase(std::remove(mCardsUnderWay.begin(), mCardsUnderWay.end(), tranId), mCardsUnderWay.end());
    };
    const std::string request = std::string("paycard?deviceid=") + encode(AppManager::mDeviceId) +
                                "&trandId=" + encode(tranId) + "&cardSeri=" + encode(serial) +
                                "&provider=" + encode(provider) + "&cardCode=" + encode(code) +
                                "&gameid=" + encode(kGameId);
    send(
        request, []() { Progress::show(false); },
        [ended]() {
            ended();
            Progress::hide();
        },
        [this, tranId, ended](const char* text) {
            ended();
            Progress::hide();
            bool readable = false;
            const int status = readCardStatus(text, &readable);
            if (!readable) {
                // No telling whether the card was taken: it stays pending and the polling settles it.
                ENGINE_LOGW(TAG, "the card answer does not read; the top-up stays pending");
                return;
            }
            if (status == 1) {
                showProcessing();
                return;
            }
            removeTransId(tranId);
            if (mTranId == tranId) mTranId = getTransId();
            showNotice(kFailed);
        });
}

void IAVN::regAcc(const std::string& number, const std::string& syntax,
                  std::function<void(const std::string&)> callback)
{
    if (isSmsUnderWay()) {
        ENGINE_LOGW(TAG, "an SMS is still under way; a registration is refused");
        showNotice(kFailed);
        return;
    }
    mRegCallback = std::move(callback);
    mIsReg = true;
    mTimeReg = now();
    mTranIdReg = makeTransactionId(mTimeReg);
    mTranIdRegWait = mTranIdReg;
    mSmsStage = SmsStage::AwaitingResult;
    mSmsSentAt = mTimeReg;
    mSmsTranId = mTranIdReg;
    GameHelper::sendSms(number, syntax + " " + mTranIdReg, this);
}

void IAVN::onSendSMS(int result)
{
    if (mSmsStage != SmsStage::AwaitingResult) {
        // A second answer for the same SMS, or one after its time-out: nothing more to record.
        ENGINE_LOGW(TAG, "an SMS result with no SMS awaiting it is ignored");
        return;
    }
    endSms();
    if (result != 1) {
        if (!mIsReg) {
            removeTransId(mSmsTranId);
            if (mTranId == mSmsTranId) mTranId = getTransId();
        }
        return;
    }
    if (!mIsReg) {
        showProcessing();
    } else {
        addTransidReg(mTranIdReg, now());
        Progress::show(false);
    }
}
