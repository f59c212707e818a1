#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the node in a straight line from where it is at start to `position` in `duration` seconds and
/// ends exactly there (absolute: it does not stack with other movement).
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo() = default;

    Vec2 _startPosition;
    Vec2 _endPosition;
};

} // namespace engine
