/*
 * Checks how AppManager shares focus, input and the single dim overlay between its screens and the
 * dialogs stacked above them. Tests push a LogScreen, open CountedDialogs over it, then remove
 * them by dismissal, key, back press, tag or direct call, and read the state after each step. Two
 * parameterised suites cover the dim requests and the back keys; the single tests cover exit flow,
 * missing screens, stray dialogs, duplicates and the progress dialog. Removed objects stay
 * readable until the next step(), because the autorelease pool drains at the end of a frame.
 */
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"

namespace {

/// A dialog holding one menu (to read its control state) that counts its destruction.
class CountedDialog : public BaseDialog {
public:
    // Returns an autoreleased dialog, or null if init fails. The caller owns no reference, so a
    // dialog that nothing has retained dies at the end of the next frame.
    static CountedDialog* create(int* destroyed = nullptr)
    {
        auto* dialog = new CountedDialog(destroyed);
        if (!dialog->init()) {
            delete dialog;
            return nullptr;
        }
        dialog->mMenu = engine::Menu::create();
        dialog->addChild(dialog->mMenu);
        dialog->autorelease();
        return dialog;
    }
    ~CountedDialog() override
    {
        // The counter is optional, and when given it must outlive the dialog.
        if (mDestroyed) ++*mDestroyed;
    }
    engine::Menu* menu() const { return mMenu; }
    // Not the opposite of hasNoInput(): this one needs menu, keypad and touch listener all on, the
    // other needs all three off. A half-switched dialog answers false to both and so fails
    // whichever is expected.
    bool hasInput() const { return mMenu->isEnabled() && isKeypadEnabled() && getTouchListener() != nullptr; }
    bool hasNoInput() const { return !mMenu->isEnabled() && !isKeypadEnabled() && getTouchListener() == nullptr; }

private:
    explicit CountedDialog(int* destroyed) : mDestroyed(destroyed) {}
    int* mDestroyed;
    // Owned by the dialog as its child; the pointer is set in create() after init, and the input
    // checks rely on it.
    engine::Menu* mMenu = nullptr;
};

class DialogStackTest : public FrameTest {
protected:
    // The screen writes into the fixture's `log_`; a given counter must outlive the screen.
    LogScreen* pushScreen(const std::string& name, int* destroyed = nullptr)
    {
        LogScreen* screen = LogScreen::create(name, &log_, destroyed);
        app_->switchScreen(screen);
        return screen;
    }
};

// The dim request made for each of two dialogs in turn, and which of them is removed first.
struct DimCase {
    bool firstDim;
    bool secondDim;
    bool removeTop;
};

class DialogStackDimTest : public DialogStackTest, public ::testing::WithParamInterface<DimCase> {};

TEST_P(DialogStackDimTest, OverlayFocusAndControlsFollowTheStack)
{
    const DimCase c = GetParam();
    LogScreen* screen = pushScreen("S");
    CountedDialog* first = CountedDialog::create();
    CountedDialog* second = CountedDialog::create();

    app_->addDialog(first, c.firstDim);
    EXPECT_EQ(overlayCount(), c.firstDim ? 1 : 0);
    EXPECT_FALSE(screen->isEnableControl());
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    EXPECT_EQ(screen->getTouchListener(), nullptr);
    EXPECT_EQ(screen->getKeyboardListener(), nullptr);
    EXPECT_TRUE(first->hasInput());

    app_->addDialog(second, c.secondDim);
    // Either request is enough and two do not add up: dim plus dim still gives 1, clear plus clear
    // gives 0.
    const int overlays = (c.firstDim || c.secondDim) ? 1 : 0;
    EXPECT_EQ(overlayCount(), overlays) << "a second dim request reuses the overlay";
    EXPECT_EQ(app_->getFocus(), second);
    EXPECT_TRUE(first->hasNoInput());
    EXPECT_TRUE(second->hasInput());
    if (overlays == 1) {
        // One below the dialog's 1000, so the overlay is drawn over the screen and under the
        // dialog.
        EXPECT_EQ(app_->getChildByTag(ApplicationManager::kTagDimOverlay)->getLocalZOrder(), 999);
    }
    EXPECT_EQ(first->getLocalZOrder(), 1000);

    CountedDialog* removed = c.removeTop ? second : first;
    CountedDialog* kept = c.removeTop ? first : second;
    // The overlay belongs to the stack and not to the dialog that asked for it. With first dim,
    // second clear and the lower one removed, the asking dialog is gone and the overlay still
    // stays for the other.
    app_->removeDialog(removed);
    // `removed` can still be read because no frame has run since its creation, so the pool has not
    // let go of it.
    EXPECT_EQ(removed->getParent(), nullptr);
    ASSERT_EQ(app_->getDialogs().size(), 1u);
    EXPECT_EQ(app_->getDialogs().at(0), kept);
    EXPECT_EQ(app_->getFocus(), kept);
    EXPECT_TRUE(kept->hasInput());
    EXPECT_EQ(overlayCount(), overlays) << "the overlay stays while a dialog is open";
    EXPECT_FALSE(screen->isEnableControl());
    EXPECT_FALSE(screen->getMenu()->isEnabled());

    // Only when the last dialog goes does the screen get its menu, touch listener, key listener
    // and focus back.
    app_->removeDialog(kept);
    EXPECT_TRUE(app_->getDialogs().empty());
    EXPECT_EQ(overlayCount(), 0);
    EXPECT_EQ(app_->getFocus(), screen->getLayer());
    EXPECT_TRUE(screen->isEnableControl());
    EXPECT_TRUE(screen->getMenu()->isEnabled());
    EXPECT_NE(screen->getTouchListener(), nullptr);
    EXPECT_NE(screen->getKeyboardListener(), nullptr);
}

// All eight combinations of the three flags. The name is built from them, so {true, false, true}
// becomes DimClearRemoveTop.
INSTANTIATE_TEST_SUITE_P(Dims, DialogStackDimTest,
                         ::testing::Values(DimCase{false, false, true}, DimCase{false, false, false},
                                           DimCase{false, true, true}, DimCase{false, true, false},
                                           DimCase{true, false, true}, DimCase{true, false, false},
                                           DimCase{true, true, true}, DimCase{true, true, false}),
                         [](const ::testing::TestParamInfo<DimCase>& param) {
                             return std::string(param.param.firstDim ? "Dim" : "Clear") +
                                    (param.param.secondDim ? "Dim" : "Clear") +
                                    (param.param.removeTop ? "RemoveTop" : "RemoveLower");
                         });

TEST_F(DialogStackTest, InGameExitFlowFinishesTheCoveredScreenFromTheDialogButton)
{
    int destroyedP = 0;
    int destroyedD = 0;
    LogScreen* s = pushScreen("S");
    LogScreen* p = pushScreen("P", &destroyedP);
    CountedDialog* d = CountedDialog::create(&destroyedD);
    // The button sits inside the dialog it dismisses, and the screen is finished first, while the
    // dialog is still on the stack. Both objects must survive until this callback has returned,
    // which is what the two counters check after the tap.
    engine::MenuItem* quit = engine::MenuItem::create([p, d](engine::Ref*) {
        p->finish();
        d->dismiss();
    });
    // 200 x 70 at the middle of the 1200 x 720 design space, the point tapped below.
    quit->setContentSize(engine::Size(200.f, 70.f));
    quit->setPosition(engine::Vec2(600.f, 360.f));
    d->menu()->addChild(quit);
    d->show();
    EXPECT_EQ(overlayCount(), 1);
    // One frame runs, then the log of the two pushes is dropped, so that it holds only what the
    // tap causes.
    step();
    log_.clear();

    tap(600.f, 360.f);

    // P's layer goes before P itself, and only then does S build a layer. S logs no second
    // onCreate: the screen was kept and just its layer is new.
    EXPECT_EQ(log_, (std::vector<std::string>{"P.onDesTroyLayer", "P.onDestroy", "S.createLayer", "S.onCreateLayer",
                                              "S.onLayerCreated"}));
    EXPECT_EQ(app_->getCurrentScreen(), s);
    EXPECT_TRUE(app_->getDialogs().empty());
    EXPECT_EQ(overlayCount(), 0);
    EXPECT_EQ(app_->getFocus(), s->getLayer());
    EXPECT_TRUE(s->isEnableControl());
    EXPECT_TRUE(s->getMenu()->isEnabled());
    // The listeners must hang on the layer S has just built, not on one it had before P covered
    // it.
    EXPECT_EQ(s->getTouchListener()->getAssociatedNode(), s->getLayer());
    EXPECT_EQ(s->getKeyboardListener()->getAssociatedNode(), s->getLayer());
    EXPECT_EQ(destroyedP, 0) << "kept to the end of the frame";
    EXPECT_EQ(destroyedD, 0) << "kept to the end of the frame";
    step();
    EXPECT_EQ(destroyedP, 1);
    EXPECT_EQ(destroyedD, 1);
    // Two more frames would show a second destruction as a count above 1.
    step(2);
    EXPECT_EQ(destroyedP, 1);
    EXPECT_EQ(destroyedD, 1);
}

// `dismissed` is the expected result. Codes 6 and 7 close a cancellable dialog, code 8 closes
// none, and a dialog that is not cancellable stays open for all three.
struct BackKeyCase {
    int code;
    bool cancellable;
    bool dismissed;
};

class BackKeyTest : public DialogStackTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, ReleasedKeyDismissesOnlyACancellableDialogOnBackOrBackspace)
{
    const BackKeyCase c = GetParam();
    LogScreen* screen = pushScreen("S");
    CountedDialog* dialog = CountedDialog::create();
    int dismissCalls = 0;
    // Closing by key runs this callback once, unlike a removal through AppManager::onBackPress(),
    // which skips it.
    dialog->setOndissmiss([&dismissCalls]() { ++dismissCalls; });
    dialog->setIscancel(c.cancellable);
    dialog->show();

    pressKey(c.code);

    EXPECT_EQ(dismissCalls, c.dismissed ? 1 : 0);
    EXPECT_EQ(app_->isShowpop(), !c.dismissed);
    EXPECT_EQ(dialog->getParent() != nullptr, !c.dismissed);
    EXPECT_EQ(screen->isEnableControl(), c.dismissed);
    // The cast gives both branches the type Node*, so the result can be compared with the focus.
    EXPECT_EQ(app_->getFocus(), c.dismissed ? static_cast<engine::Node*>(screen->getLayer()) : dialog);
    EXPECT_EQ(app_->getCurrentScreen(), screen) << "the screen under a dialog does not hear the key";
    // show() asks for the overlay by itself, hence 1 while the dialog is open.
    EXPECT_EQ(overlayCount(), c.dismissed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest,
                         ::testing::Values(BackKeyCase{6, true, true}, BackKeyCase{7, true, true},
                                           BackKeyCase{8, true, false}, BackKeyCase{6, false, false},
                                           BackKeyCase{7, false, false}, BackKeyCase{8, false, false}),
                         [](const ::testing::TestParamInfo<BackKeyCase>& param) {
                             return "Code" + std::to_string(param.param.code) +
                                    (param.param.cancellable ? "Cancellable" : "Fixed");
                         });

TEST_F(DialogStackTest, StackBackPressClosesACancellableTopWithoutItsDismissCallback)
{
    pushScreen("A");
    LogScreen* b = pushScreen("B");
    CountedDialog* fixed = CountedDialog::create();
    fixed->setIscancel(false);
    int dismissCalls = 0;
    fixed->setOndissmiss([&dismissCalls]() { ++dismissCalls; });
    fixed->show();

    // A back press stopped by a fixed dialog is not passed on to the screen below: B stays
    // current.
    app_->onBackPress();
    EXPECT_TRUE(app_->isShowpop()) << "not cancellable: nothing";
    EXPECT_EQ(app_->getCurrentScreen(), b);

    // The same dialog is now allowed to close. One back press takes one thing only, so the dialog
    // goes and B is still there.
    fixed->setIscancel(true);
    app_->onBackPress();
    EXPECT_FALSE(app_->isShowpop());
    EXPECT_EQ(dismissCalls, 0) << "the stack's removal does not run the dialog's callback";
    EXPECT_EQ(app_->getCurrentScreen(), b);

    app_->onBackPress(); // now the focus is B's layer and B is armed: popped
    EXPECT_EQ(app_->getScreens().size(), 1u);
    app_->onBackPress();
    EXPECT_EQ(app_->getScreens().size(), 1u) << "the bottom screen stays";
}

TEST_F(DialogStackTest, ScreenPushedOverAnOpenDialogEndsEnabledUnderIt)
{
    pushScreen("A");
    CountedDialog* dialog = CountedDialog::create();
    dialog->show();
    // The later arrival wins: the new screen takes focus and input although the dialog is still on
    // the stack. In the reverse order, a dialog opened over a screen switches the screen off.
    LogScreen* b = pushScreen("B");
    EXPECT_TRUE(b->isEnableControl()) << "onLayerCreated switches the input on";
    EXPECT_EQ(app_->getFocus(), b->getLayer());
    EXPECT_TRUE(app_->isShowpop());
}

// No screen is pushed in the first half, so there is no layer to hand the focus back to, and it
// must become null.
TEST_F(DialogStackTest, LastDialogGoingWithoutAScreenTakesTheOverlayAndDropsTheFocus)
{
    int destroyed = 0;
    CountedDialog* dialog = CountedDialog::create(&destroyed);
    dialog->show();
    EXPECT_EQ(app_->getFocus(), dialog);
    EXPECT_EQ(overlayCount(), 1);

    dialog->dismiss();
    EXPECT_FALSE(app_->isShowpop());
    EXPECT_EQ(overlayCount(), 0) << "the overlay goes with the last dialog, screen or not";
    EXPECT_EQ(app_->getFocus(), nullptr) << "the focus must not point at the dropped dialog";
    // A count of 1 after one frame shows that neither the stack nor the focus still holds the
    // dialog.
    step();
    EXPECT_EQ(destroyed, 1);
    app_->onBackPress(); // nothing has the focus: nothing

    CountedDialog* next = CountedDialog::create();
    next->show();
    EXPECT_EQ(overlayCount(), 1) << "one overlay under the next dimming dialog";
    EXPECT_EQ(app_->getFocus(), next);
    // Here the screen comes after the dialog, and dismissing the dialog must still clear the
    // overlay and leave the screen enabled.
    LogScreen* screen = pushScreen("S");
    next->dismiss();
    EXPECT_EQ(overlayCount(), 0) << "nothing is left dimming the screen";
    EXPECT_TRUE(screen->isEnableControl());
}

TEST_F(DialogStackTest, DismissOfADialogOffTheStackRunsItsCallbackAndLeavesTheStackAlone)
{
    LogScreen* screen = pushScreen("S");
    CountedDialog* shown = CountedDialog::create();
    shown->show();
    CountedDialog* stray = CountedDialog::create(); // in the scene, never pushed
    app_->addChild(stray, 1000);
    CountedDialog* loose = CountedDialog::create(); // nowhere at all
    int calls = 0;
    stray->setOndissmiss([&calls]() { ++calls; });
    loose->setOndissmiss([&calls]() { ++calls; });

    // `stray` has a parent but no stack entry and `loose` has neither. Both callbacks run, while
    // the dialog on the stack keeps its entry, its focus and the overlay.
    stray->dismiss();
    loose->dismiss();

    EXPECT_EQ(calls, 2);
    EXPECT_EQ(stray->getParent(), nullptr) << "taken off the scene";
    ASSERT_EQ(app_->getDialogs().size(), 1u);
    EXPECT_EQ(app_->getDialogs().at(0), shown);
    EXPECT_EQ(app_->getFocus(), shown);
    EXPECT_TRUE(shown->hasInput());
    EXPECT_FALSE(screen->isEnableControl());
    EXPECT_EQ(overlayCount(), 1);
    // Lets the pool drop the two dismissed dialogs while the scene and its open dialog are still
    // running.
    step();
}

TEST_F(DialogStackTest, RemoveDialogByTagTakesOnlyDialogs)
{
    pushScreen("A");
    CountedDialog* dialog = CountedDialog::create();
    dialog->setTag(42);
    engine::Node* plain = engine::Node::create();
    app_->addChild(plain, 5, 43);

    app_->removeDialogByTag(42); // empty dialog stack: nothing
    dialog->show();
    // The tag matches a plain child of the scene. A dialog is open at this point, so the call gets
    // past an empty stack and must still leave both the node and the dialog alone.
    app_->removeDialogByTag(43);
    EXPECT_EQ(plain->getParent(), app_);
    EXPECT_TRUE(app_->isShowpop());
    app_->removeDialogByTag(42);
    EXPECT_FALSE(app_->isShowpop());
}

TEST_F(DialogStackTest, ProgressDialogIsHeldUntilHidden)
{
    app_->showProgress();
    BaseDialog* held = app_->getProgress();
    ASSERT_NE(held, nullptr);
    // Drains the pool, so the dialog survives only through a reference held by AppManager. The
    // second showProgress() must then return to this same object instead of making another.
    step();
    app_->showProgress();
    EXPECT_EQ(app_->getProgress(), held) << "one at a time";
    EXPECT_EQ(held->getParent(), nullptr) << "held, not shown";
    app_->hideProgress();
    EXPECT_EQ(app_->getProgress(), nullptr);
}

TEST_F(DialogStackTest, HidingAShownProgressDialogTakesItOutOfTheScene)
{
    pushScreen("A");
    app_->showProgress();
    BaseDialog* held = app_->getProgress();
    ASSERT_NE(held, nullptr);
    held->retain(); // to look at it after the hide
    // Added by hand, because showProgress() only holds the dialog and does not put it in the
    // scene.
    app_->addChild(held, ApplicationManager::kZOrderDialog);
    app_->hideProgress();
    step(); // the autorelease of its creation drains
    EXPECT_EQ(held->getParent(), nullptr);
    // The one reference left is the retain() above: those of the scene, the manager and the pool
    // are gone. The release() below therefore destroys the dialog.
    EXPECT_EQ(held->getReferenceCount(), 1u) << "the frame let go of it";
    EXPECT_EQ(app_->getProgress(), nullptr);
    held->release();
}

TEST_F(DialogStackTest, ShowingADialogTwiceLeavesOneStackEntry)
{
    LogScreen* screen = pushScreen("A");
    CountedDialog* dialog = CountedDialog::create();
    dialog->show();
    // The second add must not make a second entry, since a single removeDialog() has to empty the
    // stack and bring the screen's input back.
    app_->addDialog(dialog, true);
    EXPECT_EQ(app_->getDialogs().size(), 1u);
    EXPECT_EQ(overlayCount(), 1);
    app_->removeDialog(dialog);
    EXPECT_FALSE(app_->isShowpop()) << "a stale entry keeps the stack non-empty";
    EXPECT_EQ(overlayCount(), 0);
    EXPECT_TRUE(screen->isEnableControl());
    step();
}

TEST_F(DialogStackTest, DialogTouchesFallThroughToWhatIsBelow)
{
    pushScreen("A");
    CountedDialog* dialog = CountedDialog::create();
    dialog->show();
    ASSERT_NE(dialog->getTouchListener(), nullptr);
    // What lies below is kept quiet by switching its input off, as the dim tests check, and not by
    // the dialog swallowing touches.
    EXPECT_FALSE(dialog->getTouchListener()->isSwallowTouches());
}

} // namespace
