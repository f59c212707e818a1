#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Turns the node by `degrees` (clockwise positive) over `duration` seconds from its rotation at start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    RotateBy() = default;

    float _degrees = 0.f;
    float _startRotation = 0.f;
};

} // namespace engine
