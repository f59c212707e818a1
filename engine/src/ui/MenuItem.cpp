/*
 * Holds a callback with an enabled and a selected flag. Menu finds the item through
 * containsWorldPoint(), marks it with selected() and unselected() as the finger moves, and calls
 * activate() when the touch ends on it.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback)
{
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItem::MenuItem() { addKind(Kind::MenuItem); }

bool MenuItem::initWithCallback(const Callback& callback)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::anchorMiddle());
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate()
{
    if (!_enabled || !_callback) return;
    // The callback may remove this item (or drop its last owner); hold it and the callback until done.
    retain();
    // The copy also keeps the running function object intact if the callback assigns a new one to
    // _callback.
    const Callback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const
{
    // Testing in node space lets the hit area follow the item's rotation and scale. The box starts
    // at (0, 0) whatever the anchor point is.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

} // namespace engine
