#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* move = new MoveBy();
    move->initWithDuration(duration, delta);
    move->autorelease();
    return move;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    _delta = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float t)
{
    if (_target == nullptr) return;
    // Whatever moved the node since our last step (physics, setPosition, another move) shifts the
    // path; the node then ends at start + delta + all of that, and exactly at start + delta alone.
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    _previousPosition = next;
}

FiniteTimeAction* MoveBy::reverse() const { return create(_duration, -_delta); }

} // namespace engine
