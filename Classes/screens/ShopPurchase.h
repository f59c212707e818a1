#pragma once

#include <string>

#include "services/IADelegate.h"

class ShopScreen;

/// The store purchases of coin packs, for the whole process: the delegate the shop registers with IAHelper, so an
/// answer that comes after the shop closed, or after a restart, still credits.
///
/// An answer is for the pack its product id (the first text) names; when that names no pack, for the pending pack
/// (the last one started; none: nothing is credited). A paid answer credits its pack once per token: the digest of
/// each credited token is kept in the store, written in the same transaction as the coins, the change of the
/// pending pack and the forgetting of the bridge's saved copy of the answer, so a kill or a failed write leaves all
/// of them or none. An answer with no token is credited only for the pending pack. An answer for the pending pack,
/// paid or not, clears it unless it repeats a credited token; an answer for another pack leaves it alone. A new
/// purchase replaces the pending pack; a late answer of an older one still credits its own pack.
/// Lifetime: created by the first getInstance() and never destroyed. Main thread only.
class ShopPurchase : public IADelegate {
public:
    static constexpr const char* kKeyPendingPack = "key_save_pending_pack";
    /// Followed by a token's digest: the pack that token credited.
    static constexpr const char* kKeyCreditedPrefix = "key_save_iap_credited_";

    static ShopPurchase* getInstance();

    /// At start: this handler takes the bridge's delegate slot, so an answer the store redelivers is handled; a pack
    /// saved as pending by an earlier launch is awaited again; answers the last launch received but did not handle
    /// are handed over again.
    void restore();
    /// The store answers again after it did not (AppManager): on the next frame, what restore() could not read is
    /// read, and the answers the bridge held while the store took no write are saved and handed over again.
    void onStoreAnswers();
    /// Starts the store purchase of pack 1 to 3; it becomes the pending pack. False (nothing started, the pending
    /// pack as it was) for another pack, while the saved store takes no write (not synced, or the pending pack's
    /// write fails), and when the Java call failed or its method cannot be found.
    bool start(int pack);
    /// 0 when none.
    int getPendingPack() const { return mPendingPack; }

    /// The open shop, told of each credit through displayGift; null when it goes.
    void setShop(ShopScreen* shop) { mShop = shop; }
    /// Forgets the shop when it is the one held.
    void clearShop(ShopScreen* shop);

    /// Answers of purchase types the shop does not make: handled as unpaid.
    void onResult(int result, std::string first, std::string second) override;
    void onResultWithConsume(int result, std::string first, std::string second) override;

    /// Coins of pack 1 to 3 (800, 1800, 5000); 0 for any other pack.
    static int coinsOfPack(int pack);
    /// Store product id of pack 1 to 3; "" for any other pack.
    static std::string productIdOfPack(int pack);
    /// Pack 1 to 3 of a store product id; 0 for any other text.
    static int packOfProduct(const std::string& productId);

    /// Forgets the pending pack in memory and the shop (tests: a new process; the store is kept).
    void resetForTests();

private:
    ShopPurchase() = default;
    void handle(bool paid, const std::string& first, const std::string& second);
    /// Saves the pending pack (0: none) in a transaction of its own; false when the store did not take it.
    bool setPending(int pack);
    /// The saved pending pack (with `keepStarted`, only when none was started since), and the saved answers handed
    /// over again.
    void readSaved(bool keepStarted);

    int mPendingPack = 0;
    bool mRestoreDue = false; // restore() ran while the store did not answer
    ShopScreen* mShop = nullptr;
};
