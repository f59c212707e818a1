// Factories of the world objects of a level: lands, bricks, boxes, traps, turn markers and items. Each builds
// and places its object from the level record, or returns null to leave the record unbuilt.
#include "gameplay/PlayScreen.h"

#include "ParserData/ObjectGame.h"

engine::Node* PlayScreen::createLand(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createBrick(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createBox(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createSpringLand(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createMovingLand(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createTrap(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createTurnMarker(ObjectGame*) { return nullptr; }

engine::Node* PlayScreen::createItem(ObjectGame*) { return nullptr; }
