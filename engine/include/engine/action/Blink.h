#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Hides and shows the node `times` times over `duration` seconds: each of the `times` equal slices is
/// hidden for its first half and shown for its second. On stop, at the end or when removed early, the
/// visibility the node had at start is restored.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Blink() = default;

    int _times = 1;
    bool _originalVisible = true;
};

} // namespace engine
