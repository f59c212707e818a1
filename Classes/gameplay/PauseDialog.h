/*
 * Declares the pause dialog, whose buttons and back key share the same public handlers.
 */
#pragma once

#include <functional>

#include "frame/BaseDialog.h"

namespace engine {
class Sprite;
}
class MenuItemLabelEx;

/// The pause: continue where the run stopped, go back, or turn the sound over.
class PauseDialog : public BaseDialog {
public:
    using Callback = std::function<void(engine::Ref*)>;
    // The last dialog whose init reached its end, or null; not an owning reference, so the
    // destructor resets it.
    static PauseDialog* mInstance;

    static PauseDialog* create(Callback onBack);
    using BaseDialog::init;
    // Takes over the callback; false when the board can't be built or the base init failed.
    bool init(Callback onBack);
    ~PauseDialog() override;

    void quit();
    void resumeGame();
    void sound(engine::Sprite* button);
    /// Back key and Backspace: the Continue button.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    engine::Sprite* getSoundPicture() const { return mSoundPicture; }
    MenuItemLabelEx* getSoundButton() const { return mSound; }
    MenuItemLabelEx* getContinueButton() const { return mContinue; }
    MenuItemLabelEx* getBackButton() const { return mBack; }

private:
    PauseDialog() = default;

    int width = 0;
    int height = 0;
    // Used by quit alone; resumeGame passes null in its place.
    Callback mOnBack;
    MenuItemLabelEx* mSound = nullptr;
    MenuItemLabelEx* mContinue = nullptr;
    MenuItemLabelEx* mBack = nullptr;
    engine::Sprite* mSoundPicture = nullptr;
};
