#pragma once

/// The gameplay pause: the physics world of the running scene at `speed` (0 stops the play screen's world
/// and its buttons). No-op without a running scene or physics world.
void setWorldSpeed(float speed);
/// The way out of every in-game dialog: physics speed 1 and the director running again.
void resumeWorld();
