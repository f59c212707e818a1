#include "engine/action/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
    _overshoot = 0.f;
}

void ActionInstant::step(float dt)
{
    // Takes no time: the whole step is left for whatever follows.
    _overshoot = dt > 0.f ? dt : 0.f;
    _done = true;
    update(1.f);
}

} // namespace engine
