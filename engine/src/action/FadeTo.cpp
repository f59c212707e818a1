#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* fade = new FadeTo();
    fade->initWithDuration(duration, opacity);
    fade->autorelease();
    return fade;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    _toOpacity = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target == nullptr) return;
    const float value = static_cast<float>(_fromOpacity) +
                        (static_cast<float>(_toOpacity) - static_cast<float>(_fromOpacity)) * t;
    _target->setOpacity(t >= 1.f ? _toOpacity : static_cast<uint8_t>(std::lround(value)));
}

} // namespace engine
