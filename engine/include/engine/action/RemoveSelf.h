#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

/// Removes the node running it from its parent, with or without clean-up (clean-up also stops this and
/// every other action of the node, which is safe from inside the step).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;

private:
    RemoveSelf() = default;

    bool _cleanup = true;
};

} // namespace engine
