#pragma once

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

    // Each returns false when the Java method could not be found: the call was skipped and no answer will come.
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

    /// Saved list of answers that reached the game and were not yet handed to a delegate: the store forgets an
    /// answer once the game took it, so one caught by a kill before the next frame would be lost. Entries hold the
    /// type and result only (the texts carry the receipt and are never stored).
    static constexpr const char* kKeySavedAnswers = "key_save_iap_answers";
    /// At start, after the delegate is registered: every saved answer is handed over again on the next frame
    /// (with empty texts) and then forgotten.
    static void replaySavedAnswers();
    /// Any thread: saves an answer before it is handed to the main thread; returns its entry id.
    static std::string saveAnswer(int type, int result);
    /// Removes the saved entry `id`, once its answer was handed to the delegate.
    static void forgetAnswer(const std::string& id);
};
