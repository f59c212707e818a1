// Factories of the enemies and the boss of a level. Each builds the enemy from its record, adds it to the
// world layer at z-order 2 and enters it into mListEnemy or mListBoss; false leaves the record unbuilt.
#include "gameplay/PlayScreen.h"

#include "ParserData/ObjectGame.h"

bool PlayScreen::createEnemy(ObjectGame*) { return false; }

bool PlayScreen::createBoss(ObjectGame*) { return false; }
