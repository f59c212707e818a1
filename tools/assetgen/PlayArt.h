#pragma once

#include <optional>

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Pictures of the play screen's controls, HUD and backdrop and of the map selection's cells, drawn so that
/// each reads as what it is at play size (an arrow on the walk buttons, hills on the strips, a numbered
/// landscape on each map cell); the name stays small. Empty for any other image.
std::optional<Canvas> paintPlayArt(const ImageSpec& item, TextPainter& text);

} // namespace assetgen
