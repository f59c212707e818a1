#pragma once

#include <optional>

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Pictures of the enemies and bosses (their sheets, guns, the explosion and the charge-up strips): each
/// kind drawn as its own silhouette in its own colour, facing right, readable at play size. Nothing for
/// other pictures.
std::optional<Canvas> paintEnemyArt(const ImageSpec& item);

} // namespace assetgen
