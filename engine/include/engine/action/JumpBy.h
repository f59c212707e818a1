#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the node by `delta` in `jumps` parabolic hops of `height` pixels over `duration` seconds.
/// Like MoveBy it works relative to where the node is at each step, so it stacks with other movement,
/// and without outside movement it ends exactly at start + delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    JumpBy() = default;

    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

} // namespace engine
