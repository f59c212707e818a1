#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation)
{
    auto* action = new Animate();
    if (!action->initWithAnimation(animation)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

Animate::~Animate()
{
    if (_animation) _animation->release();
    if (_originalFrame) _originalFrame->release();
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation || animation->getFrames().empty()) {
        ENGINE_LOGE("Animate", "create: %s", animation ? "animation has no frames" : "null animation");
        return false;
    }
    assignRetained(_animation, animation);
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    const float total = animation->getTotalDelayUnits();
    float accumulated = 0.f;
    _splitTimes.clear();
    for (AnimationFrame* frame : animation->getFrames()) {
        _splitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _currentFrame = -1;
    _executedLoops = 0;
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        _originalFrame->retain();
    }
}

void Animate::stop()
{
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite && _originalFrame && _animation->getRestoreOriginalFrame()) sprite->setSpriteFrame(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite) return;
    const unsigned int loops = std::max(1u, _animation->getLoops());
    if (t < 1.f) {
        const float scaled = t * static_cast<float>(loops);
        const auto loop = static_cast<unsigned int>(scaled);
        if (loop > _executedLoops) {
            _executedLoops = loop;
            _currentFrame = -1;
        }
        t = scaled - std::floor(scaled);
    }
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    int shown = _currentFrame;
    for (size_t i = static_cast<size_t>(_currentFrame + 1); i < frames.size(); ++i) {
        if (_splitTimes[i] > t) break;
        shown = static_cast<int>(i);
    }
    if (shown != _currentFrame) {
        _currentFrame = shown;
        sprite->setSpriteFrame(frames.at(static_cast<size_t>(shown))->getSpriteFrame());
    }
}

FiniteTimeAction* Animate::reverse() const
{
    Animation* reversed = Animation::create();
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    for (size_t i = frames.size(); i-- > 0;)
        reversed->addSpriteFrame(frames.at(i)->getSpriteFrame(), frames.at(i)->getDelayUnits());
    reversed->setDelayPerUnit(_animation->getDelayPerUnit());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

} // namespace engine
