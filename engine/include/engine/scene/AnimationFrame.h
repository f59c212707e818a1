#pragma once

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

/// One frame of an Animation: a sprite frame shown for `delayUnits` x the animation's delay per unit.
class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return _frame; }
    float getDelayUnits() const { return _delayUnits; }

private:
    AnimationFrame() = default;

    SpriteFrame* _frame = nullptr;
    float _delayUnits = 1.f;
};

} // namespace engine
