#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

/// An action that takes no time: its first step calls `update(1)` and finishes. In a sequence the
/// whole frame time passes on to the next action.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    float getOvershoot() const override { return _overshoot; }

protected:
    ActionInstant() = default;

    bool _done = false;
    float _overshoot = 0.f;
};

} // namespace engine
