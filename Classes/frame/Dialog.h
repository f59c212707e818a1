#pragma once

#include <functional>
#include <string>

#include "frame/BaseDialog.h"

namespace engine {
class Label;
class Menu;
} // namespace engine

/// A message box 640 wide whose height follows its content: an optional title with a rule under it, the
/// message, and one button (tag 2) or two (tags 1 and 3), centred on the screen. A button runs its
/// callback with the dialog, then dismiss(); dismiss() skips the on-dismiss callback. Cancellable by a
/// touch outside the box or the back key (not Backspace).
class Dialog : public BaseDialog {
public:
    using Callback = std::function<void(Dialog*)>;
    static constexpr float kWidth = 640.f;

    static Dialog* create(const std::string& title, const std::string& message, const std::string& buttonText,
                          Callback callback);
    static Dialog* create(const std::string& title, const std::string& message, const std::string& leftText,
                          Callback leftCallback, const std::string& rightText, Callback rightCallback);

    using BaseDialog::init;
    bool init(const std::string& title, const std::string& message, const std::string& buttonText, Callback callback);
    bool init(const std::string& title, const std::string& message, const std::string& leftText,
              Callback leftCallback, const std::string& rightText, Callback rightCallback);

    /// Change nothing once the dialog is built.
    void setTitle(const std::string& text);
    void setMessage(const std::string& text);
    void setCancelAble(bool cancel) { mIsCancelAble = cancel; }
    void onClickBt(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void show() override;
    void dismiss() override;

    engine::Label* getTitleLabel() const { return mTitle; }
    engine::Label* getMessageLabel() const { return mMessage; }
    engine::Menu* getMenu() const { return mMenu; }

private:
    Dialog() = default;
    void build(const std::string& title, const std::string& message,
               const std::vector<std::pair<std::string, int>>& buttons);

    Callback mCallbackRight;
    Callback mCallbackCenter;
    Callback mCallbackLeft;
    bool mIsCancelAble = false;
    engine::Menu* mMenu = nullptr;
    engine::Label* mTitle = nullptr;
    engine::Label* mMessage = nullptr;
};
