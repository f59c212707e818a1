#include "engine/action/Action.h"

#include "engine/scene/Node.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

} // namespace engine
