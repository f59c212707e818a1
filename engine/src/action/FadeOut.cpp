#include "engine/action/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    auto* fade = new FadeOut();
    fade->initWithDuration(duration, 0);
    fade->autorelease();
    return fade;
}

} // namespace engine
