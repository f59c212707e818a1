#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Turns the node from its rotation at start to exactly `degrees` (clockwise) over `duration` seconds,
/// linearly through the values in between (no wrap to the shorter way round).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;

    float _startRotation = 0.f;
    float _endRotation = 0.f;
};

} // namespace engine
