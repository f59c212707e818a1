#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Menu;
class Node;
class Sprite;
} // namespace engine

class MenuItemLabelEx;

/// The framed board the game's own dialogs are laid out on: the board picture (image 141, aspect-corrected) at
/// the centre of the design space, its title plate (image 147) centred on the board's top edge, and one menu of
/// buttons with anchor (0, 0) at (0, 0) on the board. Positions on the board are fractions of its content size,
/// truncated to whole units first (the dialogs keep that size as their width and height).
/// Holds plain pointers only: every node it makes is a child of the dialog or of the board, owned by the scene.
class DialogBoard {
public:
    /// Adds the board to `dialog`; false when its picture cannot be made (nothing is added then).
    bool build(engine::Node* dialog);

    engine::Sprite* board() const { return mBoard; }
    engine::Sprite* plate() const { return mPlate; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// (fx x width, fy x height) on the board.
    engine::Vec2 at(float fx, float fy) const;

    /// The title plate at (width / 2 in whole units, height) on the board, aspect-corrected when `rescale`.
    engine::Sprite* addPlate(bool rescale);
    /// A white title at (0.5, 0.55) of the plate's size, on the plate added last.
    void addPlateTitle(const std::string& text, const std::string& fontFile, int fontSize);

    /// The buttons' menu, added to the board at the first call: the board's children keep their order of making.
    engine::Menu* menu();
    /// A button over `picture` at `position` on the board, in the menu.
    MenuItemLabelEx* addButton(engine::Node* picture, const engine::Vec2& position,
                               const engine::MenuItem::Callback& callback);
    /// The button's white caption in the buttons' font at size 30, at (0.5, 0.6) of the button's size.
    static void labelButton(MenuItemLabelEx* button, const std::string& text);

private:
    engine::Sprite* mBoard = nullptr;
    engine::Sprite* mPlate = nullptr;
    engine::Menu* mMenu = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};
