#pragma once

#include "frame/BaseDialog.h"

/// An empty panel that starts one screen height below and slides up in 0.5 s when shown. A touch that
/// begins and ends outside its box (x 15..705, y 303..897) closes it, and so do the back key and
/// Backspace whatever the cancel flag. Nothing in the game shows it.
class ExitDialog : public BaseDialog {
public:
    static ExitDialog* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void show() override;
    void dismiss() override;
    /// Tag 1: dismiss() and finish the current screen; tag 2: dismiss(); other tags: nothing.
    void onClick(engine::Ref* sender);

private:
    ExitDialog() = default;
    static bool insideBox(const engine::Vec2& point);

    bool mIsTouchOutside = false;
};
