#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// A touchable entry of a Menu: runs its callback when activated.
///
/// The Menu drives it: selected() when a finger goes down on it or moves back onto it, unselected()
/// when the finger leaves or lifts, activate() when the finger lifts on it. The base marks selection
/// and runs the callback; it has no built-in zoom or tint, so subclasses add their own feedback and
/// should call these base versions. The hit area is the item's content size through its current
/// transform, read at each touch. The item (and its menu) are kept alive while the callback runs,
/// so the callback may remove either. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    /// Runs the callback with this item as sender, when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }

    /// The item's box in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    /// Whether a point in world (design) space falls on the item's current content rectangle.
    bool containsWorldPoint(const Vec2& worldPoint) const;
    /// Brings the content size up to date with what the item shows; the menu calls it before hit tests.
    virtual void refreshContentSize() {}

protected:
    MenuItem();

    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

} // namespace engine
