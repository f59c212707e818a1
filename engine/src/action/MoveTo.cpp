#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* move = new MoveTo();
    move->initWithDuration(duration);
    move->_endPosition = position;
    move->autorelease();
    return move;
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
}

void MoveTo::update(float t)
{
    if (_target == nullptr) return;
    // start + (end - start) * 1 can miss end by a rounding step; the last step lands on it exactly.
    _target->setPosition(t >= 1.f ? _endPosition : _startPosition + (_endPosition - _startPosition) * t);
}

} // namespace engine
