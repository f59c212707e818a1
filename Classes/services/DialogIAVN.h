#pragma once

#include "frame/BaseDialog.h"

/// The top-up rates: how many coins each top-up value buys (fixed texts), with a close button. A touch outside
/// the panel or the back key closes it, whatever the cancel flag; Backspace does not.
class DialogIAVN : public BaseDialog {
public:
    static constexpr float kWidth = 700.f;

    static DialogIAVN* create();
    bool init() override;
    ~DialogIAVN() override;

    void onClickBt(engine::Ref* sender);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

private:
    DialogIAVN() = default;
};
