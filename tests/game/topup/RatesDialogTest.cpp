/*
 * Checks how the rates dialog lays itself out around its text and which input closes it. The
 * layout test finds the rates label among the dialog's children and derives the expected sizes
 * from its measured height, while the input test gives a fresh dialog to each case and compares
 * the dialog stack afterwards.
 */
#include <string>

#include "TopupFixture.h"
#include "engine/scene/Label.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "services/DialogIAVN.h"

namespace {

using RatesDialogTest = TopupTest;

engine::Label* ratesLabel(DialogIAVN* dialog)
{
    for (engine::Node* child : dialog->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        if (label && label->getString().rfind("10k = ", 0) == 0) return label;
    }
    return nullptr;
}

TEST_F(RatesDialogTest, LayoutFollowsTheRatesTextAndStaysCentred)
{
    DialogIAVN* dialog = DialogIAVN::create();
    ASSERT_NE(dialog, nullptr);
    engine::Label* rates = ratesLabel(dialog);
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates->getString(), "10k = 200 coins           20k = 500 coins\n50k = 1500 coins");
    // The height follows the text: a label 60 high gives 100 + 60 + 150 = 310, with any fraction
    // cut off by the cast.
    const int h = static_cast<int>(100.f + (rates->getContentSize().height + 40.f + 90.f + 20.f));
    EXPECT_EQ(dialog->getContentSize(), engine::Size(700.f, static_cast<float>(h)));
    // Centred on the 1200 x 720 view: (1200 - 700) / 2 = 250, and 360 - 310 / 2 = 205 for a height
    // of 310.
    EXPECT_EQ(dialog->getPosition(), engine::Vec2(250.f, static_cast<float>(360 - h / 2)));
    EXPECT_EQ(rates->getPosition(), engine::Vec2(350.f, static_cast<float>(h) - 120.f));
}

TEST_F(RatesDialogTest, TouchesAndKeysThatCloseIt)
{
    struct Case {
        const char* name;
        std::function<void(DialogIAVN*)> act;
        bool closed;
    };
    const Case cases[] = {
        {"a tap on the panel away from the button", [this](DialogIAVN* d) {
             tap(d->getPositionX() + 600.f, d->getPositionY() + d->getContentSize().height - 20.f);
         }, false},
        {"a tap on the dimmed screen", [this](DialogIAVN*) { tap(100.f, 100.f); }, true},
        {"the close button", [this](DialogIAVN* d) { tap(d->getPositionX() + 350.f, d->getPositionY() + 75.f); }, true},
        {"the back key though not cancellable", [this](DialogIAVN* d) {
             d->setIscancel(false);
             pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
         }, true},
        {"Backspace", [this](DialogIAVN*) { pressKey(engine::EventKeyboard::KeyCode::KEY_BACKSPACE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogIAVN* dialog = DialogIAVN::create();
        dialog->show();
        step(2);
        c.act(dialog);
        step(2);
        EXPECT_EQ(app_->getDialogs().empty(), c.closed);
        // A case that leaves its dialog open must not hand it to the next one.
        while (!app_->getDialogs().empty()) {
            app_->getDialogs().back()->dismiss();
            step(1);
        }
    }
}

} // namespace
