#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    auto* delay = new DelayTime();
    delay->initWithDuration(duration);
    delay->autorelease();
    return delay;
}

void DelayTime::update(float) {}

FiniteTimeAction* DelayTime::reverse() const { return create(_duration); }

} // namespace engine
