#pragma once

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Draws the placeholder picture of one catalogue entry: its shape and colour say what it is, and it
/// carries its own name; sheets show their cell grid and cell numbers.
Canvas paintImage(const ImageSpec& item, TextPainter& text);

} // namespace assetgen
