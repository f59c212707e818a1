#pragma once

#include <cstddef>
#include <string>

class IADelegate;

/// The door to the store's billing, shown by the Java class "com/android/vending/billing/helper/BillingHelper".
/// One delegate slot for every purchase: each purchase operation (and restorePurchase) stores its delegate first,
/// replacing the one of a purchase still waiting, whose answer then goes to the new delegate. The bridge owns no
/// delegate and never clears the slot itself. No instances; the slot is touched on the engine's main thread only:
/// the Java side's answer is handed over to the next frame and reads the slot when it runs there.
class IAHelper {
public:
    static IADelegate* mDelegate;

    // Each returns false when the purchase did not start: the Java method could not be found, or the call failed (it
    // threw, or an argument did not convert). The caller then awaits nothing; an answer that still comes is handed
    // over like any other.
    static bool purchase(const std::string& productId, IADelegate* delegate);
    static bool purchaseWithConsume(const std::string& productId, IADelegate* delegate);
    static bool purchaseServer(const std::string& first, const std::string& second, IADelegate* delegate);
    static bool purchaseWithConsumeServer(const std::string& first, const std::string& second, IADelegate* delegate);
    /// Only stores the delegate (null empties the slot, so a late answer is dropped).
    static void restorePurchase(IADelegate* delegate);
    /// Passes the text on to the Java side; the delegate slot is not touched.
    static void onPurchaseServer(const std::string& text);

    /// The answer as the Java side gives it, on the main thread: type 0 and 2 reach onResult, every other type
    /// onResultWithConsume, of the delegate registered now; with none it is dropped.
    static void onPurchase(int type, int result, const std::string& first, const std::string& second);

    /// Saved list of answers that reached the game and were not yet handled: the store forgets an answer once the
    /// game took it, so one caught by a kill before it was handled would be lost. An entry holds its type, result,
    /// the product id (the first text, kept only when it reads as a product id) and the digest of the token (the
    /// second text), under an id unique across launches; the token itself is the receipt and is never stored.
    /// Entries of older builds hold the type and result only, and are handed over with no product and no token.
    static constexpr const char* kKeySavedAnswers = "key_save_iap_answers";
    /// At start, after the delegate is registered: every saved answer is handed over again on the next frame (with
    /// its product id and an empty token), and forgotten once handled.
    static void replaySavedAnswers();
    /// Any thread: saves an answer before it is handed to the main thread; returns its entry id. When the store does
    /// not take the write, returns "": the answer, texts included, is held in memory and handed over only once
    /// saveHeldAnswers() has saved it.
    static std::string saveAnswer(int type, int result, const std::string& first, const std::string& second);
    /// Main thread, called every second while answers are held and when the store answers again: saves each held
    /// answer and hands it over on the next frame; one the store still refuses stays held.
    static void saveHeldAnswers();
    /// Answers held in memory, not saved.
    static size_t heldAnswerCount();
    /// Any thread: true while an answer with this token is held unsaved. The store must keep owing such an answer
    /// (the desktop store asks through the native isAnswerUnsaved after each delivery): a kill would lose it.
    static bool isAnswerUnsaved(const std::string& token);
    /// Tests: a new process holds nothing.
    static void dropHeldAnswersForTests();
    /// Removes the saved entry `id`, once its answer was handled.
    static void forgetAnswer(const std::string& id);

    /// The digest of a token (32 hex characters), "" for an empty token.
    static std::string tokenDigest(const std::string& token);
    /// The digest by which a delegate tells the answer it is handling: while the bridge hands an answer over, that
    /// answer's token digest (for a replayed answer, whose token is not kept, the saved one); otherwise
    /// tokenDigest(token).
    static std::string digestOfAnswer(const std::string& token);
    /// For a delegate, inside its own store transaction: forgets the saved entry of the answer being handed over as
    /// part of that transaction, so the handling and the forgetting are saved together or not at all. The bridge
    /// then leaves the entry alone, also when that transaction fails: the answer is handed over again at the next
    /// start. Does nothing outside a hand-over.
    static void forgetAnswerInHand();
};
