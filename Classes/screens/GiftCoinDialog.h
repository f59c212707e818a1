#pragma once

#include "frame/BaseDialog.h"
#include "services/AdvGiftDelegate.h"

class MenuItemLabelEx;

/// A modal dialog offering 150 coins for a rewarded video, the coin shop's free pack in dialog form. Only status 5
/// (the video was watched to the end) rewards, while a free-coin video of this launch is left, and the dialog stays
/// open for another video; the last one disables the watch button at once. A status of 0 or below closes it; any
/// other status changes nothing. The dialog is the rewarded-video delegate from its watch button on
/// and empties that slot when it is dismissed or destroyed, so a late answer reaches nobody.
/// Lifetime: create() returns it autoreleased; show() hands it to the dialog stack. One at a time (mInstance).
class GiftCoinDialog : public BaseDialog, public AdvGiftDelegate {
public:
    /// Autoreleased dialog after init(); null when allocation or init fails.
    static GiftCoinDialog* create();
    ~GiftCoinDialog() override;

    /// Board, title plate, coin, amount, the watch button (disabled with no free-coin video left in this launch)
    /// and the back button; returns BaseDialog::init()'s result.
    bool init() override;
    /// Empties the rewarded-video slot when it holds this dialog, then BaseDialog::dismiss().
    void dismiss() override;

    void onShowGift(int status, int networkId) override;
    void watchVideo();
    /// Click, then dismiss.
    void quit();
    /// The rising "+ %d" label of n.
    void displayGift(int n);

    static GiftCoinDialog* mInstance;

    static constexpr int kCoins = 150;

private:
    GiftCoinDialog() = default;

    int width = 0;  // the board picture's content size, truncated
    int height = 0;
    MenuItemLabelEx* mWatch = nullptr; // the watch button, a child of the board's menu
};
