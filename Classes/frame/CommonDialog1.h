#pragma once

#include <functional>
#include <string>

#include "frame/BaseDialog.h"

/// A fixed notice: title, message and one button that runs its callback with the dialog, then dismiss()
/// (which runs the on-dismiss callback). While cancellable, a touch that begins and ends outside the box
/// (x 318..882, y 180..540), the back key or Backspace closes it.
class CommonDialog1 : public BaseDialog {
public:
    using Callback = std::function<void(CommonDialog1*)>;

    static CommonDialog1* create(const std::string& title, const std::string& message, const std::string& buttonText,
                                 Callback callback);
    using BaseDialog::init;
    bool init(const std::string& title, const std::string& message, const std::string& buttonText, Callback callback);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    /// The notices' shared box, in design coordinates, edges inside.
    static bool insideBox(const engine::Vec2& point);

private:
    CommonDialog1() = default;
    Callback mCallbackOk;
};
