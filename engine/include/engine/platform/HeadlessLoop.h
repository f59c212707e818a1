#pragma once

namespace engine {

/// Steps the Director at a fixed dt without a window: the frame loop of tests and headless runs.
/// Stops after the requested number of frames or when the director ends, whichever comes first.
/// Frames skipped while the frame loop is stopped (background) still count.
class HeadlessLoop {
public:
    explicit HeadlessLoop(float dt = 1.f / 60.f) : _dt(dt) {}

    /// Runs up to `frames` frames; returns how many ran.
    unsigned int run(unsigned int frames);
    /// Runs until the director ends, at most `maxFrames`; returns how many ran.
    unsigned int runUntilEnded(unsigned int maxFrames);
    float getDeltaTime() const { return _dt; }

private:
    float _dt;
};

} // namespace engine
