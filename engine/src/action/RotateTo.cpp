#include "engine/action/RotateTo.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* rotate = new RotateTo();
    rotate->initWithDuration(duration);
    rotate->_endRotation = degrees;
    rotate->autorelease();
    return rotate;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startRotation = target->getRotation();
}

void RotateTo::update(float t)
{
    if (_target == nullptr) return;
    _target->setRotation(t >= 1.f ? _endRotation : _startRotation + (_endRotation - _startRotation) * t);
}

} // namespace engine
