#pragma once

#include <optional>

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Pictures of the level's world objects (moving lands, bridges, traps, crates, pick-ups, coins, the
/// supply carrier, the sparkle), drawn so that each reads as what it is at play size. Empty for any
/// other image, which the generic painter draws.
std::optional<Canvas> paintWorldPicture(const ImageSpec& item);

} // namespace assetgen
