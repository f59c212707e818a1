/*
 * A layer that acts as a dialog: it listens for touches and the back key while it has control, and
 * goes on and off AppManager's dialog stack through show and dismiss. Entering the scene registers
 * its input and leaving it removes the touch listener. In between, the stack calls disableControl
 * when another dialog covers it and enableControl when it is on top again.
 */
#include "frame/BaseDialog.h"

#include <new>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "frame/AppManager.h"

BaseDialog::BaseDialog() { addKind(Kind::Dialog); }

// Gives back the reference that registerTouch took, if a listener is still held.
BaseDialog::~BaseDialog()
{
    if (mTouchListener) mTouchListener->release();
}

BaseDialog* BaseDialog::create()
{
    return finishCreate(new (std::nothrow) BaseDialog(), [](BaseDialog& dialog) { return dialog.init(); });
}

bool BaseDialog::init()
{
    unRegisterTouch();
    const bool ok = BaseLayer::init();
    // Dialogs can be closed with the back key unless this is changed after init.
    mIsCancel = true;
    return ok;
}

void BaseDialog::onEnter()
{
    BaseLayer::onEnter();
    registerTouch();
    setKeypadEnabled(true);
}

void BaseDialog::onExit()
{
    BaseLayer::onExit();
    unRegisterTouch();
}

// Returning true claims the touch, which is what makes the move, end and cancel events of that
// touch arrive.
bool BaseDialog::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void BaseDialog::onTouchMoved(engine::Touch*, engine::Event*) {}
void BaseDialog::onTouchEnded(engine::Touch*, engine::Event*) {}
void BaseDialog::onTouchCancelled(engine::Touch*, engine::Event*) {}

void BaseDialog::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    const bool backOrBackspace =
        code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE;
    if (backOrBackspace && mIsCancel) dismiss();
}

void BaseDialog::enableControl()
{
    BaseLayer::enableControl();
    setKeypadEnabled(true);
    registerTouch();
}

void BaseDialog::disableControl()
{
    BaseLayer::disableControl();
    setKeypadEnabled(false);
    unRegisterTouch();
}

void BaseDialog::show() { AppManager::getInstance()->addDialog(this, true); }

// The callback runs while the dialog is still on the stack. If it shows another dialog, this one
// is no longer the top, and removeDialog takes it out from below without moving the focus.
void BaseDialog::dismiss()
{
    if (mOnDismiss) {
        // Calling a copy lets the callback replace or clear mOnDismiss while it is running.
        std::function<void()> callback = mOnDismiss;
        callback();
    }
    AppManager::getInstance()->removeDialog(this);
}

void BaseDialog::registerTouch()
{
    // Dropping the old listener first keeps at most one, so onEnter and enableControl can both
    // register without touches arriving twice.
    unRegisterTouch();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The listener is retained and stored only once the dispatcher accepts it; on refusal
    // mTouchListener stays null.
    if (!dispatcher->addEventListenerWithSceneGraphPriority(listener, this)) return;
    listener->retain();
    mTouchListener = listener;
}

void BaseDialog::unRegisterTouch()
{
    // Makes repeated calls harmless, for example onExit after disableControl.
    if (!mTouchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener);
    mTouchListener->release();
    mTouchListener = nullptr;
}
