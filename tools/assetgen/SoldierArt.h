#pragma once

#include <optional>

#include "Canvas.h"
#include "ImageCatalog.h"

namespace assetgen {

/// Pictures of the player soldier and of every projectile: the soldier's sheet (a side view facing right in
/// every cell: run 0-6, idle 8-11, the tucked jump 13, the hand where the gun sprite sits), the six guns (grip at
/// the centre, barrel along +x, shaped and lettered by weapon), the revive shield (a see-through bubble), the
/// player, enemy and boss shots (pointing along +x) and the enemies' grenade turning over its cells. Empty for
/// any other image.
std::optional<Canvas> paintSoldierArt(const ImageSpec& item);

} // namespace assetgen
