/*
 * Builds a two-button question from a small row grid and closes it on a button, an outside touch
 * or a back key. The inner height is cut into five rows counted from the bottom: buttons in row 0,
 * the message in row 2, the title in row 4 with the rule along its lower edge. Both buttons share
 * one press sequence: their own callback first, then dismiss(). An outside touch or a back key
 * goes straight to dismiss(), so the cancel callback does not run for them.
 */
#include "frame/CommonDialog2.h"

#include <new>

#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "frame/CommonDialog1.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/arial.ttf";
} // namespace

CommonDialog2* CommonDialog2::create(const std::string& title, const std::string& message, const std::string& okText,
                                     Callback okCallback, const std::string& cancelText, Callback cancelCallback)
{
    return finishCreate(new (std::nothrow) CommonDialog2(), [&](CommonDialog2& dialog) {
        return dialog.init(title, message, okText, std::move(okCallback), cancelText, std::move(cancelCallback));
    });
}

bool CommonDialog2::init(const std::string& title, const std::string& message, const std::string& okText,
                         Callback okCallback, const std::string& cancelText, Callback cancelCallback)
{
    const bool result = BaseDialog::init();
    mCallbackOk = std::move(okCallback);
    mCallbackCancel = std::move(cancelCallback);
    mWidth = 600;
    mHeight = 400;
    mInnerWidth = mWidth - 20;
    mInnerHeight = mHeight - 30;
    // Row n starts at n * row + base and its middle lies row / 2 = 37 higher: the buttons sit at
    // 222, the message at 370 and the title at 518.
    const int row = mInnerHeight / 5;              // 74
    const int base = 360 - mInnerHeight / 2 + 10;  // 185

    if (Scale9Sprite* background = MySprite::createUiScale(Rect(50.f, 50.f, 290.f, 184.f), 37)) {
        background->setContentSize(Size(static_cast<float>(mWidth), static_cast<float>(mHeight)));
        background->setPosition(Vec2(600.f, 360.f));
        addChild(background);
    }
    if (Label* label = Label::createWithTTF(title, kFont, 30.f, Size::zero(), TextHAlignment::CENTER)) {
        label->setPosition(Vec2(600.f, static_cast<float>(4 * row + base + row / 2)));
        addChild(label);
    }
    LayerColor* rule = LayerColor::create(Color4B(255, 255, 255, 255), static_cast<float>(mInnerWidth - 60), 1.5f);
    rule->setAnchorPoint(Vec2(0.f, 0.f));
    // With an inner width of 580 the rule starts at x 630 - 290 = 340 and is 520 long, so it ends
    // at 860 and is centred on 600. Its y is 4 * 74 + 185 = 481. The anchor (0, 0) makes this
    // position its lower left corner.
    rule->setPosition(Vec2(static_cast<float>(630 - mInnerWidth / 2), static_cast<float>(4 * row + base)));
    addChild(rule);
    if (Label* label = Label::createWithTTF(message, kFont, 26.f, Size(static_cast<float>(mInnerWidth - 40), 0.f),
                                            TextHAlignment::CENTER, TextVAlignment::CENTER)) {
        label->setPosition(Vec2(600.f, static_cast<float>(2 * row + base + row / 2)));
        addChild(label);
    }
    // The callback comes as a pointer to a member of the dialog, not to a local, because the press
    // handler keeps the pointer after init has returned. The function is looked up at the press,
    // and an empty one is skipped while the dialog still closes.
    auto makeButton = [this](int image, const std::string& text, float x, float y, Callback* callback) {
        MenuItemSprite* button = MenuItemSprite::create(MySprite::create(image), nullptr, [this, callback](Ref*) {
            retain(); // the callback may drop the last outside hold on the dialog
            if (*callback) (*callback)(this);
            dismiss();
            release();
        });
        if (!button) return button;
        button->setPosition(Vec2(x, y));
        if (Label* label = Label::createWithTTF(text, kFont, 30.f)) {
            label->setTextColor(Color4B(255, 246, 0, 255));
            label->setPosition(Vec2(100.f, 60.f));
            button->addChild(label);
        }
        return button;
    };
    const float buttonY = static_cast<float>(row / 2 + base);
    Vector<MenuItem*> items;
    // A button that could not be made is left out, and the menu is built from what remains. The
    // two x positions lie 120 on either side of the centre at 600.
    if (MenuItemSprite* ok = makeButton(26, okText, 480.f, buttonY, &mCallbackOk)) items.pushBack(ok);
    if (MenuItemSprite* cancel = makeButton(32, cancelText, 720.f, buttonY, &mCallbackCancel)) items.pushBack(cancel);
    Menu* menu = Menu::createWithArray(items);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu);
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    return result;
}

bool CommonDialog2::onTouchBegan(Touch* touch, Event*)
{
    if (!mIsCancel) return false;
    // The box is CommonDialog1's fixed one and does not follow mWidth and mHeight, so resizing the
    // panel leaves the closing area as it is. Declining a touch here also keeps its end from
    // reaching onTouchEnded.
    return !CommonDialog1::insideBox(touch->getLocation());
}

void CommonDialog2::onTouchEnded(Touch* touch, Event*)
{
    // mIsCancel is read again because it can change between the beginning and the end of a touch.
    if (mIsCancel && !CommonDialog1::insideBox(touch->getLocation())) dismiss();
}

void CommonDialog2::onKeyReleased(EventKeyboard::KeyCode code, Event*)
{
    if (mIsCancel && (code == EventKeyboard::KeyCode::KEY_BACK || code == EventKeyboard::KeyCode::KEY_BACKSPACE))
        dismiss();
}
