#pragma once

#include <functional>

#include "frame/BaseLayer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

/// Base of every modal dialog: a BaseLayer shown on the dialog stack of ApplicationManager (z-order 1000,
/// over the dim overlay), with its own touch listener and keypad while it is the top dialog.
/// Lifetime: create() returns it autoreleased; show() hands it to the stack, which with the scene retains it
/// until removeDialog; a dropped dialog is released at the end of the frame, so dismiss() from the dialog's
/// own button or key handler is safe.
class BaseDialog : public BaseLayer {
public:
    /// Autoreleased dialog after init(); null when allocation or init fails.
    static BaseDialog* create();

    /// Clears the touch listener, initialises the engine layer and makes the dialog cancellable; returns the
    /// layer initialisation's result. Subclass init functions call this first.
    bool init() override;

    /// BaseLayer's enter, then registerTouch() and the keypad on.
    void onEnter() override;
    /// BaseLayer's exit, then unRegisterTouch().
    void onExit() override;

    /// Default: claims every touch that begins while the listener is registered.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// Defaults: nothing.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    /// Key code 6 (back, Escape) or 7 (Backspace) on a cancellable dialog: dismiss(). Other keys: nothing.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    /// Called by the stack when the dialog becomes the top: menus, keypad and touch listener on.
    void enableControl() override;
    /// Called by the stack when another dialog covers it: menus, keypad and touch listener off.
    void disableControl() override;

    /// Pushes the dialog on the stack with the dim overlay.
    virtual void show();
    /// Runs the on-dismiss callback when set, then asks the stack to remove the dialog.
    virtual void dismiss();
    /// Whether the back key (here and in the stack's onBackPress) may close the dialog.
    virtual void setIscancel(bool cancel) { mIsCancel = cancel; }
    bool isCancel() const { return mIsCancel; }

    /// Replaces the callback dismiss() runs; an empty function clears it.
    void setOndissmiss(std::function<void()> callback) { mOnDismiss = std::move(callback); }

    /// Registers a fresh non-swallowing one-touch listener on the dialog that calls the virtual handlers.
    void registerTouch();
    void unRegisterTouch();
    engine::EventListenerTouchOneByOne* getTouchListener() const { return mTouchListener; }

    ~BaseDialog() override;

protected:
    BaseDialog();

    /// The factories' common end: null when `dialog` was not allocated, or when `init(*dialog)` reports failure
    /// (the dialog is deleted then); otherwise the dialog, autoreleased.
    template <typename T, typename Init>
    static T* finishCreate(T* dialog, Init&& init)
    {
        if (!dialog) return nullptr;
        if (!init(*dialog)) {
            delete dialog;
            return nullptr;
        }
        dialog->autorelease();
        return dialog;
    }

    /// Retained while held, so a listener cleaned up by the engine never leaves a dangling pointer here.
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
    bool mIsCancel = true;
    std::function<void()> mOnDismiss;
};
