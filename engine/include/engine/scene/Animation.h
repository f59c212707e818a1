#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/AnimationFrame.h"

namespace engine {

class SpriteFrame;

/// A frame sequence played by Animate: frames (retained), seconds per delay unit, number of loops
/// and whether the sprite gets its original frame back when the animation ends.
class Animation : public Ref {
public:
    static Animation* create();
    /// Each frame one delay unit long.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    /// One loop, in seconds.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

private:
    Animation() = default;

    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0.f;
    float _totalDelayUnits = 0.f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
