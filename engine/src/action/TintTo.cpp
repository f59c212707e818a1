#include "engine/action/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* tint = new TintTo();
    tint->initWithDuration(duration);
    tint->_to = color;
    tint->autorelease();
    return tint;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (_target == nullptr) return;
    if (t >= 1.f) {
        _target->setColor(_to);
        return;
    }
    auto mix = [t](uint8_t from, uint8_t to) {
        const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        return static_cast<uint8_t>(std::lround(v));
    };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

} // namespace engine
