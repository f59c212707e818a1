#pragma once

#include <string>
#include <vector>

#include "ParserData/ObjectGame.h"

namespace engine {
struct TMXObject;
}

namespace levels {

/// One object of the level: its entries as written, its record as the game reads it, and its name for
/// messages.
struct Entry {
    const engine::TMXObject* raw;
    const ObjectGame* record;
    std::string label;
};

/// The rules that depend on where things are: the start's footing, what walkers, pick-ups and boxes stand
/// on, the bosses' arenas, battle zones, moving paths and whether every platform can be reached.
/// `mapNumber` (1..6) picks the boss whose arena is checked; 0 checks only what every boss needs.
void checkGeometry(const std::vector<Entry>& entries, float mapWidth, float mapHeight, int mapNumber,
                   std::vector<std::string>& out);

} // namespace levels
