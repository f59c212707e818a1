/*
 * Pairs a sprite frame with its delay; the reference taken in create is given back by the
 * destructor.
 */
#include "engine/scene/AnimationFrame.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits)
{
    auto* result = new AnimationFrame();
    assignRetained(result->_frame, frame);
    result->_delayUnits = delayUnits;
    result->autorelease();
    return result;
}

AnimationFrame::~AnimationFrame()
{
    if (_frame) _frame->release();
}

} // namespace engine
