#pragma once

#include <string>

#include "engine/ui/TableView.h"
#include "frame/BaseScreen.h"
#include "screens/ScreenParts.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class MenuItemLabelEx;

/// Coins that level `next` of upgrade item t costs (items 0 to 5 the weapons, 6 the extra lives). Below 1: the item
/// is at its top level (-1 past the top; 0 for an item or level outside the table).
int getUpgradePrice(int t, int next);
/// The description line of item t at `level`; empty for a pair without one.
std::string getUpgradeInfoText(int t, int level);

/// Spends coins on weapon levels 2 to 4 and up to three extra lives, shown as seven cells of a horizontal strip (two
/// in view): picture and name, three description lines (those already owned highlighted) and a buy button with the
/// next level's price or "MAX". A purchase spends the coins and saves the new level in one store transaction. The
/// screen is the strip's data source and delegate. Owned by the screen stack; the layer belongs to the scene.
class UpgradeScreen : public BaseScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// Autoreleased; null only when allocation fails.
    static UpgradeScreen* create();

    /// Backdrop, title bar, back and coins buttons, the lives counter and the item strip; page back to 0.
    void onCreateLayer(BaseLayer* layer) override;
    /// The base behaviour, then the banner is hidden and asked for again.
    void onLayerCreated() override;
    /// The base behaviour; the strip forgets this screen.
    void onDesTroyLayer() override;
    /// The back key finishes the screen (no click); other keys are ignored.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidFinishScroll(engine::ScrollView* view) override;

    /// The buy action of item t, bound with the cell's buy button.
    void upgrade(MenuItemLabelEx* button, int t);
    /// Rewrites the coins and lives counters.
    void updateDisplay();
    void back();
    /// Click, then the coin shop above this screen.
    void buyCoin();
    /// Click; one page (a view width) on or back, within pages 0 to 3 and the strip's scroll range.
    void changePage(bool forward);

    /// Cell parts (tags: 1 picture, 2 description block, 3 the menu holding the buy button, tag 1; its price tag 2).
    engine::Sprite* getImage(int t);
    void updateImage(engine::Sprite* sprite, int t);
    engine::Node* getLabelInfo(int t);
    void updateLabelInfo(engine::Node* node, int t);
    MenuItemLabelEx* getBtnBuy(int t);
    void updateBtnBuy(MenuItemLabelEx* button, int t);
    engine::Label* getLabelPrice(int t);
    void updatePrice(MenuItemLabelEx* button, int t);

    engine::TableView* getTable() const { return mTable; }
    engine::Label* getCoinsLabel() const { return mCoinsLabel; }
    engine::Label* getLivesLabel() const { return mLivesLabel; }
    int getPage() const { return mPage; }

    static constexpr int kCellCount = 7;
    static constexpr int kTagCoins = 9;
    static constexpr int kTagLives = 10;
    static constexpr int kTagCellPicture = 1;
    static constexpr int kTagCellInfo = 2;
    static constexpr int kTagCellMenu = ScreenParts::kTagCellMenu;
    static constexpr int kTagButton = ScreenParts::kTagCellButton;
    static constexpr int kTagItemImage = 1;
    static constexpr int kTagItemName = 2;
    static constexpr int kTagPrice = 2;

private:
    UpgradeScreen() = default;
    /// The item's current level: extra lives 0 to 3, a weapon 1 to 4.
    static int levelOf(int t);
    void placePrice(MenuItemLabelEx* button, int t);

    BaseLayer* mUpgradeLayer = nullptr;    // the layer of the last onCreateLayer, owned by the scene
    engine::Label* mCoinsLabel = nullptr;  // child of the coins button
    engine::Label* mLivesLabel = nullptr;  // child of the heart picture
    engine::TableView* mTable = nullptr;   // child of the layer
    int mPage = 0;
};
