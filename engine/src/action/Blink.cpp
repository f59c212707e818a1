#include "engine/action/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, int times)
{
    auto* blink = new Blink();
    blink->initWithDuration(duration);
    blink->_times = std::max(0, times);
    blink->autorelease();
    return blink;
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop()
{
    if (_target != nullptr) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (_target == nullptr || _times == 0) return;
    if (t >= 1.f) {
        // Blinking is over; the node shows as it did before, also before stop() is reached.
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.f / static_cast<float>(_times);
    const float within = std::fmod(t, slice);
    _target->setVisible(within > slice * 0.5f);
}

} // namespace engine
