#pragma once

#include "engine/base/Ref.h"

/// An object told when a BaseLayer enters and leaves the running scene.
/// The layer retains each registered callback and drops them all at every exit, so a callback that
/// wants to hear the next show registers again.
class BaselayerCallback : public engine::Ref {
public:
    /// After the layer and its children have entered, and after the layer's own enter hook.
    virtual void onBaselayerEnter() {}
    /// After the layer and its children have exited, and after the layer's own exit hook.
    virtual void onBaselayerExit() {}
};
