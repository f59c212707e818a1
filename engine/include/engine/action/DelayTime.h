#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Waits `duration` seconds and does nothing else; the usual spacer in a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    DelayTime() = default;
};

} // namespace engine
