#pragma once

/// A battle zone of the play screen: a band of the world layer that holds the player until the enemies
/// placed in it are beaten. Plain value owned by the play screen.
struct pointStop {
    bool isActive = false;
    /// Centre x in world-layer pixels.
    int centerX = 0;
    /// Half the band's width in map pixels; a zone item with a radius replaces it, and the value stays for
    /// later zones of the run.
    int halfWidth = 1500;
};
