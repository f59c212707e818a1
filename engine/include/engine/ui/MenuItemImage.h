#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

/// A MenuItemSprite whose images are sprites loaded from image files (through the texture cache).
/// An empty selected or disabled file name means "no such image".
class MenuItemImage : public MenuItemSprite {
public:
    /// Null (logged with the file name) when an image that was named cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage = "");
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

protected:
    MenuItemImage() = default;
};

} // namespace engine
