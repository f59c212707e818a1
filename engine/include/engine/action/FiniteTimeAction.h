#pragma once

#include "engine/action/Action.h"

namespace engine {

/// An action with a known length in seconds (0 for instants). Only finite actions can be put in a
/// Sequence, Spawn or Repeat.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    /// Time of the latest step that fell after the end of the action, in seconds (0 while it runs).
    /// Composites hand it to the next action so that chains end exactly on the frame their lengths add up to.
    virtual float getOvershoot() const = 0;
    /// A new autoreleased action doing the opposite, or null (logged) when this kind has none.
    virtual FiniteTimeAction* reverse() const;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.f;
};

} // namespace engine
