#include "screens/ShopPurchase.h"

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"
#include "screens/ShopScreen.h"
#include "services/BridgeCall.h"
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

int ShopPurchase::packOfProduct(const std::string& productId)
{
    for (int pack = kFirstPack; pack <= kLastPack; ++pack)
        if (productId == productIdOfPack(pack)) return pack;
    return 0;
}

void ShopPurchase::restore()
{
    // A stale copy of the pending pack from the store's backup could credit a pack twice.
    store()->addProtectedKey(kKeyPendingPack);
    // At every start, not only with a pack pending: the store redelivers what it still owes, whatever was pending.
    IAHelper::restorePurchase(this);
    if (!store()->isOpen()) {
        // Its defaults would read as nothing pending and no answer left: both are read once the store answers.
        mRestoreDue = true;
        ENGINE_LOGW(kTag, "the store does not answer: the pending pack and the saved answers are read when it does");
        return;
    }
    mRestoreDue = false;
    readSaved(false);
}

void ShopPurchase::readSaved(bool keepStarted)
{
    const int saved = store()->getIntegerForKey(kKeyPendingPack, 0);
    // A value no purchase writes is no pack; the next purchase overwrites it.
    if (!keepStarted || mPendingPack == 0) mPendingPack = isStorePack(saved) ? saved : 0;
    if (mPendingPack != 0) ENGINE_LOGI(kTag, "awaiting the store's answer for pack %d of an earlier launch", saved);
    // An answer that reached the last launch but was not handled there.
    IAHelper::replaySavedAnswers();
}

void ShopPurchase::onStoreAnswers()
{
    // On the next frame, outside the transaction in which the store may have been found answering.
    BridgeCall::toMainThread([this] {
        if (mRestoreDue) {
            mRestoreDue = false;
            // A purchase started while the store did not answer is the newer one.
            readSaved(true);
        }
        IAHelper::saveHeldAnswers();
    });
}

bool ShopPurchase::start(int pack)
{
    if (!isStorePack(pack)) return false;
    // A store that takes no write could neither keep the pending pack nor the answer: the player would pay for
    // coins that can be lost.
    if (!AppManager::getInstance()->isStoreSynced() || !setPending(pack)) {
        ENGINE_LOGE(kTag, "the purchase of pack %d is not started: the saved game takes no write", pack);
        return false;
    }
    // Saved before the Java call: the answer may come from inside it, or after a kill and a restart.
    const int earlier = mPendingPack;
    mPendingPack = pack;
    if (earlier != 0)
        ENGINE_LOGI(kTag, "pack %d replaces pack %d as the pending purchase; a late answer for pack %d still credits",
                    pack, earlier, earlier);
    if (!IAHelper::purchaseWithConsume(productIdOfPack(pack), this)) {
        // No answer is awaited for it; one that still comes is credited by its product id.
        if (setPending(earlier)) mPendingPack = earlier;
        ENGINE_LOGE(kTag, "the purchase of pack %d did not start", pack);
        return false;
    }
    return true;
}

bool ShopPurchase::setPending(int pack)
{
    engine::UserDefault::Transaction transaction;
    if (pack != 0)
        store()->setIntegerForKey(kKeyPendingPack, pack);
    else
        store()->deleteValueForKey(kKeyPendingPack);
    return transaction.commit();
}

void ShopPurchase::clearShop(ShopScreen* shop)
{
    if (mShop == shop) mShop = nullptr;
}

void ShopPurchase::onResult(int, std::string first, std::string second) { handle(false, first, second); }

void ShopPurchase::onResultWithConsume(int result, std::string first, std::string second)
{
    handle(result == kResultPaid, first, second);
}

void ShopPurchase::handle(bool paid, const std::string& first, const std::string& second)
{
    const int named = packOfProduct(first);
    // A Java side whose first text is no product id: the answer can only be the pending purchase's.
    const int pack = named != 0 ? named : mPendingPack;
    if (pack == 0) {
        ENGINE_LOGI(kTag, "an answer names no coin pack and none is pending: nothing credited");
        return;
    }
    const std::string digest = IAHelper::digestOfAnswer(second);
    const std::string creditedKey = digest.empty() ? std::string() : kKeyCreditedPrefix + digest;
    if (!creditedKey.empty() && store()->getIntegerForKey(creditedKey, 0) != 0) {
        ENGINE_LOGI(kTag, "an answer for pack %d repeats a purchase already credited: nothing changes", pack);
        return;
    }
    const bool forPending = pack == mPendingPack;
    int coins = paid ? coinsOfPack(pack) : 0;
    if (coins > 0 && creditedKey.empty() && !forPending) {
        // With no token a repeat could not be told apart; only the awaited purchase may take it.
        ENGINE_LOGI(kTag, "a paid answer without a token for pack %d, which is not pending: nothing credited", pack);
        coins = 0;
    }
    if (coins == 0 && !forPending) {
        ENGINE_LOGI(kTag, "an unpaid answer for pack %d, which is not pending: nothing changes", pack);
        return;
    }

    AppManager* app = AppManager::getInstance();
    {
        engine::UserDefault::Transaction transaction;
        if (coins > 0) {
            app->addCoin(coins);
            if (!creditedKey.empty()) store()->setIntegerForKey(creditedKey, pack);
        }
        if (forPending) store()->deleteValueForKey(kKeyPendingPack);
        IAHelper::forgetAnswerInHand();
        if (!transaction.commit()) {
            // Nothing reached the file: memory stays as the store has it, and the saved answer is handed over again
            // at the next start.
            if (coins > 0) app->addCoin(-coins);
            ENGINE_LOGE(kTag, "the store could not save the answer for pack %d; it is handled again at the next start",
                        pack);
            return;
        }
    }
    if (forPending) mPendingPack = 0;
    ENGINE_LOGI(kTag, "pack %d answered, %d coins credited", pack, coins);
    if (coins > 0 && mShop) mShop->displayGift(coins);
}

void ShopPurchase::resetForTests()
{
    mPendingPack = 0;
    mRestoreDue = false;
    mShop = nullptr;
}
