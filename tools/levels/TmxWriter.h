#pragma once

#include <string>

#include "LevelSource.h"

namespace levels {

constexpr int kTilePx = 36;
constexpr const char* kTilesetPicture = "level_tiles.png";

/// The level as a Tiled 1.8 map: orthogonal, 36 px tiles, one CSV layer "Scenery", the object group
/// "GameObject" with "type" and the other entries as typed custom properties, map property "idx".
std::string writeTmx(const Level& level);

/// The tileset picture: TILE_COUNT tiles of 36 px in one row. False when it cannot be written.
bool writeTilesetPicture(const std::string& path);

} // namespace levels
