#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

enum class Style {
    Backdrop, // opaque, fills the screen
    Strip,    // parallax strip: transparent sky, silhouette below
    Object,   // transparent background, rounded block
    Round,    // transparent background, disc (coins, round buttons, icons)
    Sheet,    // animation sheet: grid of cells, each numbered
    Panel,    // nine-slice panel: border and corners that survive stretching
    Bullet,   // elongated glowing shot, pointing along +x
    Particle, // soft white dot, tinted by the particle system
    Bar,      // health bar
    Clear,    // fully transparent (touch areas)
};

/// One picture the game loads, with the size and look the generator gives it.
struct ImageSpec {
    int id;
    std::string path;
    int width;
    int height;
    Style style;
    Rgba color;
    int cellWidth = 0;  // Sheet: cell size in pixels
    int cellHeight = 0;
    int cells = 0;      // Sheet: number of drawn cells (the last row may be partial)
};

/// Every image of the game, in id order (ids 0 to 179).
const std::vector<ImageSpec>& imageCatalog();

} // namespace assetgen
