#pragma once

#include <string>
#include <vector>

namespace levels {

/// Scenery tiles of the level tileset (gid = index + 1; 0 is an empty cell).
enum Tile { TILE_NONE = 0, TILE_GRASS, TILE_DIRT, TILE_WALL, TILE_LEDGE, TILE_SPRING, TILE_STONE, TILE_ARENA, TILE_HAZARD, TILE_COUNT = 8 };

/// One custom property of a level object, with the Tiled type it is written as.
struct Property {
    std::string name;
    std::string type; // "int", "bool", "float" or "" (text)
    std::string value;
};

/// One object of the "GameObject" group in the engine's space: lower-left corner in map pixels, y up.
struct Object {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool point = false;
    std::vector<Property> properties;
};

/// A level as the source text describes it, expanded into objects and scenery cells.
struct Level {
    int columns = 0;
    int rows = 20;
    int idx = 0;
    std::vector<Object> objects;
    std::vector<int> cells; // rows x columns, row 0 at the top as in the file
};

/// Reads a level source (see maps/README.md). Positions and sizes are in tiles of 36 px, fractions allowed.
/// Returns false with `error` set to "line N: reason" on the first fault.
bool parseLevelSource(const std::string& text, Level* level, std::string* error);

} // namespace levels
