#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine {

/// Changes the node's opacity (through the virtual `Node::setOpacity`) from its value at start to
/// `opacity` over `duration` seconds, ending exactly on it.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, uint8_t opacity);

    uint8_t _fromOpacity = 255;
    uint8_t _toOpacity = 255;
};

} // namespace engine
