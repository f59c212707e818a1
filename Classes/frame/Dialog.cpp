/*
 * Lays out a message box from its texts and routes button taps, outside touches and the back key
 * to its closing. Each create() hands an init() to finishCreate(); init() stores the callbacks and
 * gives build() a list of caption and tag pairs. build() first adds up the height in h and only
 * then places the parts, because their positions are measured down from the top edge. A tap
 * reaches onClickBt(), which picks the callback by tag and then calls dismiss(). Showing and
 * removing go through AppManager.
 */
#include "frame/Dialog.h"

#include <new>

#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "frame/AppManager.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/arial.ttf";
constexpr int kTagLeft = 1, kTagCenter = 2, kTagRight = 3;

// Either background may be missing and is then passed on as null. If the item itself can't be made
// the result is null, and build() leaves that button out.
MenuItemSprite* makeButton(const std::string& text, const MenuItem::Callback& callback)
{
    auto* normal = Scale9Sprite::create("common/bt_bg1.png", Rect(), Rect(10.f, 10.f, 10.f, 10.f));
    auto* pressed = Scale9Sprite::create("common/bt_bg2.png", Rect(), Rect(10.f, 10.f, 10.f, 10.f));
    if (normal) normal->setContentSize(Size(200.f, 70.f));
    if (pressed) pressed->setContentSize(Size(200.f, 70.f));
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, callback);
    if (!item) return nullptr;
    if (Label* label = Label::createWithTTF(text, kFont, 30.f)) {
        // Half of the 200 by 70 button size, so the caption sits in the middle.
        label->setPosition(Vec2(100.f, 35.f));
        item->addChild(label);
    }
    return item;
}

} // namespace

Dialog* Dialog::create(const std::string& title, const std::string& message, const std::string& buttonText,
                       Callback callback)
{
    // The lambda moves the callback out of this function's own parameter, so it can deliver it
    // only once.
    return finishCreate(new (std::nothrow) Dialog(),
                        [&](Dialog& dialog) { return dialog.init(title, message, buttonText, std::move(callback)); });
}

Dialog* Dialog::create(const std::string& title, const std::string& message, const std::string& leftText,
                       Callback leftCallback, const std::string& rightText, Callback rightCallback)
{
    return finishCreate(new (std::nothrow) Dialog(), [&](Dialog& dialog) {
        return dialog.init(title, message, leftText, std::move(leftCallback), rightText, std::move(rightCallback));
    });
}

bool Dialog::init(const std::string& title, const std::string& message, const std::string& buttonText,
                  Callback callback)
{
    if (!BaseDialog::init()) return false;
    mCallbackCenter = std::move(callback);
    // The left and right callbacks stay empty here, which is why onClickBt() tests a callback
    // before calling it.
    build(title, message, {{buttonText, kTagCenter}});
    return true;
}

bool Dialog::init(const std::string& title, const std::string& message, const std::string& leftText,
                  Callback leftCallback, const std::string& rightText, Callback rightCallback)
{
    if (!BaseDialog::init()) return false;
    mCallbackLeft = std::move(leftCallback);
    mCallbackRight = std::move(rightCallback);
    build(title, message, {{leftText, kTagLeft}, {rightText, kTagRight}});
    return true;
}

void Dialog::build(const std::string& title, const std::string& message,
                   const std::vector<std::pair<std::string, int>>& buttons)
{
    const float w = kWidth;
    Scale9Sprite* background = Scale9Sprite::create("common/popup_bgnormal.png", Rect(), Rect(20.f, 20.f, 60.f, 40.f));
    if (background) addChild(background);

    // Running height of the box. With a title and a message 36 high it becomes 80 + 36 + 130 =
    // 246; without a title, 10 + 36 + 130 = 176.
    float h = 10.f;
    Sprite* separator = nullptr;
    if (!title.empty()) {
        mTitle = Label::createWithTTF(title, kFont, 30.f, Size(w - 30.f, 60.f), TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
        if (mTitle) {
            mTitle->setTextColor(Color4B(19, 117, 207, 255));
            addChild(mTitle);
        }
        h = 80.f;
        separator = Sprite::create("common/bt_bg2.png", Rect(5.f, 15.f, 20.f, 1.f));
        if (separator) {
            // Stretches the 20 wide strip to 636, leaving 2 free at each side of the box.
            separator->setScaleX((w - 4.f) / 20.f);
            addChild(separator);
        }
    }
    // The width is fixed at 610 and the height left at 0, so the text sets the height that is read
    // back below.
    mMessage = Label::createWithTTF(message, kFont, 30.f, Size(w - 30.f, 0.f), TextHAlignment::CENTER,
                                    TextVAlignment::CENTER);
    if (mMessage) {
        // Anchored at the top centre, so a longer message grows downwards from a fixed top edge.
        mMessage->setAnchorPoint(Vec2(0.5f, 1.f));
        mMessage->setTextColor(Color4B(0, 0, 0, 255));
        addChild(mMessage);
        h += mMessage->getContentSize().height;
    }
    // 90 holds the button row, whose buttons span y 20 to 90; 40 is shared by the gaps around the
    // message.
    h += 40.f + 90.f;

    Vector<MenuItem*> items;
    // Centres at 210 and 430 leave a gap of 20 between two buttons 200 wide. There are two places,
    // so the list must not hold more than two buttons.
    const float xs[] = {w / 2.f - 110.f, w / 2.f + 110.f};
    for (size_t i = 0; i < buttons.size(); ++i) {
        MenuItemSprite* item = makeButton(buttons[i].first, [this](Ref* sender) { onClickBt(sender); });
        if (!item) continue;
        item->setTag(buttons[i].second);
        item->setPosition(Vec2(buttons.size() == 1 ? w / 2.f : xs[i], 55.f));
        items.pushBack(item);
    }
    mMenu = Menu::createWithArray(items);
    mMenu->setAnchorPoint(Vec2(0.f, 0.f));
    mMenu->setPosition(Vec2(0.f, 0.f));
    addChild(mMenu);

    // h is final from here on. For the 246 high example the title centre is at 206, the separator
    // at 166 and the message top at 146, so the message ends at 110, 20 above the buttons.
    if (mTitle) {
        mTitle->setPosition(Vec2(w / 2.f, h - 40.f));
        if (mMessage) mMessage->setPosition(Vec2(w / 2.f, h - 100.f));
    } else if (mMessage) {
        mMessage->setPosition(Vec2(w / 2.f, h - 30.f));
    }
    if (separator) separator->setPosition(Vec2(w / 2.f, h - 80.f));
    if (background) {
        background->setPosition(Vec2(w / 2.f, h / 2.f));
        background->setContentSize(Size(w, h));
    }
    setContentSize(Size(w, h));
    setAnchorPoint(Vec2(0.f, 0.f));
    // The anchor is the lower left corner, so half the size is taken off the centre (600, 360). A
    // box 246 high lands at (280, 237).
    setPosition(Vec2(600.f - w / 2.f, 360.f - h / 2.f));
    // Set at the end of building, so setCancelAble(false) has an effect only after create().
    mIsCancelAble = true;
}

void Dialog::setTitle(const std::string&) {}

void Dialog::setMessage(const std::string&) {}

// A sender that is not a Node counts as tag 0: no callback runs, but the dialog still closes. The
// callback runs before dismiss(), so it sees the dialog before this removal.
void Dialog::onClickBt(Ref* sender)
{
    auto* item = dynamic_cast<Node*>(sender);
    const int tag = item ? item->getTag() : 0;
    retain(); // a callback may drop the last outside hold on the dialog
    if (tag == kTagLeft && mCallbackLeft) mCallbackLeft(this);
    if (tag == kTagCenter && mCallbackCenter) mCallbackCenter(this);
    if (tag == kTagRight && mCallbackRight) mCallbackRight(this);
    dismiss();
    release();
}

bool Dialog::onTouchBegan(Touch* touch, Event*)
{
    if (!isVisible() || !mIsCancelAble) return false;
    // In node space the box starts at (0, 0), so the test needs only its size. Points on the edge
    // count as inside.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size size = getContentSize();
    if (p.x < 0.f || p.y < 0.f || p.x > size.width || p.y > size.height) {
        dismiss();
        return true;
    }
    return false;
}

void Dialog::onKeyReleased(EventKeyboard::KeyCode code, Event*)
{
    if (mIsCancelAble && code == EventKeyboard::KeyCode::KEY_BACK) dismiss();
}

void Dialog::show() { AppManager::getInstance()->addDialog(this, true); }

void Dialog::dismiss() { AppManager::getInstance()->removeDialog(this); }
