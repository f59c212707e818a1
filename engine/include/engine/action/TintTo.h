#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

/// Changes the node's colour (RGB, through the virtual `Node::setColor`) from its value at start to
/// `color` over `duration` seconds, ending exactly on it.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo() = default;

    Color3B _from;
    Color3B _to;
};

} // namespace engine
