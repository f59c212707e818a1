#pragma once

#include "engine/ui/TableView.h"
#include "frame/BaseScreen.h"
#include "screens/ScreenParts.h"

namespace engine {
class Sprite;
}

class MenuItemLabelEx;

/// The map selection, pushed by the menu's play button: a horizontal strip of the six maps (a map n is
/// unlocked while n <= AppManager's highest map, the others carry a lock and cannot be pressed), the lives
/// and coin counters, and the row of share, rate, upgrade, sound and shop buttons. Its whole display is
/// rebuilt each time it comes back to the top, so a run, the shop or the upgrade screen leave fresh locks
/// and counters behind. It is the strip's data source and delegate. Owned by the screen stack; the layer
/// and the strip belong to the scene.
class SelectMapScreen : public BaseScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kCellCount = 6;
    static constexpr int kTagCellMenu = ScreenParts::kTagCellMenu;
    static constexpr int kTagMapButton = ScreenParts::kTagCellButton;
    static constexpr int kTagLock = 4;

    /// Autoreleased; null only when allocation fails.
    static SelectMapScreen* create();

    void onCreateLayer(BaseLayer* layer) override;
    /// The base behaviour, then the banner is hidden and asked for again.
    void onLayerCreated() override;
    /// The base behaviour; the strip forgets this screen as its data source and delegate.
    void onDesTroyLayer() override;
    /// The back key ends the application; other keys are ignored.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidFinishScroll(engine::ScrollView* view) override;

    /// Starts a run of map `level` (1 to 6) with fresh continue counters.
    void play(int level);
    /// A new map button for cell `index`.
    MenuItemLabelEx* getBtnPlay(long index);
    /// Re-targets a recycled map button to cell `index`.
    void updateBtnPlay(MenuItemLabelEx* button, long index);
    void setLock(MenuItemLabelEx* button);
    void setUnlock(MenuItemLabelEx* button);

    void share();
    void rate();
    void sound(engine::Sprite* sprite);
    void upgrade();
    void buyCoin();
    void shop();

    engine::TableView* getTable() const { return table; }

private:
    SelectMapScreen() = default;
    void applyLock(MenuItemLabelEx* button, long index);

    BaseLayer* layer = nullptr;        // the layer of the last onCreateLayer, owned by the scene
    engine::TableView* table = nullptr; // child of that layer
};
