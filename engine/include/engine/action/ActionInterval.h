#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

/// An action spread over `duration` seconds. Each step adds dt to the elapsed time and calls
/// `update(elapsed / duration)`; the step that reaches the duration calls `update(1)` exactly and ends the
/// action, so under a fixed dt an action of 0.5 s ends on frame 30 at 60 fps with its exact end value.
/// Subclasses override `startWithTarget` (read start values, then call the base) and `update`.
class ActionInterval : public FiniteTimeAction {
public:
    /// Time run so far, in seconds, measured from the start.
    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isFirstTick() const { return _firstTick; }

    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getOvershoot() const override;

    /// Slack when comparing accumulated frame times with a duration: a sum of float frame times can fall a
    /// hair short of a duration it nominally equals, which would cost a whole extra frame.
    static constexpr double TIME_EPSILON = 1e-6;

protected:
    ActionInterval() = default;
    /// Negative durations count as 0.
    bool initWithDuration(float duration);
    /// Progress 0..1 for the current elapsed time; exactly 1 once the end is reached.
    float progress() const;

    /// Seconds; double so that thousands of float frame times add up without drift.
    double _elapsed = 0.0;
    /// True from start until the first step.
    bool _firstTick = true;
};

} // namespace engine
