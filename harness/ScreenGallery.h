#pragma once

#include <array>
#include <string>
#include <vector>

namespace harness {

/// The saved progress a gallery shot starts from, written to the key-value store before the game starts.
struct SavedProgress {
    int coins = 0;
    int maxLevel = 1;
    int bonusLives = 0;
    /// Weapon levels 1 to 4 in weapon order F, L, M, A, R, B.
    std::array<int, 6> weaponLevels{{1, 1, 1, 1, 1, 1}};
    /// The promoted games' string of the menu's strip ("name,link,picture;..."); empty: no strip.
    std::string moreGames;
};

/// Opens one screen or dialog of the running game the way a player reaches it, for pictures and layout checks:
/// the splash, the menu, the map selection, the upgrade screen, the shop, the pause, lose and win dialogs over a
/// run of map 1, the free-coin dialog, the top-up rates dialog and the generic dialogs. Every frame is one
/// director frame at dt 1/60 s. Needs AppManager as the director's running scene with startApp called.
class ScreenGallery {
public:
    /// Every name open() knows, in a fixed order.
    static const std::vector<std::string>& names();
    /// Writes `progress` to the store; call before AppManager::startApp.
    static void saveProgress(const SavedProgress& progress);
    /// Steps frames until the screen or dialog `name` is on top and drawn. False (logged) when the name is
    /// unknown or it did not open within its frames.
    static bool open(const std::string& name);
    /// One director frame at 1/60 s.
    static void step(int frames = 1);
};

} // namespace harness
