#pragma once

#include <string>
#include <vector>

namespace engine {
class TMXMapInfo;
}

namespace levels {

/// How far the soldier gets, from the physics world's gravity, his jump and spring speeds and his walk,
/// with the world stepped at 1/60 s (velocity first, then position, as the physics engine integrates).
/// Figures: a jump rises about 175 px and carries about 500 px at the same height, about 400 px onto a
/// ledge 108 px higher and about 350 px onto one 144 px higher; a spring rises about 490 px and carries
/// about 830 px.
struct Reach {
    static constexpr double GRAVITY = -1000.0;        // px/s^2, the play scene's world
    static constexpr double STEP = 1.0 / 60.0;        // s, one update
    static constexpr double WALK = 7.0;               // px an update, on the ground and in the air
    static constexpr double JUMP_SPEED = 600.0;       // px/s, a jump's vertical speed
    static constexpr double SPRING_SPEED = 1000.0;    // px/s, a spring's vertical speed
    static constexpr int MAX_RISE = 144;              // px, the highest rise authored for a jump
    static constexpr int MAX_SPRING_RISE = 450;       // px, the highest rise authored for a spring
    static constexpr int MARGIN = 36;                 // px, kept short of the reach so a player makes it
    static constexpr int DEATH_Y = -140;              // the soldier dies when his bottom goes below this
    static constexpr int MAX_CARRY_BACK = 540;        // px a moving land may carry him left (600 kills)

    /// Highest point of a jump at `speed` above its take-off, px.
    static double apex(double speed);
    /// Horizontal px carried from take-off until the soldier comes down to `rise` (negative: lower);
    /// -1 when the jump never gets that high.
    static double carry(double speed, double rise);
};

/// Checks a level file against the authoring rules; each fault is one line naming the object
/// ("object id N "name" (type T at x,y): reason"). Empty when the level passes.
std::vector<std::string> validateLevelFile(const std::string& path);
std::vector<std::string> validateLevel(const engine::TMXMapInfo& map);

} // namespace levels
