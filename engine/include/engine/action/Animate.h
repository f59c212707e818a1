#pragma once

#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

/// Plays an Animation on a Sprite: duration = one loop x loops. Frame i shows from its start time
/// (the sum of the earlier frames' delay units over the total) until the next frame's; the last frame
/// stays at the end unless the animation restores the frame the sprite had at start, which `stop`
/// (on finishing or removal) then puts back. Retains the animation. A target that is not a Sprite
/// is left alone.
class Animate : public ActionInterval {
public:
    /// Null (logged) for a null animation or one without frames.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }
    /// Index of the frame shown last, -1 before the first one.
    int getCurrentFrameIndex() const { return _currentFrame; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

    Animation* _animation = nullptr;
    /// Start of each frame as a fraction of one loop.
    std::vector<float> _splitTimes;
    int _currentFrame = -1;
    unsigned int _executedLoops = 0;
    SpriteFrame* _originalFrame = nullptr;
};

} // namespace engine
