#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* rotate = new RotateBy();
    rotate->initWithDuration(duration);
    rotate->_degrees = degrees;
    rotate->autorelease();
    return rotate;
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startRotation = target->getRotation();
}

void RotateBy::update(float t)
{
    if (_target == nullptr) return;
    _target->setRotation(_startRotation + _degrees * t);
}

FiniteTimeAction* RotateBy::reverse() const { return create(_duration, -_degrees); }

} // namespace engine
