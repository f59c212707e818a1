/*
 * Shows one of up to three child nodes, depending on whether the item is enabled and selected. The
 * setters store the nodes through replaceImage, and each change of state goes to MenuItem first
 * and then to updateImagesVisibility, which decides afresh which node is visible. The normal image
 * is required at init and gives the item its size.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback)
{
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normalImage, selectedImage, disabledImage, callback)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback)
{
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage)
{
    return create(normalImage, selectedImage, disabledImage, Callback());
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          const Callback& callback)
{
    if (!normalImage) {
        ENGINE_LOGE("MenuItemSprite", "created without a normal image");
        return false;
    }
    if (!initWithCallback(callback)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

// Swaps the node held in one of the three image members, passed by address. Null empties the slot,
// and the same node again changes nothing.
void MenuItemSprite::replaceImage(Node** slot, Node* image)
{
    if (*slot == image) return;
    if (*slot) removeChild(*slot, true);
    *slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::zero());
        image->setPosition(Vec2::zero());
        addChild(image);
    }
    // A newly added node may be visible alongside the current one, so the choice is made again for
    // all three.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(&_normalImage, image);
    refreshContentSize();
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(&_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(&_disabledImage, image); }

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::refreshContentSize()
{
    if (_normalImage && _normalImage->getContentSize() != getContentSize()) {
        setContentSize(_normalImage->getContentSize());
    }
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = _normalImage;
    // Disabled outranks selected: a selected item that is disabled shows the disabled image.
    // Without one it falls back to the normal image, not the selected one.
    if (!_enabled && _disabledImage) shown = _disabledImage;
    else if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        if (image) image->setVisible(image == shown);
    }
}

} // namespace engine
