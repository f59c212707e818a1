#pragma once

#include "engine/base/Vec2.h"

/// How a level object moves: the kind, whether it waits for a trigger, its speed and three legs.
/// A plain value copied member by member. Legs and speed are in tiles of 36 map pixels.
struct actionGame {
    int typeAction = 0;        // kind of movement; the model that runs it gives the values meaning
    bool isWait = false;       // starts when the model is triggered, not on creation
    int speed = 1;             // tiles per second
    engine::Vec2 beginPos;     // first leg, tiles
    engine::Vec2 midPos;       // second leg, tiles
    engine::Vec2 endPos;       // third leg, tiles
};
