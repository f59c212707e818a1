#pragma once

#include "engine/action/Action.h"

namespace engine {

class FiniteTimeAction;

/// Runs one finite action again and again until removed, restarting the same (retained) object, so state
/// captured by an inner CallFunc persists from one run to the next. Time left over at the end of a run
/// goes into the next. An inner action of zero length (a sequence of instants) runs exactly once per
/// step and never loops within a frame. Never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    FiniteTimeAction* getInnerAction() const { return _inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    RepeatForever() = default;
    ~RepeatForever() override;
    bool initWithAction(FiniteTimeAction* action);

    FiniteTimeAction* _inner = nullptr;
    bool _innerRunning = false;
};

} // namespace engine
