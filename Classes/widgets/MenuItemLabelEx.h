#pragma once

#include "engine/ui/MenuItemLabel.h"

/// The game's button: a label menu item over any display node that zooms to 1.2 times its own scales
/// while pressed (0.1 s) and returns when the finger leaves or the press fires. A disabled item does
/// neither. At most one zoom action (tag ZOOM_ACTION_TAG) runs on an item at a time.
class MenuItemLabelEx : public engine::MenuItemLabel {
public:
    static constexpr int ZOOM_ACTION_TAG = static_cast<int>(0xC0C05002u);

    static MenuItemLabelEx* create(engine::Node* display, const Callback& callback);

    /// Stops every action, restores the stored scales, then runs the callback.
    void activate() override;
    /// Zooms to 1.2 x the stored scales; the scales are stored anew only when no zoom is running.
    void selected() override;
    /// Zooms back to the stored scales.
    void unselected() override;

private:
    MenuItemLabelEx() = default;

    float mSavedScaleX = 1.f;
    float mSavedScaleY = 1.f;
};
