#pragma once

#include <optional>

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// The menus' and dialogs' buttons, plates, boards, counters and cards (menu, map selection, pop-ups, shop,
/// upgrade, the kit's dialogs). A button the game writes no caption on carries a glyph; where the game writes a
/// caption, counter or title the picture stays plain. Empty for any other image.
std::optional<Canvas> paintUiPicture(const ImageSpec& item);

/// The menus' full-screen backdrops, the splash, the game's emblem, the map cards and the upgrade screen's guns.
/// Empty for any other image.
std::optional<Canvas> paintUiScene(const ImageSpec& item);

} // namespace assetgen
