#pragma once

/// The player record AppManager owns (plain object, deleted with AppManager). Nothing reads it yet; its two
/// integers are the player's experience and level.
class PlayerModel {
public:
    PlayerModel() { initPlayer(); }
    /// Experience 0, level 1.
    void initPlayer();

    int mExp = 0;
    int mLevel = 1;
};
