#include "engine/action/Repeat.h"

#include "engine/base/Assert.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    ENGINE_ASSERT(action != nullptr, "Repeat needs an action");
    if (action == nullptr) return nullptr;
    auto* repeat = new Repeat();
    repeat->initWithAction(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat()
{
    if (_inner != nullptr) _inner->release();
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    assignRetained(_inner, action);
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _lastOvershoot = 0.f;
    _innerRunning = _times > 0;
    if (_innerRunning) _inner->startWithTarget(target);
}

void Repeat::stop()
{
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const { return _completed >= _times; }

void Repeat::step(float dt)
{
    _firstTick = false;
    float remaining = dt > 0.f ? dt : 0.f;
    _elapsed += remaining;
    if (isDone()) {
        _lastOvershoot = remaining;
        return;
    }
    for (;;) {
        _inner->step(remaining);
        if (_target == nullptr) return;
        if (!_inner->isDone()) return;
        remaining = _inner->getOvershoot();
        _innerRunning = false;
        _inner->stop();
        if (++_completed >= _times) {
            _lastOvershoot = remaining;
            return;
        }
        // A zero-length inner action loops here once per repetition; the count bounds it.
        _innerRunning = true;
        _inner->startWithTarget(_target);
    }
}

float Repeat::getOvershoot() const { return isDone() ? _lastOvershoot : 0.f; }

} // namespace engine
