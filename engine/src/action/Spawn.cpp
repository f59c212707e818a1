#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* spawn = new Spawn();
    spawn->initWithActions(actions);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) { return create(actions.data()); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        _actions.pushBack(action);
        longest = std::max(longest, action->getDuration());
    }
    _running.assign(_actions.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _running[i] = true;
        _actions.at(i)->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        _running[i] = false;
        _actions.at(i)->stop();
    }
    ActionInterval::stop();
}

bool Spawn::isDone() const { return std::none_of(_running.begin(), _running.end(), [](bool r) { return r; }); }

void Spawn::step(float dt)
{
    _firstTick = false;
    dt = dt > 0.f ? dt : 0.f;
    _elapsed += dt;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* action = _actions.at(i);
        action->step(dt);
        if (_target == nullptr) return;
        if (action->isDone()) {
            _running[i] = false;
            action->stop();
        }
    }
}

} // namespace engine
