/*
 * Builds a one-button notice at fixed design coordinates and decides which touches and keys close
 * it. The create function runs init through finishCreate, which deletes the dialog if init reports
 * failure. Pressing the button runs the stored callback and then dismiss(); the outside touch and
 * the back keys go straight to dismiss() without that callback.
 */
#include "frame/CommonDialog1.h"

#include <new>

#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/arial.ttf";
} // namespace

CommonDialog1* CommonDialog1::create(const std::string& title, const std::string& message,
                                     const std::string& buttonText, Callback callback)
{
    // The lambda captures by reference and is run before finishCreate returns, so moving the
    // callback parameter out of it is valid.
    return finishCreate(new (std::nothrow) CommonDialog1(), [&](CommonDialog1& dialog) {
        return dialog.init(title, message, buttonText, std::move(callback));
    });
}

bool CommonDialog1::init(const std::string& title, const std::string& message, const std::string& buttonText,
                         Callback callback)
{
    // A failed base init does not stop the building; the result is returned at the end, where
    // finishCreate acts on it.
    const bool result = BaseDialog::init();
    mCallbackOk = std::move(callback);
    if (Sprite* background = MySprite::create(37)) {
        background->setPosition(Vec2(600.f, 360.f));
        addChild(background);
    }
    if (Label* label = Label::createWithTTF(title, kFont, 30.f, Size::zero(), TextHAlignment::CENTER)) {
        label->setPosition(Vec2(600.f, 490.f));
        addChild(label);
    }
    // Width 500 wraps the text within the 564 wide box, leaving 32 on each side; height 0 lets it
    // grow with the lines.
    if (Label* label = Label::createWithTTF(message, kFont, 26.f, Size(500.f, 0.f), TextHAlignment::CENTER,
                                            TextVAlignment::CENTER)) {
        label->setPosition(Vec2(600.f, 365.f));
        addChild(label);
    }
    MenuItemSprite* button = MenuItemSprite::create(MySprite::create(26), nullptr, [this](Ref*) {
        retain(); // the callback may drop the last outside hold on the dialog
        if (mCallbackOk) mCallbackOk(this);
        dismiss();
        release();
    });
    if (button) {
        button->setPosition(Vec2(600.f, 240.f));
        if (Label* label = Label::createWithTTF(buttonText, kFont, 26.f)) {
            label->setTextColor(Color4B(255, 250, 250, 255));
            // The label is a child of the button, so this position counts from the button's
            // corner, not from the screen's.
            label->setPosition(Vec2(103.f, 40.f));
            button->addChild(label);
        }
        Menu* menu = Menu::create(button);
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        menu->setPosition(Vec2(0.f, 0.f));
        addChild(menu);
    }
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    return result;
}

// 564 x 360 around (600, 360): (318, 180) is inside, (317, 180) is not.
bool CommonDialog1::insideBox(const Vec2& p) { return p.x >= 318.f && p.x <= 882.f && p.y >= 180.f && p.y <= 540.f; }

bool CommonDialog1::onTouchBegan(Touch* touch, Event*)
{
    if (!mIsCancel) return false;
    // A touch that begins inside is declined, so its end never reaches onTouchEnded, and dragging
    // out of the box does not close the dialog.
    return !insideBox(touch->getLocation());
}

void CommonDialog1::onTouchEnded(Touch* touch, Event*)
{
    // The end is checked as well: a touch that begins outside and is lifted at (600, 360) leaves
    // the dialog open.
    if (mIsCancel && !insideBox(touch->getLocation())) dismiss();
}

void CommonDialog1::onKeyReleased(EventKeyboard::KeyCode code, Event*)
{
    if (mIsCancel && (code == EventKeyboard::KeyCode::KEY_BACK || code == EventKeyboard::KeyCode::KEY_BACKSPACE))
        dismiss();
}
