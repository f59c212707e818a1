#pragma once

#include <functional>

#include "frame/BaseDialog.h"

class MenuItemLabelEx;

/// The won run: congratulations and the way back.
class WinDialog : public BaseDialog {
public:
    using Callback = std::function<void(engine::Ref*)>;
    static WinDialog* mInstance;

    static WinDialog* create(Callback onBack);
    using BaseDialog::init;
    bool init(Callback onBack);
    ~WinDialog() override;

    void quit();
    /// Back key and Backspace: the Back button.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    MenuItemLabelEx* getBackButton() const { return mBack; }

private:
    WinDialog() = default;

    int width = 0;
    int height = 0;
    Callback mOnBack;
    MenuItemLabelEx* mBack = nullptr;
};
