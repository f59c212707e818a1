#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new ScaleTo();
    scale->initWithDuration(duration, scaleX, scaleY);
    scale->autorelease();
    return scale;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    _argX = scaleX;
    _argY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _endX = _argX;
    _endY = _argY;
}

void ScaleTo::update(float t)
{
    if (_target == nullptr) return;
    if (t >= 1.f) {
        _target->setScaleX(_endX);
        _target->setScaleY(_endY);
        return;
    }
    _target->setScaleX(_startX + (_endX - _startX) * t);
    _target->setScaleY(_startY + (_endY - _startY) * t);
}

} // namespace engine
