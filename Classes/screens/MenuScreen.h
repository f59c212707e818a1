#pragma once

#include "engine/ui/TableView.h"
#include "frame/BaseScreen.h"
#include "services/AdvDelegate.h"

namespace engine {
class Sprite;
}

/// The main menu, the bottom of the screen stack for the rest of the run: play, share, rate, the sound switch,
/// upgrade and shop, and a horizontal strip of promoted games (three cells in view). Its whole display is rebuilt
/// each time it comes back to the top. It is the strip's data source and delegate; it never registers itself with
/// the ads bridge. Owned by the screen stack; the layer (and the strip in it) belongs to the scene.
class MenuScreen : public BaseScreen,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public AdvDelegate {
public:
    /// Autoreleased; null only when allocation fails.
    static MenuScreen* create();

    void onCreate() override;
    /// Backdrop, logo, the six buttons and the promoted-games strip, read anew from the current state.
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

    /// Fills a new strip cell: the game's picture holder (tag 1) and its name (tag 2).
    virtual void createTableViewCell(engine::TableViewCell* cell, long index);
    /// Refills a recycled cell for `index`.
    virtual void reUseCell(engine::TableViewCell* cell, long index);

    void play();
    void share();
    void rate();
    /// Flips the sound switch and shows the matching picture on the button's sprite.
    void sound(engine::Sprite* sprite);
    void upgrade();
    void shop();

    engine::TableView* getTable() const { return mTable; }

    static constexpr int kTagCellPicture = 1;
    static constexpr int kTagCellName = 2;

private:
    MenuScreen() = default;

    BaseLayer* mLayerMenu = nullptr;     // the layer of the last onCreateLayer, owned by the scene
    engine::TableView* mTable = nullptr; // child of that layer
};
