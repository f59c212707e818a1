#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Runs one finite action `times` times in a row, restarting the same (retained) object each time. Time
/// left over at the end of one run goes into the next; an inner action of zero length runs all its
/// repetitions in one step. Zero times finishes on the first step.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    float getOvershoot() const override;

private:
    Repeat() = default;
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    unsigned int _completed = 0;
    bool _innerRunning = false;
    float _lastOvershoot = 0.f;
};

} // namespace engine
