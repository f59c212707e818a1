#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

/// A node that hands its opacity to its direct children instead of showing it itself.
class NodeEx : public engine::Node {
public:
    static NodeEx* create();
    bool init() override;
    /// Stores the value and sets it on every direct child; this node's displayed opacity is untouched.
    void setOpacity(uint8_t value) override;
    uint8_t getOpacity() const override { return opacity; }

private:
    uint8_t opacity = 255;
};
