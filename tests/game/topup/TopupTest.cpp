/*
 * Plays whole top-ups and registrations against the scripted server and checks the recorded
 * requests, the saved lists, the notices and what the delegate heard. A pending top-up is saved in
 * "listbuyvn" as id,user,start, with entries separated by ';' and the newest in front. A
 * checksession poll that confirms it files id,user,amount in "listbuySucHTTP", and a getexchagne
 * report that succeeds clears that entry and tells the delegate. Registrations go through
 * "listregacc" instead. Answers have to be scripted before the frame that sends the request, and
 * their effects are read after settle() or tick().
 */
#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "StoreWriteFails.h"
#include "TopupFixture.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/Progress.h"
#include "services/IAVN.h"

namespace {

const std::string kPrefix = "/paymentgame/naptien/";
// Shown when a top-up fails before it is under way: refused by paycard, or never sent.
const char* const kFailed = "Giao dịch thất bại. Xin vui lòng thử lại sau.";
const char* const kProcessing = "Giao dịch đang được xử lý. Xin vui lòng chờ.";
// Shown when a status poll settles a top-up as failed. The line breaks matter, as the checks
// compare the whole message.
const char* const kTopupFailed = "\nNạp tiền không thành công!\n\n";

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Sends an SMS and a card, follows the card to its report, and compares each target as a whole
// string, so the order of the parameters, the spellings "trandId" and "getexchagne" and the
// escapes are all fixed.
TEST_F(TopupTest, QueriesCarryTheServersOwnSpellingsAndEncodeEveryValue)
{
    // A saved false is needed for the check to be asked; without it requests[0] would be another
    // route.
    store()->setBoolForKey("isPasscheckapp", false);
    now_ = IAVN::kReviewStartMillis + IAVN::kReviewLengthMillis; // the last moment of the review window
    server_.answer("checkenablepayment", {R"({"status":0})"});
    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":"NAP B","headnumber":8200}]})"});
    server_.answer("paycard", {R"({"status":1})"});
    server_.answer("checksession", {R"({"status":1,"amount":100,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":100})"});

    client()->init("u1", &delegate_);
    settle();
    client()->sendSms(0);
    settle();
    // The values hold a space, '&', '=', '%' and a letter outside ASCII, each of which has to
    // arrive escaped.
    client()->sendCard("S 1&2", "C=3%", "Viettel ă");
    const std::string card = client()->getTranId();
    settle();
    // The clock moves by 1 ms a tick, enough for the poll and then the report, neither of which
    // waits for a full interval the first time.
    tick(1);
    tick(1);
    tick(1);

    const auto requests = server_.requests();
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ(requests[0].target, kPrefix + "checkenablepayment?platform=ANDROID&lang=vi&gameid=2&version=101");
    EXPECT_EQ(requests[1].target, kPrefix + "getsyntax?") << "with its trailing '?'";
    // The id was made before the three ticks, each of which added 1 ms.
    EXPECT_EQ(card, "dev1" + std::to_string(now_.load() - 3));
    EXPECT_EQ(requests[2].target, kPrefix + "paycard?deviceid=dev1&trandId=" + card +
                                      "&cardSeri=S%201%262&provider=Viettel%20%C4%83&cardCode=C%3D3%25&gameid=2");
    EXPECT_EQ(requests[3].target, kPrefix + "checksession?tranid=" + card + "&gameid=2");
    EXPECT_EQ(requests[4].target, kPrefix + "getexchagne?gameid=2&platform=ANDROID&tranid=" + card +
                                      "&userid=u1&amount=100");
}

// Each case starts a new client at a chosen time and counts the checks it asks for. The window
// includes its last millisecond: at start + length the server is asked and its status 0 refuses,
// one millisecond later nothing is asked and the client passes.
TEST_F(TopupTest, TheReviewWindowDecidesWhetherTheCheckIsAsked)
{
    struct Case {
        bool saved;
        int64_t at;
        size_t requests;
        bool passed;
    };
    const Case cases[] = {
        {true, IAVN::kReviewStartMillis, 0, true}, // a fresh install reads true
        {false, IAVN::kReviewStartMillis + IAVN::kReviewLengthMillis, 1, false},
        {false, IAVN::kReviewStartMillis + IAVN::kReviewLengthMillis + 1, 0, true},
    };
    server_.answer("checkenablepayment", {R"({"status":0})"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        IAVN::resetForTests();
        store()->deleteValueForKey("isPasscheckapp");
        if (!c.saved) store()->setBoolForKey("isPasscheckapp", false);
        now_ = c.at;
        // The server's record runs on through the cases, so only the difference belongs to this
        // one.
        const size_t before = server_.requests("checkenablepayment").size();
        client()->checkBuyvn();
        settle();
        EXPECT_EQ(server_.requests("checkenablepayment").size() - before, c.requests);
        EXPECT_EQ(client()->isPassCheck(), c.passed);
        EXPECT_EQ(client()->isIAVN(), c.passed) << "offered on a Vietnamese device exactly when passed";
    }
}

// Follows one card from sendCard to the credit over 400 seconds of test time: six pending polls, a
// seventh that confirms, a report answered with status 0 and a second one that succeeds.
TEST_F(TopupTest, ACardIsPolledAtAFallingRateThenReportedAndToldOnce)
{
    server_.answer("paycard", {R"({"status":1})"});
    const std::string pending = R"({"status":-1,"sessionid":"{id}"})";
    server_.answer("checksession", {pending, pending, pending, pending, pending, pending,
                                    R"({"status":1,"amount":100,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":0,"tranid":"{id}"})", R"({"status":1,"tranid":"{id}","amount":100,"message":"ok"})"});
    client()->init("u1", &delegate_);
    const int64_t start = now_;
    client()->sendCard("serial", "code", "VT");
    settle();
    EXPECT_EQ(noticeShown(), kProcessing);
    const std::string id = client()->getTranId();
    for (int second = 0; second < 400; ++second) tick(1000);

    std::vector<int64_t> polls;
    // tick() settles before the clock moves again, so each request carries the time of its own
    // tick and the division gives whole seconds.
    for (int64_t t : server_.times("checksession")) polls.push_back((t - start) / 1000);
    // The first poll comes with the first update after the card's answer, the next five 10 s
    // apart, and after six polls the gap grows to 300 s: 51 + 300 = 351.
    EXPECT_EQ(polls, (std::vector<int64_t>{1, 11, 21, 31, 41, 51, 351}));
    const auto reports = server_.times("getexchagne");
    ASSERT_EQ(reports.size(), 2u);
    // Sent again at the first update once 5000 ms have passed (these updates come a second apart).
    EXPECT_GE(reports[1] - reports[0], 5000);
    EXPECT_LE(reports[1] - reports[0], 6000);
    // The delegate hears both report answers, but only the second carries the credit.
    ASSERT_EQ(delegate_.heard.size(), 2u);
    EXPECT_EQ(delegate_.heard[0].status, 0);
    EXPECT_EQ(delegate_.heard[1].status, 1);
    EXPECT_EQ(delegate_.heard[1].tranId, id);
    EXPECT_EQ(delegate_.heard[1].amount, 100);
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "");
    EXPECT_FALSE(client()->isCheckBuy());
}

/// One pending top-up saved by hand, one status answer, and what is left.
struct AnswerCase {
    const char* name;
    std::string body;
    // Millis from the entry's start to the poll; the limit is 3600000.
    int64_t age;
    bool kept;
    bool failureNotice;
};

// Each case saves two entries, polls the first and checks what happened to both. Only an answer
// with a status and the same session id may settle an entry; anything else leaves it for a later
// poll. The hour is inclusive: an age of 3600000 stays and 3600001 is dropped.
TEST_F(TopupTest, StatusAnswersSettleOnlyTheirOwnTransaction)
{
    const AnswerCase cases[] = {
        {"credited", R"({"status":1,"amount":50,"sessionid":"{id}"})", 0, false, false},
        {"status 1 with amount 0 is a refusal", R"({"status":1,"amount":0,"sessionid":"{id}"})", 0, false, true},
        {"refused", R"({"status":0,"sessionid":"{id}"})", 0, false, true},
        {"pending at exactly the hour stays", R"({"status":-1,"sessionid":"{id}"})", 3600000, true, false},
        {"pending past the hour is dropped", R"({"status":-1,"sessionid":"{id}"})", 3600001, false, true},
        {"an unreadable answer removes nothing", "<html>proxy error</html>", 0, true, false},
        {"an answer without a status removes nothing", R"({"sessionid":"{id}"})", 0, true, false},
        {"an answer about another transaction changes nothing", R"({"status":0,"sessionid":"other"})", 0, true, false},
        {"an answer with an empty id changes nothing", R"({"status":0,"sessionid":""})", 0, true, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        IAVN::resetForTests();
        store()->setStringForKey("listbuyvn", "");
        store()->setStringForKey("listbuySucHTTP", "");
        dismissAll();
        const std::string id = "dev1" + std::to_string(now_.load() - c.age);
        // The second entry started at 5, far more than an hour ago, so it would vanish if expiry
        // were applied to more than the polled entry.
        store()->setStringForKey("listbuyvn", id + ",u1," + std::to_string(now_.load() - c.age) + ";keep,u1,5");
        server_.answer("checksession", {c.body});
        server_.answer("getexchagne", {R"({"status":0,"tranid":"{id}"})"});
        client()->init("u1", &delegate_);
        ASSERT_EQ(client()->getTranId(), id);
        // tick() would move the clock and push the entry at exactly the hour over the limit.
        client()->checkStatus(); // the poll itself, at the entry's age
        settle();
        const std::string list = store()->getStringForKey("listbuyvn");
        // The trailing comma makes this a match on the whole id at the front of the list.
        EXPECT_EQ(list.find(id + ",") == 0, c.kept) << list;
        EXPECT_NE(list.find("keep,u1,5"), std::string::npos) << "the other pending top-up is never touched";
        EXPECT_EQ(noticeShown() == kTopupFailed, c.failureNotice);
    }
    // The credited row filed its report under the buyer's id.
}

// The entry of "u12" stands first, yet init("u1") has to pick "tx9": a search for "u1" inside the
// text would stop at the wrong entry.
TEST_F(TopupTest, ACreditIsFiledUnderTheBuyerAndMatchedOnWholeFields)
{
    // "u1" is contained in "u12" and in the other transaction ids: whole fields never mix them up.
    store()->setStringForKey("listbuyvn", "tx-u1-9,u12,5;tx9,u1," + std::to_string(now_.load()));
    server_.answer("checksession", {R"({"status":1,"amount":70,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":0,"tranid":"{id}"})"});
    client()->init("u1", &delegate_);
    EXPECT_EQ(client()->getTranId(), "tx9");
    client()->checkStatus();
    settle();
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "tx-u1-9,u12,5");
    EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "tx9,u1,70");

    EXPECT_TRUE(client()->addTransid("tx9", "u1", 1));
    // A known id returns true without being written again: the saved start stays 1, not 2.
    EXPECT_TRUE(client()->addTransid("tx9", "u1", 2)) << "already saved";
    // ',' parts the fields and ';' the entries, so an id or user holding either would be read back
    // as something else.
    EXPECT_FALSE(client()->addTransid("a,b", "u1", 1));
    EXPECT_FALSE(client()->addTransid("x", "u;1", 1));
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "tx9,u1,1;tx-u1-9,u12,5")
        << "added once per id; ids holding a separator are refused";
}

// Tries each unusable address with a card and with an SMS. The refusal has to leave nothing saved:
// an entry in "listbuyvn" would be polled though the server never had the top-up.
TEST_F(TopupTest, WithNoUsableServerCardAndSmsAreRefusedAtOnceAndNothingIsSaved)
{
    server_.answer("paycard", {R"({"status":1})"});
    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":"NAP B","headnumber":8200}]})"});
    const std::string bases[] = {
        "", // the build's default setting
        // The same server under another name than 127.0.0.1: plain http there would cross a network in the clear.
        "http://localhost:" + std::to_string(server_.port()),
        "ftp://127.0.0.1:" + std::to_string(server_.port()),
        "https://",
    };
    client()->init("u1", &delegate_);
    for (const std::string& base : bases) {
        SCOPED_TRACE(base);
        IAVN::setServerBase(base);
        for (const bool card : {true, false}) {
            SCOPED_TRACE(card ? "card" : "SMS");
            if (card) {
                client()->sendCard("s", "c", "p");
            } else {
                client()->sendSms(0);
            }
            settle();
            EXPECT_EQ(noticeShown(), kFailed);
            EXPECT_EQ(dialogCount(), 1) << "no busy indicator left behind";
            EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
            EXPECT_FALSE(client()->isSmsUnderWay());
            EXPECT_FALSE(client()->isCheckBuy()) << "nothing to poll";
            dismissAll();
            // Ids are made from the clock, so the next attempt gets one of its own.
            now_ += 5;
        }
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(TopupTest, ARequestThatFailsShowsNothingAndHidesTheBusyIndicator)
{
    client()->init("u1", &delegate_);
    // Set after init() and before the card, so that the card's request is the one that finds
    // nobody listening.
    IAVN::setServerBase("http://127.0.0.1:" + std::to_string(testenv::TestHttpServer::unusedPort()));
    client()->sendCard("s", "c", "p");
    settle();
    EXPECT_EQ(noticeShown(), "") << "a failed request shows nothing";
    EXPECT_EQ(Progress::mInstance, nullptr) << "and hides the busy indicator";
    EXPECT_NE(store()->getStringForKey("listbuyvn").find(client()->getTranId()), std::string::npos)
        << "the card may have reached the server: it stays pending and is polled";
}

// The server gives a session it has not registered yet as refused, not as pending: a poll that overtakes the
// card's own request would drop an accepted card.
TEST_F(TopupTest, ACardIsNotPolledBeforeItsOwnRequestHasEnded)
{
    std::atomic<bool> paycardAnswered{false};
    server_.hold("paycard");
    // serve() waits before it calls the function, so the flag turns true only after
    // release("paycard").
    server_.answerWith("paycard", [&](const PaymentServer::Request&) {
        paycardAnswered = true;
        return std::string(R"({"status":1})");
    });
    // Plays the refusal of an unknown session: one poll sent too early would drop the entry and
    // show kTopupFailed.
    server_.answerWith("checksession", [&](const PaymentServer::Request&) {
        return std::string(paycardAnswered ? R"({"status":1,"amount":100,"sessionid":"{id}"})"
                                           : R"({"status":0,"sessionid":"{id}"})");
    });
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":100})"});
    client()->init("u1", &delegate_);
    client()->sendCard("serial", "code", "VT");
    const std::string card = client()->getTranId();
    // Forty seconds hold several poll turns of 10 s, each of which has to be passed over.
    for (int second = 0; second < 40; ++second) tick(1000);
    EXPECT_EQ(server_.heldCount(), 1) << "the card's request is still with the server";
    EXPECT_TRUE(server_.requests("checksession").empty());
    EXPECT_EQ(store()->getStringForKey("listbuyvn").find(card + ","), 0u) << "still pending";
    EXPECT_FALSE(isNoticeOnScreen(kTopupFailed));

    server_.release("paycard");
    settle();
    EXPECT_EQ(noticeShown(), kProcessing);
    for (int second = 0; second < 30; ++second) tick(1000);
    EXPECT_FALSE(isNoticeOnScreen(kTopupFailed));
    ASSERT_EQ(delegate_.heard.size(), 1u);
    EXPECT_EQ(delegate_.heard[0].status, 1);
    EXPECT_EQ(delegate_.heard[0].tranId, card);
    EXPECT_EQ(delegate_.heard[0].amount, 100);
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "");

    // A card whose request failed is polled again: the server may have had it.
    server_.answer("checksession", {R"({"status":-1,"sessionid":"{id}"})"});
    // Only the card's request fails; the address is put back before the tick, so that the poll can
    // get through.
    IAVN::setServerBase("http://127.0.0.1:" + std::to_string(testenv::TestHttpServer::unusedPort()));
    client()->sendCard("serial", "code", "VT");
    const std::string failed = client()->getTranId();
    settle();
    IAVN::setServerBase(server_.baseUrl());
    const size_t before = server_.requests("checksession").size();
    // One tick is enough, as the first poll does not wait for the 10 s interval.
    tick(1000);
    ASSERT_EQ(server_.requests("checksession").size(), before + 1);
    EXPECT_EQ(testenv::TestHttpServer::queryValue(server_.requests("checksession").back().query, "tranid"), failed);
}

// A poll that falls due while the previous one is unanswered is skipped, and the time mark still moves.
TEST_F(TopupTest, APollDueWhileThePreviousIsUnansweredIsSkipped)
{
    // Loaded from the store rather than sent now, the entry gets its first poll after 10 s instead
    // of at the first update.
    store()->setStringForKey("listbuyvn", "tx5,u1," + std::to_string(now_.load()));
    server_.answer("checksession", {R"({"status":-1,"sessionid":"{id}"})"});
    server_.hold("checksession");
    client()->init("u1", &delegate_);
    // Polled at 10 s; due again at 20 s while unanswered: skipped, the next one due at 30 s.
    for (int second = 0; second < 25; ++second) tick(1000);
    EXPECT_EQ(server_.requests("checksession").size(), 1u);
    server_.release("checksession");
    settle();
    // 25 + 4 = 29 s: the turn at 30 s has not come, though the last poll sent was 19 s ago.
    for (int second = 0; second < 4; ++second) tick(1000);
    EXPECT_EQ(server_.requests("checksession").size(), 1u) << "the skipped poll moved the time mark";
    tick(1000);
    EXPECT_EQ(server_.requests("checksession").size(), 2u);
    EXPECT_EQ(client()->getCountCheckBuy(), 2) << "only the polls sent count";
}

// The credit has to be saved in "listbuySucHTTP" before the entry leaves "listbuyvn". When the
// save is refused, the top-up stays pending, nothing is reported, and the next poll confirms it
// again. A report sent without the save would use up the one exchange, and a repeat would only be
// answered as already done.
TEST_F(TopupTest, ACreditWhoseSaveFailsStaysPendingAndIsReportedOnceSaved)
{
    const std::string id = "dev1" + std::to_string(now_.load());
    store()->setStringForKey("listbuyvn", id + ",u1," + std::to_string(now_.load()));
    server_.answer("checksession", {R"({"status":1,"amount":50,"sessionid":"{id}"})"});
    // The exchange is made by the first report of a transaction; a later one is answered as already done.
    std::set<std::string> exchanged;
    std::mutex exchangedMutex;
    server_.answerWith("getexchagne", [&](const PaymentServer::Request& request) {
        std::lock_guard<std::mutex> lock(exchangedMutex);
        // insert().second is true only for an id not seen before, which marks the first report.
        const bool first = exchanged.insert(testenv::TestHttpServer::queryValue(request.query, "tranid")).second;
        const std::string amount = testenv::TestHttpServer::queryValue(request.query, "amount");
        // The amount is echoed from the request, so the 50 and 20 heard below prove what the
        // client sent; "{id}" is filled in by serve() afterwards.
        return first ? R"({"status":1,"tranid":"{id}","amount":)" + amount + "}"
                     : std::string(R"({"status":0,"tranid":"{id}","message":"already exchanged"})");
    });
    client()->init("u1", &delegate_);
    {
        StoreWriteFails refused("listbuySucHTTP");
        client()->checkStatus();
        settle();
        // Gives a report held only in memory the chance to go out, which the empty getexchagne
        // record then rules out.
        tick(1);
    }
    EXPECT_EQ(store()->getStringForKey("listbuyvn").find(id + ","), 0u) << "still pending, as the store has it";
    EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "");
    EXPECT_EQ(client()->getStateSendSuc(), 0) << "nothing to report";
    EXPECT_TRUE(server_.requests("getexchagne").empty());
    EXPECT_TRUE(client()->isCheckBuy());
    EXPECT_EQ(client()->getTranId(), id);

    for (int second = 0; second < 30; ++second) tick(1000);
    ASSERT_EQ(delegate_.heard.size(), 1u);
    EXPECT_EQ(delegate_.heard[0].status, 1);
    EXPECT_EQ(delegate_.heard[0].tranId, id);
    EXPECT_EQ(delegate_.heard[0].amount, 50);
    EXPECT_EQ(server_.requests("checksession").size(), 2u) << "polled again at its next turn";
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "");

    // A report filed on its own follows the same rule.
    {
        StoreWriteFails refused("listbuySucHTTP");
        client()->addIdSuccessHTTP("tx2", "u1", 20);
    }
    EXPECT_EQ(client()->getStateSendSuc(), 0);
    EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "");
    // The refused call left nothing behind, so the same id is taken as new.
    client()->addIdSuccessHTTP("tx2", "u1", 20);
    EXPECT_EQ(client()->getStateSendSuc(), 1);
    EXPECT_EQ(client()->getTranIdSuc(), "tx2");
    tick(1);
    ASSERT_EQ(delegate_.heard.size(), 2u);
    EXPECT_EQ(delegate_.heard[1].tranId, "tx2");
    EXPECT_EQ(delegate_.heard[1].amount, 20);
}

// A top-up whose pending entry cannot be saved is not sent: paid, it could never be credited, as the server's
// confirmation would find nothing to settle. The player sees the failure notice and may try again.
TEST_F(TopupTest, ATopupWhosePendingEntryCannotBeSavedIsNotSent)
{
    server_.answer("paycard", {R"({"status":1})"});
    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":"NAP B","headnumber":8200}]})"});
    server_.answer("checksession", {R"({"status":1,"amount":100,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":100})"});
    // Both ways run the same sequence: a refused save, a wait that proves nothing was sent or
    // polled, then a second try that goes through.
    for (const bool card : {true, false}) {
        SCOPED_TRACE(card ? "card" : "SMS");
        dismissAll(); // before the client goes: the processing notice calls it when dismissed
        IAVN::resetForTests();
        delegate_.heard.clear();
        client()->init("u1", &delegate_);
        const size_t cards = server_.requests("paycard").size();
        const size_t polls = server_.requests("checksession").size();
        const auto start = [this, card]() {
            if (card) {
                client()->sendCard("serial", "code", "VT");
            } else {
                client()->sendSms(0);
            }
            settle();
        };
        {
            StoreWriteFails refused("listbuyvn");
            start();
        }
        EXPECT_EQ(server_.requests("paycard").size(), cards) << "the card left with nothing saved";
        EXPECT_FALSE(client()->isSmsUnderWay()) << "the one-SMS guard ends";
        EXPECT_EQ(noticeShown(), kFailed);
        EXPECT_EQ(dialogCount(), 1) << "no busy indicator or processing notice left behind";
        EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
        EXPECT_FALSE(client()->isCheckBuy()) << "memory follows the store";
        EXPECT_EQ(client()->getTranId(), "");
        // Longer than the 10 s poll interval, so an entry living on in memory would show as a
        // poll.
        for (int second = 0; second < 15; ++second) tick(1000);
        EXPECT_EQ(server_.requests("checksession").size(), polls) << "nothing to poll";
        dismissAll();

        // The store takes writes again: the next try is saved, sent, polled and credited once.
        start();
        const std::string id = client()->getTranId();
        ASSERT_NE(id, "");
        if (card) {
            EXPECT_EQ(server_.requests("paycard").size(), cards + 1);
        } else {
            EXPECT_TRUE(client()->isSmsUnderWay());
            // An SMS counts as sent only when onSendSMS(1) reports it, and the processing notice
            // follows that.
            client()->onSendSMS(1);
        }
        EXPECT_EQ(noticeShown(), kProcessing);
        for (int second = 0; second < 15; ++second) tick(1000);
        ASSERT_EQ(delegate_.heard.size(), 1u);
        EXPECT_EQ(delegate_.heard[0].tranId, id);
        EXPECT_EQ(delegate_.heard[0].amount, 100);
        EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
        EXPECT_EQ(store()->getStringForKey("listbuySucHTTP"), "");
    }
}

// Covers the two refusals after the entry is saved: status 0 for a card and a result of 0 for an
// SMS. Both have to take the entry out again, or it would be polled for nothing.
TEST_F(TopupTest, RefusedCardAndSmsNotSentLeaveNothingPending)
{
    server_.answer("paycard", {R"({"status":0})"});
    client()->init("u1", &delegate_);
    client()->sendCard("s", "c", "p");
    settle();
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
    EXPECT_EQ(noticeShown(), kFailed);

    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":"NAP B","headnumber":8200}]})"});
    client()->sendSms(1);
    settle();
    EXPECT_TRUE(client()->isSmsUnderWay());
    EXPECT_NE(store()->getStringForKey("listbuyvn"), "") << "saved before the SMS left";
    client()->sendSms(0);
    EXPECT_EQ(server_.requests("getsyntax").size(), 1u);
    client()->onSendSMS(0); // not sent
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
    EXPECT_FALSE(client()->isSmsUnderWay());
    client()->onSendSMS(1); // a late second answer records nothing
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
}

// A syntax list that fails or gives fewer than two syntaxes ends the one-SMS guard at once: each next sendSms
// asks again. An SMS whose result never comes holds it for its bound only.
TEST_F(TopupTest, SyntaxListsAndTheSmsBound)
{
    struct Case {
        const char* list;
        bool sent;
        bool notice;
    };
    // Two entries are the minimum, even for index 0; the last case has two, and its null syntax at
    // index 1 does not stop index 0.
    const Case cases[] = {
        {R"({"list":[]})", false, true},
        {R"({"list":[{"syntax":"NAP A","headnumber":8700}]})", false, true},
        {R"({"list":null})", false, true},
        {"<html>proxy error</html>", false, true},
        {kCutOff.c_str(), false, false}, // a failed request shows nothing
        {R"({"list":[{"syntax":"NAP A","headnumber":8700},{"syntax":null,"headnumber":8200}]})", true, false},
    };
    client()->init("u1", &delegate_);
    // Counted up in each case: a list that was no use is not kept, so the next sendSms() has to
    // fetch again.
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        server_.answer("getsyntax", {c.list});
        client()->sendSms(0);
        settle();
        EXPECT_EQ(server_.requests("getsyntax").size(), ++asked);
        EXPECT_EQ(client()->isSmsUnderWay(), c.sent);
        EXPECT_EQ(store()->getStringForKey("listbuyvn") != "", c.sent);
        EXPECT_EQ(noticeShown(), c.notice ? kFailed : "");
        EXPECT_EQ(Progress::mInstance, nullptr);
        dismissAll();
    }
    // The result never comes: after the bound the client takes SMS again, the top-up still pending.
    ASSERT_TRUE(client()->isSmsUnderWay());
    const std::string first = client()->getTranId();
    now_ += IAVN::kSmsResultTimeoutMillis;
    // update() is called without tick() to keep the clock exactly on the bound, where the guard
    // still holds; it ends 1 ms later.
    client()->update(0.f);
    EXPECT_TRUE(client()->isSmsUnderWay()) << "not at the bound itself";
    now_ += 1;
    client()->update(0.f);
    EXPECT_FALSE(client()->isSmsUnderWay());
    client()->sendSms(1);
    EXPECT_TRUE(client()->isSmsUnderWay()) << "the next SMS is taken, from the list already read";
    EXPECT_EQ(server_.requests("getsyntax").size(), asked);
    EXPECT_EQ(dialogCount(), 0);
    const std::string list = store()->getStringForKey("listbuyvn");
    // The new entry stands in front and the unanswered one behind its ';', so the timeout frees
    // the guard but drops nothing.
    EXPECT_EQ(list.find(client()->getTranId() + ","), 0u);
    EXPECT_NE(list.find(";" + first + ","), std::string::npos);
}

// A syntax the client cannot send, once the list has come, ends the one-SMS guard too: the next sendSms is taken.
TEST_F(TopupTest, AnSmsThatCannotBeSentLeavesTheClientFree)
{
    server_.answer("getsyntax", {R"({"list":[{"syntax":"NAP A","headnumber":0},{"syntax":"NAP B","headnumber":8200}]})"});
    struct Case {
        const char* what;
        int index;
        const char* deviceId;
        bool notice;
    };
    // Only the bad short number brings a notice; the other cases fail silently.
    const Case cases[] = {
        {"a short number of 0", 0, "dev1", true},
        {"an index past the list", 2, "dev1", false},
        {"a negative index", -1, "dev1", false},
        {"a device id that holds a separator", 1, "dev,1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IAVN::resetForTests();
        store()->setStringForKey("listbuyvn", "");
        client()->init("u1", &delegate_);
        // Set before sending because the id is made from it at that time; "dev,1" would put a ','
        // into the id, which cannot be saved.
        AppManager::mDeviceId = c.deviceId;
        client()->sendSms(c.index); // the list is fetched first
        settle();
        EXPECT_FALSE(client()->isSmsUnderWay());
        EXPECT_EQ(noticeShown(), c.notice ? kFailed : "");
        EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
        dismissAll();
        AppManager::mDeviceId = "dev1";
        // The list is in memory by now, so the result is checked without settle().
        client()->sendSms(1);
        EXPECT_TRUE(client()->isSmsUnderWay());
        EXPECT_EQ(store()->getStringForKey("listbuyvn").find(client()->getTranId() + ",u1,"), 0u);
    }
}

// The wait for a registration ends after more than 20000 ms: at 20000 nothing happens, at 20001
// the callback gets the support number set by the fixture. The entry stays pending, so a later
// answer still saves the phone number without a second callback.
TEST_F(TopupTest, RegistrationTimesOutAfter20000MillisAndCallsBackOnce)
{
    server_.answer("checksession", {R"({"status":-1,"sessionid":"{id}"})"});
    client()->init("u1", &delegate_);
    std::vector<std::string> calls;
    client()->regAcc("8088", "REG", [&calls](const std::string& number) { calls.push_back(number); });
    client()->onSendSMS(1);
    const std::string reg = client()->getTranIdReg();
    now_ += 20000;
    client()->update(0.f);
    settle();
    EXPECT_TRUE(calls.empty()) << "not at 20000 ms";
    EXPECT_NE(Progress::mInstance, nullptr) << "busy while the registration is awaited";
    now_ += 1;
    client()->update(0.f);
    settle();
    EXPECT_EQ(calls, std::vector<std::string>{"1900 0000"});
    EXPECT_EQ(Progress::mInstance, nullptr);

    server_.answer("checksession", {R"({"status":1,"amount":1,"phonenumber":"0912","sessionid":"{id}"})"});
    tick(10000);
    EXPECT_EQ(store()->getStringForKey("phoneRegsms"), "0912") << "a late answer is still saved";
    EXPECT_EQ(calls.size(), 1u) << "but calls back no second time";
    EXPECT_EQ(store()->getStringForKey("listregacc"), "");
}

// The first poll is closed without an answer and must count neither as a refusal nor as the end of
// polling. serve() logs it before closing, so both polls appear in times().
TEST_F(TopupTest, APollCutOffByTheNetworkIsAskedAgain)
{
    store()->setStringForKey("listbuyvn", "tx5,u1," + std::to_string(now_.load()));
    server_.answer("checksession", {kCutOff, R"({"status":1,"amount":20,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":20})"});
    client()->init("u1", &delegate_);
    // Room for the polls at 10 s and 20 s; a third turn at 30 s must find nothing left to ask.
    for (int second = 0; second < 30; ++second) {
        tick(1000);
        settle();
    }
    EXPECT_EQ(server_.times("checksession").size(), 2u);
    ASSERT_EQ(delegate_.heard.size(), 1u);
    EXPECT_EQ(delegate_.heard[0].tranId, "tx5");
    EXPECT_EQ(delegate_.heard[0].amount, 20);
    EXPECT_EQ(store()->getStringForKey("listbuyvn"), "");
}

// The old entry is already past the hour but is not touched until this run registers itself. The
// new registration is polled first and confirmed; then the old one, answered as pending, is
// dropped for its age.
TEST_F(TopupTest, ARegistrationLeftFromAnEarlierRunIsPolledAfterTheNewOneAndExpires)
{
    const int64_t old = now_.load() - IAVN::kExpiryMillis - 1;
    store()->setStringForKey("listregacc", "old1," + std::to_string(old));
    // The queue belongs to the route, not to an id: the first poll gets the confirmation whoever
    // it asks for, which is why the order of the ids is checked.
    server_.answer("checksession", {R"({"status":1,"amount":1,"phonenumber":"0912","sessionid":"{id}"})",
                                    R"({"status":-1,"sessionid":"{id}"})"});
    client()->init("u1", &delegate_);
    for (int second = 0; second < 5; ++second) tick(1000);
    EXPECT_TRUE(server_.times("checksession").empty()) << "left alone until this run registers";

    std::vector<std::string> calls;
    client()->regAcc("8088", "REG", [&calls](const std::string& number) { calls.push_back(number); });
    client()->onSendSMS(1);
    const std::string reg = client()->getTranIdReg();
    for (int second = 0; second < 30; ++second) {
        tick(1000);
        settle();
    }
    std::vector<std::string> asked;
    for (const auto& r : server_.requests("checksession"))
        asked.push_back(testenv::TestHttpServer::queryValue(r.query, "tranid"));
    EXPECT_EQ(asked, (std::vector<std::string>{reg, "old1"}));
    EXPECT_EQ(calls, std::vector<std::string>{"0912"});
    EXPECT_EQ(store()->getStringForKey("phoneRegsms"), "0912");
    EXPECT_EQ(store()->getStringForKey("listregacc"), "") << "the old one, still pending past the hour, is dropped";
}

// The answer carries a status but names another session, so it must neither call back nor remove
// the entry.
TEST_F(TopupTest, ARegistrationAnswerAboutAnotherTransactionChangesNothing)
{
    server_.answer("checksession", {R"({"status":0,"sessionid":"other"})"});
    client()->init("u1", &delegate_);
    std::vector<std::string> calls;
    client()->regAcc("8088", "REG", [&calls](const std::string& number) { calls.push_back(number); });
    client()->onSendSMS(1);
    const std::string reg = client()->getTranIdReg();
    // Five seconds stay below the 20000 ms timeout, which would call back by itself.
    for (int second = 0; second < 5; ++second) {
        tick(1000);
        settle();
    }
    // Without an answered poll the checks below would prove nothing.
    ASSERT_FALSE(server_.times("checksession").empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store()->getStringForKey("listregacc").find(reg + ","), 0u) << "still pending";
}

// A filed credit carries its buyer, and only that buyer's client may report it. With "u1" signed
// in the entry of "u2" waits in the store; a new client for "u2" loads it and reports it to its
// own delegate.
TEST_F(TopupTest, AnotherUsersCreditIsReportedOnlyWhenThatUserIsBack)
{
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":50})"});
    client()->init("u1", &delegate_);
    client()->addIdSuccessHTTP("tx7", "u2", 50);
    // Ten seconds, twice the 5000 ms after which a report is sent again, leave time for a wrong
    // one to show.
    for (int second = 0; second < 10; ++second) tick(1000);
    EXPECT_TRUE(server_.times("getexchagne").empty());
    EXPECT_TRUE(delegate_.heard.empty()) << "never credited to the player signed in now";

    IAVN::resetForTests();
    RecordingDelegate second;
    client()->init("u2", &second);
    for (int i = 0; i < 3; ++i) {
        tick(1000);
        settle();
    }
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].tranId, "tx7");
    EXPECT_EQ(second.heard[0].amount, 50);
}

// Checks what outlives the client: a pending top-up keeps its id over a restart and is credited
// once to the new delegate, and a report saved earlier goes out although nothing is pending.
TEST_F(TopupTest, ARestartResumesThePendingTopupAndReportsItOnce)
{
    server_.answer("paycard", {R"({"status":1})"});
    server_.answer("checksession", {R"({"status":-1,"sessionid":"{id}"})"});
    client()->init("u1", &delegate_);
    client()->sendCard("s", "c", "p");
    settle();
    const std::string id = client()->getTranId();

    // A new process on the same store.
    IAVN::resetForTests();
    engine::UserDefault::purgeForTests();
    server_.answer("checksession", {R"({"status":1,"amount":30,"sessionid":"{id}"})"});
    server_.answer("getexchagne", {R"({"status":1,"tranid":"{id}","amount":30})"});
    RecordingDelegate second;
    client()->init("u1", &second);
    EXPECT_EQ(client()->getTranId(), id);
    for (int i = 0; i < 15; ++i) tick(1000); // polled 10 s after it started
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].tranId, id);
    EXPECT_EQ(second.heard[0].status, 1);

    // A report owed from an earlier run is loaded by init even with no top-up pending.
    IAVN::resetForTests();
    store()->setStringForKey("listbuySucHTTP", "old1,u1,40");
    RecordingDelegate third;
    client()->init("u1", &third);
    EXPECT_EQ(client()->getTranIdSuc(), "old1");
    tick(1);
    ASSERT_EQ(third.heard.size(), 1u);
    EXPECT_EQ(third.heard[0].tranId, "old1");
    // The server confirming it again (a duplicate answer) credits nothing more.
    client()->addIdSuccessHTTP("old1", "u1", 40);
    store()->setStringForKey("listbuySucHTTP", "");
    // More than 5000 ms, so a report still held in memory would have gone out by now.
    tick(6000);
    EXPECT_EQ(third.heard.size(), 1u);
}

// Fixes the two helpers that ids and queries rest on. An id is the device id followed by the
// millis, so the same time gives the same id. encode() keeps letters, '-', '.', '_' and '~' and
// turns the other bytes here into '%' and two capital hex digits, a space into %20 rather than
// '+'.
TEST_F(TopupTest, TransactionIdsAndEncoding)
{
    EXPECT_EQ(IAVN::makeTransactionId(5), IAVN::makeTransactionId(5));
    EXPECT_NE(IAVN::makeTransactionId(5), IAVN::makeTransactionId(6));
    EXPECT_EQ(IAVN::makeTransactionId(1472122949000), "dev11472122949000");
    EXPECT_EQ(IAVN::encode("a b&c=d%e~f-g.h_i"), "a%20b%26c%3Dd%25e~f-g.h_i");
    // The accented letter is three bytes in UTF-8, so it becomes three escapes.
    EXPECT_EQ(IAVN::encode("Nạp"), "N%E1%BA%A1p");
}

} // namespace
