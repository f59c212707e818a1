#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* sequence = new Sequence();
    sequence->initWithActions(actions);
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) { return create(actions.data()); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    float total = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        _actions.pushBack(action);
        total += action->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentRunning = false;
    _lastOvershoot = 0.f;
    if (!_actions.empty()) {
        _currentRunning = true;
        _actions.at(0)->startWithTarget(target);
    }
}

void Sequence::stop()
{
    if (_currentRunning) {
        _currentRunning = false;
        _actions.at(_current)->stop();
    }
    ActionInterval::stop();
}

bool Sequence::isDone() const { return _current >= _actions.size(); }

bool Sequence::advance()
{
    _currentRunning = false;
    _actions.at(_current)->stop();
    ++_current;
    if (_current >= _actions.size()) return false;
    _currentRunning = true;
    _actions.at(_current)->startWithTarget(_target);
    return true;
}

void Sequence::step(float dt)
{
    _firstTick = false;
    float remaining = dt > 0.f ? dt : 0.f;
    _elapsed += remaining;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        action->step(remaining);
        // Stopped from inside the step (a CallFunc stopped its node's actions): nothing more to run.
        if (_target == nullptr) return;
        if (!action->isDone()) return;
        remaining = action->getOvershoot();
        if (!advance()) break;
    }
    _lastOvershoot = remaining;
}

float Sequence::getOvershoot() const { return isDone() ? _lastOvershoot : 0.f; }

FiniteTimeAction* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (auto it = _actions.data().rbegin(); it != _actions.data().rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (back == nullptr) {
            ENGINE_LOGW("action", "sequence (tag %d) cannot be reversed: one of its actions has no reverse", _tag);
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

} // namespace engine
