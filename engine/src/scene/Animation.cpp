/*
 * Collects sprite frames, each wrapped with its length in delay units, and keeps the running sum
 * in step with the list.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits)
{
    // Written as a negated comparison so that a NaN delay is rejected along with negative ones;
    // zero passes.
    if (!frame || !(delayUnits >= 0.f)) return;
    _frames.pushBack(AnimationFrame::create(frame, delayUnits));
    _totalDelayUnits += delayUnits;
}

} // namespace engine
