/*
 * Builds a menu item from image file names by turning each name into a sprite and passing the
 * sprites to initWithNormalSprite. The create overloads lead to the one with four arguments, which
 * returns an autoreleased item, or null when any step of the set-up fails.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback)
{
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage)
{
    return create(normalImage, selectedImage, disabledImage, Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback)
{
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback)
{
    // An empty name counts as success and leaves the pointer null, so a picture can be omitted;
    // false means a name was given but no sprite came of it.
    auto load = [](const std::string& file, Node** out) {
        *out = nullptr;
        if (file.empty()) return true;
        *out = Sprite::create(file);
        if (!*out) ENGINE_LOGE("MenuItemImage", "cannot load image '%s'", file.c_str());
        return *out != nullptr;
    };
    Node* normal = nullptr;
    Node* selected = nullptr;
    Node* disabled = nullptr;
    // Checked ahead of load, which would accept the empty name.
    if (normalImage.empty()) {
        ENGINE_LOGE("MenuItemImage", "created without a normal image file");
        return false;
    }
    // A bad name fails the whole item, even for the selected or disabled picture, and the names
    // after it are not tried.
    if (!load(normalImage, &normal) || !load(selectedImage, &selected) || !load(disabledImage, &disabled)) {
        return false;
    }
    return initWithNormalSprite(normal, selected, disabled, callback);
}

} // namespace engine
