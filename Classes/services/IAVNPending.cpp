#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "frame/Progress.h"
#include "services/IAVN.h"
#include "services/IAVNDelegate.h"
#include "services/TopupList.h"
#include "utils/Util.h"

namespace {

const char* const TAG = "IAVN";
const char* const kGameId = "2";
const char* const kFailedTopup = "\nNạp tiền không thành công!\n\n";

const TopupList& regList()
{
    static const TopupList list("listregacc");
    return list;
}
const TopupList& buyList()
{
    static const TopupList list("listbuyvn");
    return list;
}
const TopupList& reportList()
{
    static const TopupList list("listbuySucHTTP");
    return list;
}

int64_t now() { return Util::systemCurrentMilisecond(); }

std::string decimal(int64_t value)
{
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%" PRId64, value);
    return digits;
}

/// Removes the oldest-first scan's first entry of `id` older than the expiry; entries of the id that are not
/// old enough are passed over.
bool expire(const TopupList& list, const std::string& id, size_t timeField)
{
    std::vector<TopupList::Entry> entries = list.read();
    const int64_t at = now();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->size() <= timeField || (*it)[0] != id) continue;
        if (at - TopupList::toInt64((*it)[timeField]) > IAVN::kExpiryMillis) {
            entries.erase(it);
            list.write(entries);
            return true;
        }
    }
    return false;
}

} // namespace

void IAVN::addTransidReg(const std::string& tranId, int64_t time)
{
    if (!TopupList::isSafeField(tranId)) return;
    regList().prepend({tranId, decimal(time)});
    mCheckReg = true;
    mCountCheckReg = 0;
}

void IAVN::removeTransIdReg(const std::string& id)
{
    regList().remove(id);
    mCheckReg = !regList().read().empty();
}

std::string IAVN::getTransIdReg()
{
    const TopupList::Entry entry = regList().newest();
    mCheckReg = entry.size() >= 2;
    if (!mCheckReg) return "";
    mLastCheckReg = TopupList::toInt64(entry[1]);
    return entry[0];
}

bool IAVN::checkExpireTransIdReg(const std::string& id)
{
    const bool removed = expire(regList(), id, 1);
    mCheckReg = !regList().read().empty();
    return removed;
}

bool IAVN::addTransid(const std::string& tranId, const std::string& userId, int64_t time)
{
    if (!TopupList::isSafeField(tranId) || !TopupList::isSafeField(userId)) {
        ENGINE_LOGE(TAG, "a top-up whose ids hold ',' or ';' is refused");
        return false;
    }
    // Its own transaction, so a refused write (full disk, locked store) shows in the commit and not only in a log.
    engine::UserDefault::Transaction save;
    buyList().prepend({tranId, userId, decimal(time)});
    if (!save.commit()) {
        // A top-up paid without its entry could never be credited: the server's confirmation would find nothing.
        ENGINE_LOGE(TAG, "a pending top-up could not be saved");
        return false;
    }
    if (userId == mCurrUserId) {
        mCheckBuy = true;
        mCountCheckBuy = 0;
    }
    return true;
}

void IAVN::removeTransId(const std::string& id)
{
    buyList().remove(id);
    mCheckBuy = !buyList().newestWith(1, mCurrUserId).empty();
}

std::string IAVN::getTransId()
{
    const TopupList::Entry entry = buyList().newestWith(1, mCurrUserId);
    mCheckBuy = entry.size() >= 3;
    if (!mCheckBuy) return "";
    mLastCheckBuy = TopupList::toInt64(entry[2]);
    return entry[0];
}

bool IAVN::checkExpireTransId(const std::string& id)
{
    const bool removed = expire(buyList(), id, 2);
    mCheckBuy = !buyList().newestWith(1, mCurrUserId).empty();
    return removed;
}

void IAVN::addIdSuccessHTTP(const std::string& tranId, const std::string& userId, int amount)
{
    if (!TopupList::isSafeField(tranId) || !TopupList::isSafeField(userId)) return;
    engine::UserDefault::Transaction save;
    reportList().prepend({tranId, userId, std::to_string(amount)});
    // Memory follows the store: a report that is not saved is not sent, or its confirmation would find nothing
    // to credit.
    if (!save.commit()) {
        ENGINE_LOGE(TAG, "a report could not be saved; it is not sent");
        return;
    }
    loadReportIfIdle(tranId, userId, amount);
}

void IAVN::loadReportIfIdle(const std::string& tranId, const std::string& userId, int amount)
{
    if (mStateSendSuc != 0 || userId != mCurrUserId) return;
    mTranIdSuc = tranId;
    mUserIdSuc = userId;
    mAmountSuc = amount;
    mStateSendSuc = 1;
}

void IAVN::removeIdSuccessHTTP(const std::string& id) { reportList().remove(id); }

void IAVN::getIdSuccessHTTP()
{
    mStateSendSuc = 0;
    const TopupList::Entry entry = reportList().newestWith(1, mCurrUserId);
    if (entry.size() < 3) return;
    mTranIdSuc = entry[0];
    mUserIdSuc = entry[1];
    mAmountSuc = static_cast<int>(TopupList::toInt64(entry[2]));
    mStateSendSuc = 1;
}

void IAVN::update(float)
{
    const int64_t at = now();
    if (mSmsStage == SmsStage::AwaitingResult && at - mSmsSentAt > kSmsResultTimeoutMillis) {
        // The Java side never answered: the client takes SMS again; a top-up saved for it stays pending.
        ENGINE_LOGW(TAG, "no SMS result came; the client takes new SMS again");
        endSms();
    }
    if (mCheckReg) {
        const int64_t period = mCountCheckReg > kEarlyPolls ? kLatePollMillis : kEarlyPollMillis;
        if (mTranIdRegWait == mTranIdReg && !mTranIdRegWait.empty() && at - mTimeReg > kRegTimeoutMillis) {
            mTranIdRegWait.clear();
            Progress::hide();
            if (mRegCallback) mRegCallback(getSupportNumber());
        }
        if (at - mLastCheckReg >= period) {
            mLastCheckReg = at;
            if (!mCheckingReg) {
                ++mCountCheckReg;
                checkStatusReg();
            }
        }
    }
    if (mCheckBuy) {
        const int64_t period = mCountCheckBuy > kEarlyPolls ? kLatePollMillis : kEarlyPollMillis;
        if (at - mLastCheckBuy >= period) {
            mLastCheckBuy = at;
            // A card still waiting for its own "paycard" answer is skipped like a poll still under way.
            if (!mCheckingBuy && !isCardRequestUnderWay(mTranId)) {
                ++mCountCheckBuy;
                checkStatus();
            }
        }
    }
    sendSucHTTP();
}

void IAVN::checkStatus()
{
    if (mTranId.empty()) {
        mCountCheckBuy = 0;
        mTranId = getTransId();
        return;
    }
    mCheckingBuy = true;
    const std::string sent = mTranId;
    send("checksession?tranid=" + encode(sent) + "&gameid=" + encode(kGameId), nullptr,
         [this]() { mCheckingBuy = false; }, [this, sent](const char* text) { onStatusAnswer(sent, text); });
}

void IAVN::onStatusAnswer(const std::string& sent, const char* text)
{
    mCheckingBuy = false;
    const ResultCheck result = getStatusBuy(text);
    // An unreadable answer says nothing about the top-up: like a network failure, the next poll asks again.
    if (result.status == -2) return;
    if (result.sessionid.empty() || result.sessionid != sent) {
        ENGINE_LOGW(TAG, "a status answer about another transaction is ignored");
        return;
    }
    if (result.status == 1 && result.amount > 0) {
        const TopupList::Entry pending = buyList().newestWith(0, sent);
        if (pending.size() >= 3) {
            // Settled and filed for its report in one transaction, under the user who bought it.
            engine::UserDefault::Transaction settle;
            buyList().remove(sent);
            reportList().prepend({sent, pending[1], std::to_string(result.amount)});
            if (!settle.commit()) {
                // Nothing changed, in the store or here: still pending, polled again at its next turn, and no
                // report is sent for it.
                ENGINE_LOGE(TAG, "a credited top-up could not be saved; it is polled again");
                return;
            }
            loadReportIfIdle(sent, pending[1], result.amount);
        }
        mTranId = getTransId();
        return;
    }
    if (result.status == -1) {
        if (!checkExpireTransId(sent)) return;
        mCountCheckBuy = 0;
        mTranId = getTransId();
    } else {
        removeTransId(sent);
        mCountCheckBuy = 0;
        mTranId = getTransId();
    }
    dismissProcessing();
    showNotice(kFailedTopup);
}

void IAVN::checkStatusReg()
{
    if (mTranIdReg.empty()) {
        mCountCheckReg = 0;
        mTranIdReg = getTransIdReg();
        return;
    }
    mCheckingReg = true;
    const std::string sent = mTranIdReg;
    send("checksession?tranid=" + encode(sent) + "&gameid=" + encode(kGameId), nullptr,
         [this]() { mCheckingReg = false; }, [this, sent](const char* text) { onStatusRegAnswer(sent, text); });
}

void IAVN::onStatusRegAnswer(const std::string& sent, const char* text)
{
    mCheckingReg = false;
    const ResultCheck result = getStatusReg(text);
    if (result.status == -2) return;
    if (result.sessionid.empty() || result.sessionid != sent) {
        ENGINE_LOGW(TAG, "a registration answer about another transaction is ignored");
        return;
    }
    const bool owed = mTranIdRegWait == sent;
    if (result.status == 1 && result.amount > 0) {
        engine::UserDefault::getInstance()->setStringForKey("phoneRegsms", result.phonenumber);
        if (owed) {
            mTranIdRegWait.clear();
            if (mRegCallback) mRegCallback(result.phonenumber);
        }
        removeTransIdReg(sent);
        mTranIdReg = getTransIdReg();
    } else if (result.status == -1) {
        if (checkExpireTransIdReg(sent)) {
            mCountCheckReg = 0;
            mTranIdReg = getTransIdReg();
        }
    } else {
        if (owed) {
            mTranIdRegWait.clear();
            if (mRegCallback) mRegCallback("");
        }
        removeTransIdReg(sent);
        mCountCheckReg = 0;
        mTranIdReg = getTransIdReg();
    }
}

void IAVN::sendSucHTTP()
{
    if (mStateSendSuc == 1) {
        mStateSendSuc = 2;
        mTimeSendSuc = now();
        const std::string sent = mTranIdSuc;
        const std::string request = std::string("getexchagne?gameid=") + kGameId + "&platform=ANDROID&tranid=" +
                                    encode(sent) + "&userid=" + encode(mUserIdSuc) + "&amount=" +
                                    std::to_string(mAmountSuc);
        send(request, nullptr, [this]() { mStateSendSuc = 3; },
             [this, sent](const char* text) { onReportAnswer(sent, text); });
    } else if (mStateSendSuc == 3) {
        if (now() - mTimeSendSuc >= kReportRetryMillis) {
            mTimeSendSuc = now();
            getIdSuccessHTTP();
        }
    }
}

void IAVN::onReportAnswer(const std::string& sent, const char* text)
{
    mStateSendSuc = 3;
    const ResultCheck result = getStatussendPlusBuy(text);
    if (result.status == -2) return; // unreadable: sent again after the wait
    if (result.status != 1) {
        if (mDelegate) mDelegate->onResultIAVN(result.status, result.sessionid, result.amount, result.message);
        return;
    }
    if (result.sessionid != sent) {
        ENGINE_LOGW(TAG, "a report answer about another transaction is ignored");
        return;
    }
    mTimeSendSuc = 0;
    const bool told = std::find(mToldConfirmed.begin(), mToldConfirmed.end(), sent) != mToldConfirmed.end();
    // The report leaves the list and the delegate credits in one transaction: a kill in between loses both,
    // and the report is sent again, so the credit happens exactly once.
    engine::UserDefault::Transaction confirm;
    const bool owed = reportList().remove(sent);
    if (owed && !told && mDelegate) mDelegate->onResultIAVN(1, sent, result.amount, result.message);
    if (confirm.commit()) {
        if (owed) mToldConfirmed.push_back(sent);
    } else {
        ENGINE_LOGE(TAG, "a confirmed report could not be saved; it is sent again");
    }
}
