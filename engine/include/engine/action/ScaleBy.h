#pragma once

#include "engine/action/ScaleTo.h"

namespace engine {

/// Multiplies the node's x and y scales by (`factorX`, `factorY`) over `duration` seconds, from their
/// values at start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    /// Divides by the same factors; null (logged) when a factor is 0.
    FiniteTimeAction* reverse() const override;

private:
    ScaleBy() = default;
};

} // namespace engine
