#pragma once

#include <string>

#include "services/IADelegate.h"

class ShopScreen;

/// The store purchase of a coin pack that is awaiting its answer, for the whole process: the delegate the shop
/// registers with IAHelper, so an answer that comes after the shop closed, or after a restart, still credits.
/// The pending pack is saved before the Java call; a paid answer credits the pack's coins and clears the saved
/// pack in one store transaction, so a kill at any moment leaves either both or neither. Any other answer, and a
/// Java method that cannot be found, clear the pack with nothing credited. One purchase at a time: the answers
/// carry nothing the game reads, so a second pack could not be told from the first.
/// Lifetime: created by the first getInstance() and never destroyed. Main thread only.
class ShopPurchase : public IADelegate {
public:
    static constexpr const char* kKeyPendingPack = "key_save_pending_pack";

    static ShopPurchase* getInstance();

    /// At start: a pack saved as pending by an earlier launch is awaited again and this handler takes the bridge's
    /// delegate slot, so the store's redelivered answer is credited; answers the last launch received but did not
    /// handle before it ended are handed over again.
    void restore();
    /// Starts the store purchase of pack 1 to 3. False (nothing started) for another pack or while a pack is
    /// pending, and when the Java method cannot be found (the pack is cleared again).
    bool start(int pack);
    /// 0 when none.
    int getPendingPack() const { return mPendingPack; }

    /// The open shop, told of each credit through displayGift; null when it goes.
    void setShop(ShopScreen* shop) { mShop = shop; }
    /// Forgets the shop when it is the one held.
    void clearShop(ShopScreen* shop);

    void onResult(int result, std::string first, std::string second) override;
    void onResultWithConsume(int result, std::string first, std::string second) override;

    /// Coins of pack 1 to 3 (800, 1800, 5000); 0 for any other pack.
    static int coinsOfPack(int pack);
    /// Store product id of pack 1 to 3; "" for any other pack.
    static std::string productIdOfPack(int pack);

    /// Forgets the pending pack in memory and the shop (tests: a new process; the store is kept).
    void resetForTests();

private:
    ShopPurchase() = default;
    /// Ends the pending purchase: credits `coins` (0: nothing) and clears the saved pack, both or neither.
    void finish(int coins);

    int mPendingPack = 0;
    ShopScreen* mShop = nullptr;
};
