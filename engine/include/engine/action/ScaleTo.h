#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Changes the node's x and y scales from their values at start to (`scaleX`, `scaleY`) over `duration`
/// seconds, ending exactly on them.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    /// The constructor's arguments: end scales for ScaleTo, factors for ScaleBy.
    float _argX = 1.f;
    float _argY = 1.f;
    float _startX = 1.f;
    float _startY = 1.f;
    float _endX = 1.f;
    float _endY = 1.f;
};

} // namespace engine
