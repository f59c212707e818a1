#include "engine/action/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* jump = new JumpBy();
    jump->initWithDuration(duration);
    jump->_delta = delta;
    jump->_height = height;
    jump->_jumps = std::max(0, jumps);
    jump->autorelease();
    return jump;
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void JumpBy::update(float t)
{
    if (_target == nullptr) return;
    // Each hop is the parabola 4h * f * (1 - f) over its share f of the time; at t = 1, t * jumps is a
    // whole number, f = 0 and the node ends exactly at start + delta.
    const float f = std::fmod(t * static_cast<float>(_jumps), 1.f);
    const float lift = _height * 4.f * f * (1.f - f);
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 next = _startPosition + Vec2(_delta.x * t, _delta.y * t + lift);
    _target->setPosition(next);
    _previousPosition = next;
}

FiniteTimeAction* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

} // namespace engine
