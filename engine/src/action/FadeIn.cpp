#include "engine/action/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    auto* fade = new FadeIn();
    fade->initWithDuration(duration, 255);
    fade->autorelease();
    return fade;
}

} // namespace engine
