#pragma once

#include <string>

#include "engine/ui/TableView.h"
#include "frame/BaseScreen.h"
#include "screens/ScreenParts.h"
#include "services/AdvGiftDelegate.h"
#include "services/IADelegate.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class MenuItemLabelEx;

/// The coin shop: a strip of four packs (two in view), the free pack paid by a rewarded video and three store
/// packs. Store purchases go through ShopPurchase, which outlives the shop and credits the coins; the open shop
/// shows each credit with displayGift. The shop is the strip's data source and delegate and the rewarded-video
/// delegate while a video is asked for; it empties that slot when it goes, so a late answer reaches nobody.
/// Owned by the screen stack; the layer (and the strip in it) belongs to the scene.
class ShopScreen : public BaseScreen,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public AdvGiftDelegate,
                   public IADelegate {
public:
    /// Autoreleased; null only when allocation fails.
    static ShopScreen* create();
    ~ShopScreen() override;

    /// Backdrop, title bar, back button, coin counter and the pack strip, read anew from the current state.
    void onCreateLayer(BaseLayer* layer) override;
    /// The base behaviour, then the banner is hidden and asked for again.
    void onLayerCreated() override;
    /// The base behaviour; the strip forgets this screen and the purchase handler forgets it.
    void onDesTroyLayer() override;
    /// The base behaviour; the rewarded-video slot is emptied when it holds this shop.
    void onDestroy() override;
    /// The back key finishes the screen (no click); other keys are ignored.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidFinishScroll(engine::ScrollView* view) override;

    /// A purchase answer that reaches the shop itself is handled as the purchase handler's.
    void onResultWithConsume(int result, std::string first, std::string second) override;
    /// Status 5 (the video was watched to the end) with a free-coin video of this launch left: the reward sound, one
    /// video used, 150 coins and their rising label; the last one disables the free pack's button at once. Every
    /// other answer pays nothing.
    void onShowGift(int status, int networkId) override;

    /// Starts the store purchase of pack 1 to 3 (no click); a purchase that cannot start is told with a toast.
    void buyMoney(int i);
    /// Asks for a rewarded video (no click); its start result is not shown.
    void watchVideo();
    /// The rising "+ %d" label of n; the counter is rewritten when it ends (0.5 s).
    void displayGift(int n);
    /// Rewrites the coin counter.
    void updateDisplay();
    void back();

    /// Cell parts (tags under Algorithms of the shop); the refreshers make a recycled cell look new.
    engine::Sprite* getImage(int i);
    void updateImage(engine::Sprite* sprite, int i);
    MenuItemLabelEx* getBtnBuy(int i);
    void updateBtnBuy(MenuItemLabelEx* button, int i);
    engine::Label* getLabelPrice(int i);

    engine::TableView* getTable() const { return mTable; }
    engine::Label* getCoinsLabel() const { return mCoinsLabel; }

    static constexpr int kCellCount = 4;
    static constexpr int kFreeCoins = 150;
    static constexpr int kTagCoins = 9;
    static constexpr int kTagCellPicture = 1;
    static constexpr int kTagCellMenu = ScreenParts::kTagCellMenu;
    static constexpr int kTagButton = ScreenParts::kTagCellButton;
    static constexpr int kTagPackImage = 1;
    static constexpr int kTagPackName = 2;
    static constexpr int kTagFreeAmount = 3;
    static constexpr int kTagPrice = 2;

private:
    ShopScreen() = default;
    /// The free amount label of pack 0 on the pack picture `base`.
    void addFreeAmount(engine::Sprite* base);
    void placePrice(MenuItemLabelEx* button, int i);
    /// The free pack's button, when its cell is in view, once no free-coin video is left.
    void disableFreePack();

    BaseLayer* mShopLayer = nullptr;        // the layer of the last onCreateLayer, owned by the scene
    engine::Label* mCoinsLabel = nullptr; // child of the coin picture
    engine::TableView* mTable = nullptr;  // child of the layer
};
