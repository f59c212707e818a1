#pragma once

#include <functional>
#include <string>

#include "frame/BaseDialog.h"

/// A fixed question 600 x 400: title over a rule, message, an OK and a cancel button, each running its
/// callback with the dialog, then dismiss(). Touches and keys close it as CommonDialog1 does.
class CommonDialog2 : public BaseDialog {
public:
    using Callback = std::function<void(CommonDialog2*)>;

    static CommonDialog2* create(const std::string& title, const std::string& message, const std::string& okText,
                                 Callback okCallback, const std::string& cancelText, Callback cancelCallback);
    using BaseDialog::init;
    bool init(const std::string& title, const std::string& message, const std::string& okText, Callback okCallback,
              const std::string& cancelText, Callback cancelCallback);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

private:
    CommonDialog2() = default;

    Callback mCallbackOk;
    Callback mCallbackCancel;
    int mWidth = 600;
    int mHeight = 400;
    int mInnerWidth = 580;
    int mInnerHeight = 370;
};
