/*
 * Gives a menu item press feedback by animating its scale. A press stores the resting scales, and
 * release and activation both go back to those stored values, not to whatever the scale is at that
 * moment.
 */
#include "widgets/MenuItemLabelEx.h"

#include "engine/action/ScaleTo.h"

using namespace engine;

namespace {
constexpr float kZoomSeconds = 0.1f;
constexpr float kZoomFactor = 1.2f;
} // namespace

MenuItemLabelEx* MenuItemLabelEx::create(Node* display, const Callback& callback)
{
    auto* item = new MenuItemLabelEx();
    if (!item->initWithLabel(display, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void MenuItemLabelEx::selected()
{
    if (!isEnabled()) return;
    MenuItem::selected();
    // A running zoom means the current scale lies between two states. Storing 1.1 halfway would
    // make it the new resting size, so the earlier values are kept.
    if (Action* zoom = getActionByTag(ZOOM_ACTION_TAG)) {
        stopAction(zoom);
    } else {
        mSavedScaleX = getScaleX();
        mSavedScaleY = getScaleY();
    }
    Action* action = ScaleTo::create(kZoomSeconds, mSavedScaleX * kZoomFactor, mSavedScaleY * kZoomFactor);
    action->setTag(ZOOM_ACTION_TAG);
    runAction(action);
}

void MenuItemLabelEx::unselected()
{
    if (!isEnabled()) return;
    MenuItem::unselected();
    stopActionByTag(ZOOM_ACTION_TAG);
    Action* action = ScaleTo::create(kZoomSeconds, mSavedScaleX, mSavedScaleY);
    action->setTag(ZOOM_ACTION_TAG);
    runAction(action);
}

void MenuItemLabelEx::activate()
{
    if (!isEnabled()) return;
    // Actions stop first, as a running zoom would overwrite the scales set below.
    stopAllActions();
    setScaleX(mSavedScaleX);
    setScaleY(mSavedScaleY);
    MenuItem::activate();
}
