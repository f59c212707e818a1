#include "engine/action/RepeatForever.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Assert.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action)
{
    ENGINE_ASSERT(action != nullptr, "RepeatForever needs an action");
    if (action == nullptr) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever()
{
    if (_inner != nullptr) _inner->release();
}

bool RepeatForever::initWithAction(FiniteTimeAction* action)
{
    assignRetained(_inner, action);
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt)
{
    float remaining = dt > 0.f ? dt : 0.f;
    for (;;) {
        _inner->step(remaining);
        if (_target == nullptr) return;
        if (!_inner->isDone()) return;
        remaining = _inner->getOvershoot();
        _innerRunning = false;
        _inner->stop();
        _innerRunning = true;
        _inner->startWithTarget(_target);
        // A run of (almost) no length would otherwise repeat without end within this frame: the next run
        // waits for the next step. Longer runs use up the leftover time, so the loop ends.
        if (static_cast<double>(_inner->getDuration()) <= ActionInterval::TIME_EPSILON || remaining <= 0.f) return;
    }
}

} // namespace engine
