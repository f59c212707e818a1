#pragma once

#include <optional>

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Pictures of the play screen's touch controls and backdrop, drawn so that each reads as what it is at play size
/// (an arrow on the walk buttons, a cross-hair on the shoot button, hills on the strips). Empty for any other
/// image.
std::optional<Canvas> paintPlayArt(const ImageSpec& item);

} // namespace assetgen
