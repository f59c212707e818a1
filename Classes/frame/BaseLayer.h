#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "frame/BaselayerCallback.h"

/// The layer under every screen and the base of every dialog.
/// Adds one enter hook and one exit hook, a list of retained enter/exit callbacks (emptied at each exit),
/// a recursive switch of every menu and scroll view down to seven levels below it, and an opacity that is
/// handed to the direct children instead of the node's own. Created autoreleased; the scene owns it.
class BaseLayer : public engine::Layer {
public:
    /// Autoreleased layer with anchor and position (0, 0); null when initialisation fails.
    static BaseLayer* create();

    /// Engine enter of the node and its children, then the enter hook, then every callback in order.
    void onEnter() override;
    /// Engine exit (the node's exit callback first: a screen's onDesTroyLayer), then the exit hook, then
    /// every callback in order; the callback list is emptied afterwards.
    void onExit() override;
    /// Stores the opacity and sets it on every direct child; the node's own opacity is left alone.
    void setOpacity(uint8_t opacity) override;

    /// setControl(child, true, 5) for every direct child. Overrides must call the base.
    virtual void enableControl();
    /// setControl(child, false, 5) for every direct child. Overrides must call the base.
    virtual void disableControl();
    /// The opacity last given to setOpacity (255 before any).
    uint8_t getOpacity() const override { return mOpacity; }
    /// Switches a scroll view's touch handling or a menu's enabled state, then recurses into the children
    /// with depth - 1 while depth is not below 0. Other nodes are passed through unchanged.
    virtual void setControl(engine::Node* node, bool enable, int depth);

    /// Replaces the enter hook; an empty function clears it.
    void onBaselayerEnter(std::function<void()> callback) { mOnEnter = std::move(callback); }
    /// Replaces the exit hook; an empty function clears it.
    void onBaselayerExit(std::function<void()> callback) { mOnExit = std::move(callback); }
    /// Retains `callback` until the next exit.
    void addBaselayerCallback(BaselayerCallback* callback);

protected:
    BaseLayer() = default;

    uint8_t mOpacity = 255;
    std::function<void()> mOnEnter;
    std::function<void()> mOnExit;
    engine::Vector<BaselayerCallback*> mListCallback;
};
