/*
 * Drives the progress indicator, the toasts and the dialogs through the running frame, with
 * simulated keys and taps and a wall clock that moves only when a test moves it. Frames and clock
 * are separate: step() runs frames for actions and for dialogs to come and go, while advance()
 * also moves the clock that the indicator's time limit is measured by. The indicator and the toast
 * queue live in static members, so TearDown has to bring them back to rest before the next test.
 * One GL view serves the whole suite, because the labels need it.
 */
#include <cstdint>
#include <string>

#include "FrameTestEnv.h"
#include "engine/base/Clock.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "frame/AppManager.h"
#include "frame/CommonDialog1.h"
#include "frame/CommonDialog2.h"
#include "frame/Dialog.h"
#include "frame/ExitDialog.h"
#include "frame/Progress.h"
#include "frame/Toast.h"

namespace {

using engine::EventKeyboard;

/// The frame with a wall clock the test moves by hand.
class KitTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        // Labels need a current GL context for their glyph atlases; one for the process.
        if (!gl_) gl_ = engine::GLViewEGL::create("kit", 1200, 720);
        if (gl_) gl_->retain();
    }
    void SetUp() override
    {
        ASSERT_NE(gl_, nullptr) << "no headless GL context";
        FrameTest::SetUp();
        engine::Clock::setSource([this]() { return now_; });
    }
    void TearDown() override
    {
        // The indicator gets two frames to finish its exit while the frame is still there; the
        // toast queue and flag are static and would otherwise carry over into the next test.
        Progress::hide();
        step(2);
        Toast::mListWait4Show.clear();
        Toast::mIsShowing = false;
        FrameTest::TearDown();
    }
    /// Moves the clock and runs enough frames for the 0.1 s checks to see it.
    void advance(int64_t millis)
    {
        // At 60 frames a second, 7 frames are about 0.117 s, just over one check interval.
        now_ += millis;
        step(7);
    }
    bool shown(BaseDialog* dialog) const
    {
        // Compares addresses only and never looks into the dialog, so it can be asked about one
        // that has already closed and been freed.
        for (BaseDialog* d : app_->getDialogs()) {
            if (d == dialog) return true;
        }
        return false;
    }

    // In milliseconds. Frames alone do not change it.
    int64_t now_ = 1'000'000;
    static engine::GLViewEGL* gl_;
};

engine::GLViewEGL* KitTest::gl_ = nullptr;

TEST_F(KitTest, ProgressHidesThirtySecondsAfterTheLastShow)
{
    Progress::show(false);
    Progress* first = Progress::mInstance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shown(first));
    advance(20000);
    Progress::show(false);
    EXPECT_EQ(Progress::mInstance, first) << "never more than one indicator";
    advance(29000);
    EXPECT_TRUE(shown(first)) << "49 s after the first show, 29 s after the second";
    // 29 s + 1.5 s = 30.5 s since the second show, which is past the limit.
    advance(1500);
    EXPECT_EQ(Progress::mInstance, nullptr);
    EXPECT_FALSE(app_->isShowpop());
    // The instance pointer is already null here; the isShowing flag is given two more frames
    // before it is checked.
    step(2);
    EXPECT_FALSE(Progress::isShowing);
}

TEST_F(KitTest, BackKeyDismissesProgressAndALaterShowMakesANewOne)
{
    Progress::show(false);
    step(1);
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(1);
    EXPECT_FALSE(app_->isShowpop());
    EXPECT_FALSE(Progress::isShowing);
    Progress::hide(); // nothing left to hide: harmless
    Progress::show(false);
    ASSERT_NE(Progress::mInstance, nullptr);
    EXPECT_TRUE(shown(Progress::mInstance));
    // A few frames on, the flag must still be true: the end of the dismissed indicator may not
    // clear it for its successor.
    step(3);
    EXPECT_TRUE(Progress::isShowing);
}

TEST_F(KitTest, ShowHideShowInOneFrameLeavesTheNewIndicatorWorking)
{
    // All three calls come without a frame between them, so the first indicator is still on its
    // way out when the second is made.
    Progress::show(false);
    Progress::hide();
    Progress::show(false);
    Progress* second = Progress::mInstance;
    ASSERT_NE(second, nullptr);
    step(3); // the first one's exit and destructor run now
    EXPECT_EQ(Progress::mInstance, second) << "the old indicator's end left the new one alone";
    EXPECT_TRUE(Progress::isShowing);
    EXPECT_TRUE(shown(second));
    advance(31000);
    EXPECT_EQ(Progress::mInstance, nullptr) << "and the new one still hides itself";
}

TEST_F(KitTest, ToastsFollowOneAnotherInOrder)
{
    Toast::show(app_, "one", 0.5f);
    Toast::show(app_, "two", 0.5f);
    Toast::show(app_, "three", 0.5f);
    std::vector<std::string> seen;
    auto showing = [this]() -> std::string {
        for (engine::Node* child : app_->getChildren()) {
            if (auto* toast = dynamic_cast<Toast*>(child)) return toast->getText();
        }
        return "";
    };
    // 400 frames are about 6.7 s, ample for three toasts of 0.5 s each and the changes between
    // them.
    for (int frame = 0; frame < 400; ++frame) {
        const std::string text = showing();
        // A toast stays up for many frames, so its text is noted only when it differs from the
        // last one. Looking before the step catches the first toast at frame 0.
        if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
        step(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(Toast::mIsShowing);
    EXPECT_EQ(showing(), "");
}

TEST_F(KitTest, ALongToastWrapsAt1100AndGrowsUpwards)
{
    std::string text;
    for (int i = 0; i < 40; ++i) text += "longword ";
    Toast::show(app_, text, 1.f);
    Toast* toast = nullptr;
    for (engine::Node* child : app_->getChildren()) {
        // The assignment leaves toast null when the last child is not one either, which the
        // assertion after the loop relies on.
        if ((toast = dynamic_cast<Toast*>(child))) break;
    }
    ASSERT_NE(toast, nullptr);
    EXPECT_FLOAT_EQ(toast->getContentSize().width, 1120.f);
    // The box stays 50 high although the label inside runs to several lines.
    EXPECT_FLOAT_EQ(toast->getContentSize().height, 50.f);
    EXPECT_EQ(toast->getPosition(), engine::Vec2(600.f, 150.f));
    EXPECT_EQ(toast->getLocalZOrder(), 10000);
    engine::Label* label = nullptr;
    for (engine::Node* child : toast->getChildren()) {
        if ((label = dynamic_cast<engine::Label*>(child))) break;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getStringNumLines(), 1);
    for (float width : label->getLineWidths()) EXPECT_LE(width, 1100.f);
}

TEST_F(KitTest, DialogLayoutFollowsTheFontMetrics)
{
    Dialog* titled = Dialog::create("Title", "A message", "OK", nullptr);
    ASSERT_NE(titled, nullptr);
    const float messageHeight = titled->getMessageLabel()->getContentSize().height;
    // With a message 40 high, h = 80 + 40 + 130 = 250: the box starts at y = 360 - 125 = 235, the
    // title sits at 210 and the message at 150. The x of 280 plus the inner centre of 320 gives
    // 600, the middle of the screen.
    const float h = 80.f + messageHeight + 130.f;
    EXPECT_FLOAT_EQ(titled->getContentSize().height, h);
    EXPECT_EQ(titled->getPosition(), engine::Vec2(280.f, 360.f - h / 2.f));
    EXPECT_EQ(titled->getTitleLabel()->getPosition(), engine::Vec2(320.f, h - 40.f));
    EXPECT_EQ(titled->getMessageLabel()->getPosition(), engine::Vec2(320.f, h - 100.f));

    Dialog* plain = Dialog::create("", "A message", "Left", nullptr, "Right", nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTitleLabel(), nullptr);
    const float hp = plain->getContentSize().height;
    // Without a title the top part shrinks from 80 to 10. The same 40 high message gives 180, and
    // 180 - 30 = 150, so the message keeps its distance from the bottom edge.
    EXPECT_FLOAT_EQ(hp, 10.f + messageHeight + 130.f);
    EXPECT_EQ(plain->getMessageLabel()->getPosition(), engine::Vec2(320.f, hp - 30.f)) << "30 below the top";
    int buttons = 0;
    for (engine::Node* child : plain->getMenu()->getChildren()) {
        ++buttons;
        // The two buttons stand 110 to either side of the centre at 320.
        const float x = child->getTag() == 1 ? 210.f : 430.f;
        EXPECT_EQ(child->getPosition(), engine::Vec2(x, 55.f));
    }
    EXPECT_EQ(buttons, 2);
}

TEST_F(KitTest, DialogButtonRunsItsCallbackThenCloses)
{
    std::string pressed;
    Dialog* dialog = Dialog::create("", "m", "L", [&](Dialog*) { pressed += "L"; }, "R", [&](Dialog*) { pressed += "R"; });
    dialog->show();
    step(1);
    for (engine::Node* child : dialog->getMenu()->getChildren()) {
        // Tag 3 is the right-hand button; the left one has tag 1.
        if (child->getTag() == 3) dialog->onClickBt(child);
    }
    step(1);
    EXPECT_EQ(pressed, "R");
    EXPECT_FALSE(app_->isShowpop());
}

TEST_F(KitTest, WhichKeysAndTapsCloseWhichDialog)
{
    struct Case {
        const char* name;
        // A factory, so that each dialog is created just before it is shown and not while the
        // table is built.
        std::function<BaseDialog*()> make;
        bool closesOnBackspace;
    };
    const Case cases[] = {
        {"Dialog", []() { return Dialog::create("t", "m", "OK", nullptr); }, false},
        {"CommonDialog1", []() { return CommonDialog1::create("t", "m", "OK", nullptr); }, true},
        {"CommonDialog2", []() { return CommonDialog2::create("t", "m", "OK", nullptr, "No", nullptr); }, true},
        {"ExitDialog", []() { return ExitDialog::create(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseDialog* dialog = c.make();
        dialog->show();
        step(1);
        pressKey(EventKeyboard::KeyCode::KEY_BACKSPACE);
        step(1);
        EXPECT_EQ(!shown(dialog), c.closesOnBackspace);
        // Only a dialog that survived backspace gets here, which in this table is Dialog alone.
        if (shown(dialog)) {
            pressKey(EventKeyboard::KeyCode::KEY_BACK);
            step(1);
            EXPECT_FALSE(shown(dialog)) << "the back key closes every one of them";
        }
    }
}

TEST_F(KitTest, NoticeClosesOnATapOutsideOnlyAndNotWhenNotCancellable)
{
    CommonDialog1* notice = CommonDialog1::create("t", "m", "OK", nullptr);
    notice->show();
    step(1);
    tap(600.f, 360.f); // inside the box
    step(1);
    EXPECT_TRUE(shown(notice));
    tap(100.f, 100.f);
    step(1);
    EXPECT_FALSE(shown(notice));

    CommonDialog2* question = CommonDialog2::create("t", "m", "OK", nullptr, "No", nullptr);
    question->setIscancel(false);
    question->show();
    step(1);
    tap(100.f, 100.f);
    // Neither the tap outside nor the back key may close it once the cancel flag is off.
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(1);
    EXPECT_TRUE(shown(question));
    // No input closes this one, so the test has to.
    question->dismiss();
    step(1);
}

TEST_F(KitTest, ExitDialogSlidesUpAndClosesOnKeysWhateverItsCancelFlag)
{
    ExitDialog* exit = ExitDialog::create();
    // It starts one full screen height below its place and has 40 frames, about 0.67 s, to slide
    // up.
    EXPECT_EQ(exit->getPosition(), engine::Vec2(0.f, -720.f));
    exit->setIscancel(false);
    exit->show();
    step(40);
    EXPECT_EQ(exit->getPosition(), engine::Vec2(0.f, 0.f));
    // Unlike CommonDialog2 above, this one closes on the key although its cancel flag is off.
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    step(1);
    EXPECT_FALSE(shown(exit));
}

} // namespace
