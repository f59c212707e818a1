// The touch buttons, the auto-shoot switch and the HUD menu of the play screen.
#include "gameplay/PlayScreen.h"

#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "gameplay/MainModel.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Vec2;

namespace {

const char* const kKeyAutoShoot = "key_save_autoshoot";
const char* const kFont = "fonts/UTM Helve.ttf";
constexpr int kImgPause = 64;
constexpr int kImgAutoOn = 142;
constexpr int kImgAutoOff = 143;
constexpr float kAutoButtonScale = 0.8f;
constexpr float kPressedScale = 1.2f;

// A picture with its place on the screen. The index in the table is the button number used by
// checkTouchBtn, heldFlag and setHeldFlag, so reordering the rows would swap what the buttons do.
struct TouchButton {
    int imageId;
    Vec2 position;
};
// In the order of mListBtn: left, right, jump, shoot.
const TouchButton kTouchButtons[4] = {
    {63, Vec2(160.f, 90.f)},
    {65, Vec2(390.f, 90.f)},
    {62, Vec2(1050.f, 180.f)},
    {66, Vec2(850.f, 90.f)},
};

// Desktop keys and the screen point each one presses while held.
struct KeyBinding {
    engine::EventKeyboard::KeyCode code;
    int button; // index of kTouchButtons, or -1 for the auto-shoot switch
};
using K = engine::EventKeyboard::KeyCode;
// Counts from KEY_A, so letter('d') is KEY_A + 3. It holds only for lower-case letters, and it
// relies on the letter key codes being consecutive.
constexpr K letter(char c) { return static_cast<K>(static_cast<int>(K::KEY_A) + (c - 'a')); }
const KeyBinding kKeyBindings[] = {
    {K::KEY_LEFT_ARROW, 0},
    {letter('a'), 0},
    {K::KEY_RIGHT_ARROW, 1},
    {letter('d'), 1},
    {K::KEY_UP_ARROW, 2},
    {K::KEY_SPACE, 2},
    {letter('w'), 2},
    {letter('x'), 3},
    {letter('j'), 3},
    {letter('q'), -1},
};

} // namespace

// An index outside 0 to 3 gives the origin instead of reading past the table.
Vec2 PlayScreen::buttonPosition(int index)
{
    return index >= 0 && index < 4 ? kTouchButtons[index].position : Vec2();
}

// Used both to place the switch and to aim its key, so moving the switch here moves the key's
// press point with it.
Vec2 PlayScreen::autoShootPosition() { return Vec2(770.f, 665.f); }

void PlayScreen::createButton()
{
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    addToScene(menu, 0);
    // handleWin looks the menu up by this tag to disable it.
    menu->setTag(kTagHudMenu);

    MenuItemLabelEx* pauseItem = MenuItemLabelEx::create(MySprite::create(kImgPause), [this](engine::Ref*) { pause(); });
    Util::reScaleSprite(pauseItem);
    pauseItem->setPosition(Vec2(600.f, 670.f));
    menu->addChild(pauseItem);

    mBtnAuto = MenuItemLabelEx::create(MySprite::create(kImgAutoOn), [this](engine::Ref*) { enabledAutoShoot(); });
    Util::reScaleSprite(mBtnAuto);
    // Multiplies the scale that reScaleSprite has just set, so it has to come after that call.
    mBtnAuto->setScaleX(mBtnAuto->getScaleX() * kAutoButtonScale);
    mBtnAuto->setScaleY(mBtnAuto->getScaleY() * kAutoButtonScale);
    mBtnAuto->setPosition(autoShootPosition());
    const engine::Size size = mBtnAuto->getContentSize();
    if (engine::Label* label =
            makeLabel("Auto: OFF", kFont, 40, Vec2(0.5f * size.width, 0.6f * size.height), engine::Color3B(255, 255, 255))) {
        label->setAlignment(engine::TextHAlignment::LEFT);
        // The label is a child of the button, so its position above is counted in the button's own
        // content size. The tag is how enabledAutoShoot finds it again to change the text.
        mBtnAuto->addChild(label, 0, kTagAutoLabel);
    }
    menu->addChild(mBtnAuto);

    // Turned over once by enabledAutoShoot, so the switch starts as saved and the button shows it.
    mIsAutoShoot = !engine::UserDefault::getInstance()->getBoolForKey(kKeyAutoShoot, true);
    // With nothing saved, the default true is negated to false above, and this call turns it to
    // on, sets the picture and text, and writes the value back.
    enabledAutoShoot();
}

// Flips the switch rather than setting it: picture, text, both flags and the saved value change
// together. While the physics speed is zero a tap changes nothing, and nothing is saved.
void PlayScreen::enabledAutoShoot()
{
    if (physicsSpeed() == 0.f) return;
    const bool on = !mIsAutoShoot;
    if (mBtnAuto) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(mBtnAuto->getLabel()))
            MySprite::setTexture(picture, on ? kImgAutoOn : kImgAutoOff);
        if (auto* label = dynamic_cast<engine::Label*>(mBtnAuto->getChildByTag(kTagAutoLabel)))
            label->setString(on ? "Auto: ON" : "Auto: OFF");
    }
    // Auto-shoot holds the shoot flag; the soldier's fire interval paces the shots.
    mIsAutoShoot = mIsShoot = on;
    engine::UserDefault::getInstance()->setBoolForKey(kKeyAutoShoot, on);
}

// Buttons are pushed in table order, which keeps positions in mListBtn equal to the button
// numbers.
void PlayScreen::createBtnControl()
{
    for (const TouchButton& entry : kTouchButtons) {
        engine::Sprite* button = MySprite::create(entry.imageId);
        Util::reScaleSprite(button);
        button->setPosition(entry.position);
        addToScene(button, 0);
        mListBtn.push_back(button);
    }
    // The shoot flag is not reset here, because auto-shoot also holds it.
    mIsLeft = mIsRight = mIsJump = false;
    // The first button's scale stands for the whole row; setHeldFlag works from it when enlarging
    // and restoring a button.
    mScaleBtnX = mListBtn.front()->getScaleX();
    mScaleBtnY = mListBtn.front()->getScaleY();
}

// Gives the number of the button under the point, or -1 for none. If two boxes overlap, the lower
// number wins. Before play starts it reports -1, so presses and releases alike are ignored.
int PlayScreen::checkTouchBtn(const Vec2& point)
{
    if (mStateGame == STATE_INIT || mStateGame == STATE_READY) return -1;
    for (size_t i = 0; i < mListBtn.size(); ++i) {
        if (mListBtn[i]->getBoundingBox().containsPoint(point)) return static_cast<int>(i);
    }
    return -1;
}

bool PlayScreen::heldFlag(int index) const
{
    switch (index) {
    case kButtonLeft: return mIsLeft;
    case kButtonRight: return mIsRight;
    case kButtonJump: return mIsJump;
    case kButtonShoot: return mIsShoot;
    default: return false;
    }
}

// Keeps the flag and the button's size in step. The size is computed from the stored scale, not
// the current one, so holding twice still gives 1.2 times and not 1.44.
void PlayScreen::setHeldFlag(int index, bool held)
{
    switch (index) {
    case kButtonLeft: mIsLeft = held; break;
    case kButtonRight: mIsRight = held; break;
    case kButtonJump: mIsJump = held; break;
    case kButtonShoot: mIsShoot = held; break;
    default: return;
    }
    // The flag above is already set even when the button's sprite does not exist.
    engine::Sprite* button = static_cast<size_t>(index) < mListBtn.size() ? mListBtn[index] : nullptr;
    if (!button) return;
    const float factor = held ? kPressedScale : 1.f;
    button->setScaleX(mScaleBtnX * factor);
    button->setScaleY(mScaleBtnY * factor);
}

void PlayScreen::enableButton(int index)
{
    if (index < 0 || physicsSpeed() == 0.f) return;
    // One walking direction at a time: the first one held wins.
    if (index == kButtonLeft && mIsRight) return;
    // The refused press is not remembered: if right is pressed while left is held, letting go of
    // left does not start a walk to the right until right is pressed again.
    if (index == kButtonRight && mIsLeft) return;
    if (index == kButtonShoot && mIsAutoShoot) return;
    setHeldFlag(index, true);
}

void PlayScreen::disableButton(int index)
{
    if (index < 0) return;
    // Releases are applied during a pause, so no button stays held because its release fell in it.
    if (physicsSpeed() == 0.f && !heldFlag(index)) return;
    // Auto-shoot holds the shoot flag itself, so lifting a finger from the button must not clear
    // it.
    if (index == kButtonShoot && mIsAutoShoot) return;
    setHeldFlag(index, false);
}

void PlayScreen::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    for (engine::Touch* touch : touches) enableButton(checkTouchBtn(touch->getLocation()));
}

// Sliding onto another button presses nothing.
void PlayScreen::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}

void PlayScreen::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    // A release belongs to the button the touch began on, wherever the finger left the screen.
    for (engine::Touch* touch : touches) disableButton(checkTouchBtn(touch->getStartLocation()));
}

// A touch taken away by the system counts as a release; otherwise its button would stay held.
void PlayScreen::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    onTouchesEnded(touches, event);
}

// While a battle zone is active, a step is passed on only towards ground inside it. With centerX
// 1000, halfWidth 300 and a soldier scale of 0.8, the reach is 240: he may walk right while x is
// below 1240 and left while x is above 760. Past one edge he can still walk back in.
void PlayScreen::setMove(bool toRight)
{
    if (!mMain) return;
    if (mStop.isActive) {
        const float x = mMain->getPositionX();
        const float reach = mStop.halfWidth * mMain->getScaleX();
        if (toRight && x < mStop.centerX + reach) mMain->setMove(1);
        if (!toRight && x > mStop.centerX - reach) mMain->setMove(-1);
        return;
    }
    mMain->setMove(toRight ? 1 : -1);
}

void PlayScreen::mainJump()
{
    if (mMain) mMain->jump(true);
}

// Keys act as touches at the buttons' places, so they go through the same checks as fingers.
// Without a view nothing is bound.
void PlayScreen::installKeyBindings()
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    for (const KeyBinding& binding : kKeyBindings) {
        view->bindKeyToTouch(binding.code, binding.button >= 0 ? buttonPosition(binding.button) : autoShootPosition());
    }
}

// The bindings are held by the view, not by this screen, so they have to be cleared explicitly.
void PlayScreen::clearKeyBindings()
{
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) view->clearKeyTouchBindings();
}
