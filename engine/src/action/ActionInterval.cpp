#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    // NaN fails the comparison and becomes 0 too.
    _duration = duration > 0.f ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

bool ActionInterval::isDone() const { return _elapsed + TIME_EPSILON >= static_cast<double>(_duration); }

float ActionInterval::progress() const
{
    if (isDone()) return 1.f;
    const double t = _elapsed / static_cast<double>(_duration);
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

void ActionInterval::step(float dt)
{
    _firstTick = false;
    if (dt > 0.f) _elapsed += dt;
    update(progress());
}

float ActionInterval::getOvershoot() const
{
    if (!isDone()) return 0.f;
    return static_cast<float>(std::max(0.0, _elapsed - static_cast<double>(_duration)));
}

} // namespace engine
