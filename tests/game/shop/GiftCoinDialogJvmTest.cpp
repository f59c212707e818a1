/*
 * Runs the free-coin dialog inside a launched game and checks what a video's answer does to the
 * coins, the count of videos left, the buttons and the rising labels. A test calls launchToMenu(),
 * then open(), then usually watchOnce(), which works on the dialog open() remembered. A paid video
 * adds 150 coins and takes one off a count that starts at 5. Scripted statuses and held answers
 * cover the cases where nothing is paid.
 */
#include <string>
#include <vector>

#include "ShopRunTest.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "res/Res.h"
#include "screens/GiftCoinDialog.h"
#include "services/AdvHelper.h"
#include "widgets/MenuItemLabelEx.h"

using shoptest::Saved;
using shoptest::ShopRunTest;

namespace {

constexpr int64_t kVideoSpacingMs = 15000;

class GiftCoinDialogTest : public ShopRunTest {
protected:
    GiftCoinDialog* open()
    {
        GiftCoinDialog* dialog = GiftCoinDialog::create();
        // EXPECT with an explicit return, because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        step(1);
        _dialog = dialog;
        return dialog;
    }
    // Needs open() first. The clock moves on before the request, and settle() lets the answer run;
    // when answers are scripted as held, this returns with the answer still owed.
    void watchOnce()
    {
        _now += kVideoSpacingMs;
        setNow(_now);
        _dialog->watchVideo();
        settle();
    }
    // Compares addresses without dereferencing dialog, so it can be asked about one that has
    // already closed.
    static bool isShown(GiftCoinDialog* dialog)
    {
        for (BaseDialog* d : AppManager::getInstance()->getDialogs())
            if (d == dialog) return true;
        return false;
    }
    /// The dialog's two buttons: watch, then back.
    static std::vector<MenuItemLabelEx*> buttons(GiftCoinDialog* dialog)
    {
        // Menus sit two levels down, inside a child of the dialog. Buttons are collected in child
        // order, and the tests rely on it: index 0 is watch, 1 is back.
        std::vector<MenuItemLabelEx*> found;
        for (engine::Node* board : dialog->getChildren())
            for (engine::Node* child : board->getChildren())
                if (auto* menu = dynamic_cast<engine::Menu*>(child))
                    for (engine::Node* item : menu->getChildren())
                        if (auto* button = dynamic_cast<MenuItemLabelEx*>(item)) found.push_back(button);
        return found;
    }
    static int risingLabels(GiftCoinDialog* dialog)
    {
        int n = 0;
        // Counts direct children with exactly this text, one for each payment still on its way up.
        for (engine::Node* child : dialog->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) n += label->getString() == "+ 150" ? 1 : 0;
        return n;
    }

    // Not owned, and not cleared when the dialog closes; watchOnce() is valid only while the last
    // opened dialog lives.
    GiftCoinDialog* _dialog = nullptr;
    int64_t _now = bridgetest::kMarch5th2025Noon;
};

TEST_F(GiftCoinDialogTest, WithNoFreeCoinVideoLeftTheWatchButtonIsDisabledFromTheStart)
{
    launchToMenu();
    GiftCoinDialog* fresh = open();
    ASSERT_EQ(buttons(fresh).size(), 2u);
    EXPECT_TRUE(buttons(fresh)[0]->isEnabled());
    fresh->quit();
    step(2);
    // Uses up the count of 5 without any video, so the second dialog's button depends on the count
    // alone.
    for (int i = 0; i < 5; ++i) AppManager::getInstance()->updateTimesFreeCoin();
    GiftCoinDialog* spent = open();
    ASSERT_EQ(buttons(spent).size(), 2u);
    EXPECT_FALSE(buttons(spent)[0]->isEnabled());
    EXPECT_TRUE(buttons(spent)[1]->isEnabled());
}

TEST_F(GiftCoinDialogTest, TheFifthVideoDisablesTheWatchButtonAtOnceAndAWatchedAnswerBeyondItPaysNothing)
{
    launchToMenu();
    GiftCoinDialog* dialog = open();
    // Four payments make 600 coins and leave one video, so the button is still enabled.
    for (int i = 0; i < 4; ++i) watchOnce();
    ASSERT_EQ(buttons(dialog).size(), 2u);
    EXPECT_TRUE(buttons(dialog)[0]->isEnabled());
    // Two videos asked for before either answer: the launch's last free-coin video pays, the other does not.
    scriptSet("AdsHelper.showGift.thread", "held");
    watchOnce();
    watchOnce();
    engine::LogCapture log;
    EXPECT_EQ(releaseHeldOnJavaThread(), 2);
    settle();
    // 600 plus one payment of 150; had the sixth video paid as well, this would be 900.
    EXPECT_EQ(coins(), 750);
    EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 0) << "never below 0";
    EXPECT_TRUE(log.contains("pays nothing"));
    EXPECT_FALSE(buttons(dialog)[0]->isEnabled()) << "at once, in the open dialog";
    EXPECT_TRUE(buttons(dialog)[1]->isEnabled());
    EXPECT_TRUE(isShown(dialog));
    EXPECT_EQ(readBack(), (Saved{750, 0}));
}

TEST_F(GiftCoinDialogTest, TwoWatchedVideosAddThreeHundredAndFloatTwoLabelsWhileTheDialogStaysOpen)
{
    launchToMenu();
    GiftCoinDialog* dialog = open();
    watchOnce();
    watchOnce();
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 3);
    EXPECT_EQ(risingLabels(dialog), 2);
    int rewards = 0;
    // Adds 1 for each effect call that names this sound, so other effects do not count.
    for (const std::string& call : audioCalls("playEffect")) rewards += call.find(Res::getSound(12)) != std::string::npos;
    EXPECT_EQ(rewards, 2);
    EXPECT_TRUE(isShown(dialog));
    step(31);
    EXPECT_EQ(risingLabels(dialog), 0) << "each label removes itself after its 0.5 s rise";
    EXPECT_EQ(readBack(), (Saved{300, 0}));
}

TEST_F(GiftCoinDialogTest, OnlyStatusFivePaysAFailedVideoClosesAndOtherStatusesChangeNothing)
{
    launchToMenu();
    GiftCoinDialog* dialog = open();
    // All six statuses go through the same open dialog, so a wrong payment would also fail the
    // rounds after it.
    for (int status : {1, 2, 3, 4, 6, 7}) {
        SCOPED_TRACE(status);
        scriptSet("AdsHelper.showGift.status", std::to_string(status));
        watchOnce();
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 5);
        EXPECT_EQ(risingLabels(dialog), 0);
        EXPECT_TRUE(isShown(dialog));
    }
    // Every network failing ends in status 0 for the dialog: it closes with nothing given.
    scriptSet("AdsHelper.showGift.status", "0");
    watchOnce();
    step(1);
    EXPECT_FALSE(isShown(dialog));
    EXPECT_EQ(coins(), 0);
}

TEST_F(GiftCoinDialogTest, AVideoAnswerAfterDismissalReachesNobody)
{
    scriptSet("AdsHelper.showGift.thread", "held");
    launchToMenu();
    GiftCoinDialog* dialog = open();
    dialog->watchVideo();
    // The cast gives the address of the dialog's AdvGiftDelegate base, which is what the slot
    // holds and may differ from the dialog's own address.
    EXPECT_EQ(AdvHelper::mGiftDelegate, static_cast<AdvGiftDelegate*>(dialog));
    dialog->quit();
    // The slot is emptied by quit() itself, before the dialog is released, so a late answer cannot
    // reach a destroyed object.
    EXPECT_EQ(AdvHelper::mGiftDelegate, nullptr);
    step(3); // the dialog is released
    EXPECT_EQ(GiftCoinDialog::mInstance, nullptr);
    // One answer really does arrive, so the unchanged coins and count below mean that it was
    // dropped, not that it never came.
    EXPECT_EQ(releaseHeldOnJavaThread(), 1);
    settle();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(AppManager::getInstance()->getTimesFreeCoin(), 5);
}

} // namespace
