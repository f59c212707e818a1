// The rules of play between bodies: the three callbacks of the physics-contact listener of the world layer.
#include "gameplay/PlayScreen.h"

#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPreSolve.h"

bool PlayScreen::onContactBegin(engine::PhysicsContact&) { return true; }

bool PlayScreen::onContactPreSolve(engine::PhysicsContact&, engine::PhysicsContactPreSolve&) { return true; }

void PlayScreen::onContactSeperate(engine::PhysicsContact&) {}
