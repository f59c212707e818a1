#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

/// A menu item showing any node (a Label, a Sprite, ...), given at creation.
///
/// The node becomes the item's child at (0, 0) with anchor (0, 0), so it fills the item's box; the
/// item's content size follows the node's (refreshed before every hit test and visit). No built-in
/// zoom or colour change on selection: subclasses add their own feedback.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback);
    static MenuItemLabel* create(Node* label);
    bool initWithLabel(Node* label, const Callback& callback);

    /// Replaces the shown node (the old one is removed).
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }

    void refreshContentSize() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    MenuItemLabel() = default;

private:
    Node* _label = nullptr; // a child; the tree owns it
};

} // namespace engine
