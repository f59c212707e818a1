#include "screens/ShopPurchase.h"

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"
#include "screens/ShopScreen.h"
#include "services/IAHelper.h"

namespace {

constexpr const char* kTag = "ShopPurchase";
constexpr int kResultPaid = 1;
constexpr int kFirstPack = 1;
constexpr int kLastPack = 3;

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

bool isStorePack(int pack) { return pack >= kFirstPack && pack <= kLastPack; }

} // namespace

ShopPurchase* ShopPurchase::getInstance()
{
    static ShopPurchase* instance = new ShopPurchase();
    return instance;
}

int ShopPurchase::coinsOfPack(int pack)
{
    switch (pack) {
    case 1:
        return 800;
    case 2:
        return 1800;
    case 3:
        return 5000;
    default:
        return 0;
    }
}

std::string ShopPurchase::productIdOfPack(int pack)
{
    if (!isStorePack(pack)) return std::string();
    return "com.vornix.drovak.package" + std::to_string(pack);
}

void ShopPurchase::restore()
{
    // A stale copy of the pending pack from the store's backup could credit a pack twice.
    store()->addProtectedKey(kKeyPendingPack);
    const int saved = store()->getIntegerForKey(kKeyPendingPack, 0);
    // A value no purchase writes locks nothing; the next purchase overwrites it.
    mPendingPack = isStorePack(saved) ? saved : 0;
    if (mPendingPack != 0) {
        IAHelper::restorePurchase(this);
        ENGINE_LOGI(kTag, "awaiting the store's answer for pack %d of an earlier launch", saved);
    }
    // An answer that reached the last launch but not its next frame.
    IAHelper::replaySavedAnswers();
}

bool ShopPurchase::start(int pack)
{
    if (!isStorePack(pack)) return false;
    if (mPendingPack != 0) {
        ENGINE_LOGI(kTag, "purchase of pack %d refused: pack %d awaits its answer", pack, mPendingPack);
        return false;
    }
    // Saved before the Java call: the answer may come from inside it, or after a kill and a restart.
    mPendingPack = pack;
    store()->setIntegerForKey(kKeyPendingPack, pack);
    if (!IAHelper::purchaseWithConsume(productIdOfPack(pack), this)) {
        finish(0);
        return false;
    }
    return true;
}

void ShopPurchase::clearShop(ShopScreen* shop)
{
    if (mShop == shop) mShop = nullptr;
}

void ShopPurchase::onResult(int, std::string, std::string)
{
    // Purchases of these types are not the shop's: nothing is credited, and the shop is not left locked.
    if (mPendingPack != 0) finish(0);
}

void ShopPurchase::onResultWithConsume(int result, std::string, std::string)
{
    if (mPendingPack == 0) return; // an answer with no purchase of ours awaiting it
    finish(result == kResultPaid ? coinsOfPack(mPendingPack) : 0);
}

void ShopPurchase::finish(int coins)
{
    const int pack = mPendingPack;
    AppManager* app = AppManager::getInstance();
    {
        engine::UserDefault::Transaction transaction;
        if (coins > 0) app->addCoin(coins);
        store()->deleteValueForKey(kKeyPendingPack);
        if (!transaction.commit()) {
            // Nothing reached the file: the balance in memory goes back to the saved one, the pack stays pending.
            if (coins > 0) app->addCoin(-coins);
            ENGINE_LOGE(kTag, "the store could not save the end of the purchase of pack %d", pack);
            return;
        }
    }
    mPendingPack = 0;
    ENGINE_LOGI(kTag, "pack %d ended, %d coins credited", pack, coins);
    if (coins > 0 && mShop) mShop->displayGift(coins);
}

void ShopPurchase::resetForTests()
{
    mPendingPack = 0;
    mShop = nullptr;
}
