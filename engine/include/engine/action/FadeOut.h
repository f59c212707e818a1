#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

/// Fades to opacity 0 from the node's opacity at start.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    FadeOut() = default;
};

} // namespace engine
