#pragma once

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Draws the picture of one catalogue entry: its shape and colour say what it is, and it carries no text. With
/// `paintNames` (a debugging aid for whoever checks a layout by eye) each picture also carries its file's base
/// name in `text`'s face, and each sheet its cell grid and cell numbers; without it `text` is never used.
Canvas paintImage(const ImageSpec& item, TextPainter& text, bool paintNames);

} // namespace assetgen
