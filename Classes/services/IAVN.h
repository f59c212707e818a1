#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/ResultCheck.h"
#include "services/SendSMSDelegate.h"
#include "services/Syntax.h"

class CommonDialog1;
class IAVNDelegate;

/// The top-up client for Vietnamese players: coins bought by premium SMS or prepaid card, and phone
/// registration by SMS, against the payment server (HTTP GET, JSON answers). Pending top-ups, registrations and
/// the reports owed of credited top-ups are kept in the key-value store, so they survive a kill; update(), called
/// once a frame by the owner, polls and reports them. A singleton for the process; main thread only.
///
/// Money rules: a top-up is saved as pending before its SMS or card request leaves, so a kill or a lost answer
/// leaves something to poll, and when that save fails nothing leaves (the failure notice shows); settling it as
/// credited and filing its report happen in one store transaction; a report confirmed by the server is removed,
/// and told to the delegate, in one transaction, at most once per id.
/// Answers are matched to the transaction id each request was sent for, never to whatever is current.
///
/// One SMS at a time: from the request of the syntax list (or the registration's send) to that SMS's result or
/// its time-out, every other sendSms or regAcc is refused with the failure notice. A card's status is not polled
/// while its own "paycard" request is still under way.
///
/// Transport: the server's base address is a setting; https (verified) by default; plain http is accepted for
/// 127.0.0.1 only (tests). With no usable address set, sendSms and sendCard refuse at once with the failure
/// notice and save nothing. URLs and card codes are never logged.
class IAVN : public SendSMSDelegate {
public:
    static IAVN* mInstance;
    static IAVN* getInstance();

    static constexpr int64_t kEarlyPollMillis = 10000;
    static constexpr int64_t kLatePollMillis = 300000;
    static constexpr int kEarlyPolls = 5;
    static constexpr int64_t kRegTimeoutMillis = 20000;
    static constexpr int64_t kExpiryMillis = 3600000;
    static constexpr int64_t kReportRetryMillis = 5000;
    /// An SMS whose result never comes frees the client this long after it was handed to the Java side.
    static constexpr int64_t kSmsResultTimeoutMillis = 120000;
    static constexpr int64_t kReviewStartMillis = 1472122949000LL;
    static constexpr int64_t kReviewLengthMillis = 259199999LL;

    /// Build configuration's defaults, replaceable at run time (tests point them at a local server).
    static void setServerBase(const std::string& base);
    static const std::string& getServerBase();
    /// The base address is one the client sends to: https, or plain http to 127.0.0.1.
    static bool isServerUsable();
    static void setSupportNumber(const std::string& number);
    static const std::string& getSupportNumber();

    void init(const std::string& userId, IAVNDelegate* delegate);
    void setCurrUserId(const std::string& userId);
    void setDelegate(IAVNDelegate* delegate) { mDelegate = delegate; }
    bool isIAVN() const { return mIsIAVN; }
    bool isPassCheck() const { return mPassCheck; }
    void setPassCheck(bool passed);
    bool checkOverDateReview();
    void checkBuyvn();

    void sendSms(int index);
    void sendCard(const std::string& serial, const std::string& code, const std::string& provider);
    void regAcc(const std::string& number, const std::string& syntax, std::function<void(const std::string&)> callback);
    void onSendSMS(int result) override;
    void update(float dt);

    // Hooks with no effect.
    void setTimeSubmit(int64_t) {}
    void addIdSuccessTCP() {}
    void removeIdSuccessTCP() {}
    void getIdSuccessTCP() {}
    void sendSucTCP() {}
    void onSendSucTCP() {}

    // Answer readers: "Parse Err" is logged for text that does not parse.
    std::vector<Syntax> getListSyntax(const char* text);
    ResultCheck getStatusReg(const char* text);
    ResultCheck getStatusBuy(const char* text);
    int getStatusSendCard(const char* text);
    ResultCheck getStatussendPlusBuy(const char* text);

    // Saved lists and polling (IAVNPending.cpp).
    void addTransidReg(const std::string& tranId, int64_t time);
    void removeTransIdReg(const std::string& id);
    std::string getTransIdReg();
    bool checkExpireTransIdReg(const std::string& id);
    /// Saves the pending entry in its own transaction (idempotent per transaction id); polling follows only a
    /// saved entry. False, with nothing changed, when the ids hold a separator or the save did not commit.
    bool addTransid(const std::string& tranId, const std::string& userId, int64_t time);
    void removeTransId(const std::string& id);
    std::string getTransId();
    bool checkExpireTransId(const std::string& id);
    void addIdSuccessHTTP(const std::string& tranId, const std::string& userId, int amount);
    void removeIdSuccessHTTP(const std::string& id);
    void getIdSuccessHTTP();
    void checkStatus();
    void checkStatusReg();
    void sendSucHTTP();

    /// "%s%lld" of the device id and the wall clock's milliseconds.
    static std::string makeTransactionId(int64_t now);
    /// RFC 3986 percent-encoding of a query value (unreserved characters kept).
    static std::string encode(const std::string& value);

    // Read access for tests.
    const std::string& getTranId() const { return mTranId; }
    const std::string& getTranIdReg() const { return mTranIdReg; }
    const std::string& getTranIdSuc() const { return mTranIdSuc; }
    int getStateSendSuc() const { return mStateSendSuc; }
    bool isCheckBuy() const { return mCheckBuy; }
    bool isCheckReg() const { return mCheckReg; }
    int getCountCheckBuy() const { return mCountCheckBuy; }
    /// From the request of the syntax list (or a registration's send) until the SMS's result or time-out.
    bool isSmsUnderWay() const { return mSmsStage != SmsStage::None; }
    /// The card's "paycard" request has not ended yet (no answer, failure or time-out).
    bool isCardRequestUnderWay(const std::string& tranId) const;
    /// A status or report request is waiting for its answer.
    bool isRequestUnderWay() const { return mCheckingBuy || mCheckingReg || mStateSendSuc == 2; }
    const std::vector<Syntax>& getSyntaxes() const { return mListSyntax; }
    CommonDialog1* getDialogProcessing() const { return mDialogProcessing; }
    /// Forgets everything but the saved lists (a new process on the same store); tests only.
    static void resetForTests();

private:
    IAVN() = default;
    virtual ~IAVN();

    /// Sends `request` (after the path prefix) when the base address allows it; false (logged) otherwise.
    bool send(const std::string& request, std::function<void()> onStart, std::function<void()> onFail,
              std::function<void(const char*)> onText);
    /// Refuses a new SMS while one is under way (logged, with the failure notice) or while no server is usable.
    bool refuseSms(const char* what);
    /// Sends the top-up SMS for `index`; ends the one-SMS guard when it cannot.
    void sendSmsWithSyntax(int index);
    void endSms() { mSmsStage = SmsStage::None; }
    void showNotice(const std::string& message);
    void showProcessing();
    void dismissProcessing();
    /// The card answer's status; `readable` false when the text does not parse or has no integer status.
    int readCardStatus(const char* text, bool* readable);
    void onStatusAnswer(const std::string& sentId, const char* text);
    void onStatusRegAnswer(const std::string& sentId, const char* text);
    void onReportAnswer(const std::string& sentId, const char* text);
    /// Takes a saved report as the one to send when none is loaded and it is the current user's.
    void loadReportIfIdle(const std::string& tranId, const std::string& userId, int amount);

    IAVNDelegate* mDelegate = nullptr;
    bool mIsIAVN = false;
    bool mPassCheck = false;
    std::string mCurrUserId;
    int64_t mLastCheckBuy = -1;
    std::string mTranId;
    bool mCheckBuy = false;
    int mCountCheckBuy = 0;
    std::vector<Syntax> mListSyntax;
    bool mCheckingBuy = false;
    int mIdxSyntax = -1;
    bool mIsReg = false;
    bool mCheckingReg = false;
    bool mCheckReg = false;
    int mCountCheckReg = 0;
    int64_t mLastCheckReg = -1;
    int64_t mTimeReg = 0;
    std::string mTranIdRegWait;
    std::string mTranIdReg;
    int64_t mTimeSendSuc = 0;
    int mStateSendSuc = 0;
    int mAmountSuc = 0;
    std::string mTranIdSuc;
    std::string mUserIdSuc;
    CommonDialog1* mDialogProcessing = nullptr; // retained while held
    std::function<void(const std::string&)> mRegCallback;

    /// The one SMS under way (a top-up or a registration): fetching its syntax list, or handed to the Java side
    /// at mSmsSentAt and awaiting its result.
    enum class SmsStage { None, FetchingSyntax, AwaitingResult };
    SmsStage mSmsStage = SmsStage::None;
    int64_t mSmsSentAt = 0;
    std::string mSmsTranId;
    /// Cards whose "paycard" request has not ended.
    std::vector<std::string> mCardsUnderWay;
    /// Ids already told to the delegate as confirmed in this process.
    std::vector<std::string> mToldConfirmed;
};
