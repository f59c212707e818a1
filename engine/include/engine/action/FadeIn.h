#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

/// Fades to opacity 255 from the node's opacity at start.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    FadeIn() = default;
};

} // namespace engine
