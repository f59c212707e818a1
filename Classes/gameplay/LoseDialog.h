#pragma once

#include <functional>

#include "frame/BaseDialog.h"
#include "services/AdvGiftDelegate.h"

class MenuItemLabelEx;

/// The dialog of a lost run: a continue (+2 lives) for a rewarded video or for coins, or the way back. It is
/// the rewarded-video delegate only while it is shown: it clears itself at dismissal and in its destructor,
/// so a late answer reaches nobody. While a video is asked for, only the video button is ignored.
class LoseDialog : public BaseDialog, public AdvGiftDelegate {
public:
    using Callback = std::function<void(engine::Ref*)>;
    static LoseDialog* mInstance;
    static constexpr int kLivesOffered = 2;

    static LoseDialog* create(Callback onContinue, Callback onBack);
    using BaseDialog::init;
    bool init(Callback onContinue, Callback onBack);
    ~LoseDialog() override;

    void watchVideo();
    void buyLife();
    void quit();
    void onShowGift(int status, int networkId) override;
    /// Back key and Backspace: the Back button.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void dismiss() override;

    MenuItemLabelEx* getVideoButton() const { return mVideo; }
    MenuItemLabelEx* getBuyButton() const { return mBuy; }
    MenuItemLabelEx* getBackButton() const { return mBack; }
    bool isVideoPending() const { return mVideoPending; }

private:
    LoseDialog() = default;

    int width = 0;
    int height = 0;
    Callback mOnContinue;
    Callback mOnBack;
    MenuItemLabelEx* mVideo = nullptr;
    MenuItemLabelEx* mBuy = nullptr;
    MenuItemLabelEx* mBack = nullptr;
    bool mVideoPending = false;
};
