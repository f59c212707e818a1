/*
 * Slides a panel into view and closes it on an outside touch, a key or a tagged click.
 * onTouchBegan() claims each touch and notes where it started; onTouchEnded() needs that note, so
 * a drag into or out of the box closes nothing. show() hands the panel to AppManager before
 * starting the slide.
 */
#include "frame/ExitDialog.h"

#include <new>

#include "engine/action/MoveTo.h"
#include "engine/event/Touch.h"
#include "frame/AppManager.h"
#include "frame/BaseScreen.h"

using namespace engine;

ExitDialog* ExitDialog::create()
{
    return finishCreate(new (std::nothrow) ExitDialog(), [](ExitDialog& dialog) { return dialog.init(); });
}

bool ExitDialog::init()
{
    BaseDialog::init();
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, -720.f));
    mIsTouchOutside = false;
    return true;
}

// Tested against the touch location without conversion to node space, so the box doesn't move with
// the sliding panel.
bool ExitDialog::insideBox(const Vec2& p) { return p.x >= 15.f && p.x <= 705.f && p.y >= 303.f && p.y <= 897.f; }

bool ExitDialog::onTouchBegan(Touch* touch, Event*)
{
    mIsTouchOutside = !insideBox(touch->getLocation());
    return true;
}

void ExitDialog::onTouchEnded(Touch* touch, Event*)
{
    if (mIsTouchOutside && !insideBox(touch->getLocation())) dismiss();
}

void ExitDialog::onKeyReleased(EventKeyboard::KeyCode code, Event*)
{
    if (code == EventKeyboard::KeyCode::KEY_BACK || code == EventKeyboard::KeyCode::KEY_BACKSPACE) dismiss();
}

void ExitDialog::show()
{
    AppManager::getInstance()->addDialog(this, true);
    runAction(MoveTo::create(0.5f, Vec2(0.f, 0.f)));
}

void ExitDialog::dismiss() { AppManager::getInstance()->removeDialog(this); }

void ExitDialog::onClick(Ref* sender)
{
    auto* node = dynamic_cast<Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == 1) {
        // Keeps the dialog alive until finish() returns, since dismiss() may drop the last
        // reference.
        retain();
        dismiss();
        if (BaseScreen* screen = AppManager::getInstance()->getCurrentScreen()) screen->finish();
        release();
    } else if (tag == 2) {
        dismiss();
    }
}
