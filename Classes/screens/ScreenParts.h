#pragma once

#include <functional>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class Label;
class Menu;
class Node;
class Sprite;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
} // namespace engine

class MenuItemLabelEx;

/// The parts the menu, map selection, upgrade and shop screens are built of, in design coordinates: backdrop,
/// title bar, the buttons' menu, counters, the horizontal strip and the button menu of a strip cell.
/// Every node made is added to the node given (or returned unadded); the scene owns it.
class ScreenParts {
public:
    /// Tags of a strip cell's button menu and of the one button in it.
    static constexpr int kTagCellMenu = 3;
    static constexpr int kTagCellButton = 1;

    /// The picture of `imageId` at (600, 360), added to `layer`. Not aspect-corrected: it fills the design space.
    static engine::Sprite* addBackdrop(engine::Node* layer, int imageId);
    /// The picture of `imageId`, aspect-corrected, hung from the middle of the top edge, added to `layer`.
    static void addTitleBar(engine::Node* layer, int imageId);
    /// The buttons' menu at (0, 0), added to `layer` at z-order 1.
    static engine::Menu* addMenu(engine::Node* layer);
    /// A button over a new sprite of `imageId`, aspect-corrected, at `position` in `menu`; a press calls
    /// `handler` with that sprite.
    static MenuItemLabelEx* addButton(engine::Menu* menu, int imageId, const engine::Vec2& position,
                                      const std::function<void(engine::Sprite*)>& handler);
    /// "%d" of `value` in the counters' font, size and colour, anchored at its left middle, left-aligned; not added.
    static engine::Label* makeCounter(int value, const engine::Vec2& position);

    /// A horizontal strip filled top-down with `viewSize` at `position`; not added.
    static engine::TableView* makeStrip(engine::TableViewDataSource* source, engine::TableViewDelegate* delegate,
                                        const engine::Size& viewSize, const engine::Vec2& position);
    /// Cuts the strip off its screen and clears `table`: the strip may outlive the screen in the autorelease pool,
    /// and must not call back into it.
    static void forgetStrip(engine::TableView*& table);
    /// Hides the banner and asks for it again at the bottom.
    static void refreshBanner();

    /// Puts `button` at `position` (tag kTagCellButton) in a new menu at (0, 0), added to `cell` (tag kTagCellMenu).
    static void addCellButton(engine::Node* cell, MenuItemLabelEx* button, const engine::Vec2& position);
    /// The button of a cell built by addCellButton; null when the cell has none.
    static MenuItemLabelEx* cellButton(engine::Node* cell);
};
