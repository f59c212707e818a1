// The enemies' and the boss's step of the play loop, and the removal of enemies left behind.
#include "gameplay/PlayScreen.h"

// The enemy models are not in the game yet, so no enemy or boss is ever listed.
void PlayScreen::updateEnemies(float) {}

void PlayScreen::removeEnemiesByIdx(int) {}
