#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the node by `delta` pixels over `duration` seconds, relative to wherever the node is at each
/// step: movement made meanwhile by physics, setPosition or other moves is kept and added to, so several
/// moves stack. Without outside movement the node ends exactly at start + delta.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    const Vec2& getDelta() const { return _delta; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    /// A move by -delta in the same time.
    FiniteTimeAction* reverse() const override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 _delta;
    /// Start position plus every outside displacement seen so far.
    Vec2 _startPosition;
    /// Where this action last put the node.
    Vec2 _previousPosition;
};

} // namespace engine
