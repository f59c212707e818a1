#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

/// A menu item with a normal, an optional selected and an optional disabled image (any nodes,
/// usually sprites or nine-slice sprites). Exactly one image shows at a time: the selected one while
/// selected, the disabled one while disabled, else the normal one (falling back to normal when the
/// wanted one is absent). The images are children at (0, 0) with anchor (0, 0); the content size
/// follows the normal image.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const Callback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr);
    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void refreshContentSize() override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node** slot, Node* image);
    void updateImagesVisibility();

    // Children; the tree owns them.
    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

} // namespace engine
