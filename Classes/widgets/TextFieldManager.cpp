/*
 * Keeps at most one input box focused and moves the whole root so the keyboard does not hide it.
 * onTouch picks the box and opens its keyboard; the keyboard callbacks then slide the root up or
 * home. Both paths share mCurrent, the index of the focused box or -1, and slideRoot.
 */
#include "widgets/TextFieldManager.h"

#include "engine/action/MoveTo.h"
#include "engine/scene/Node.h"
#include "widgets/TextFieldLayer.h"

using engine::Node;
using engine::Vec2;

namespace {
/// Seconds the root takes to follow the focus from one box to another.
constexpr float kFocusSlide = 0.15f;
/// Points kept between a box moved into sight and the keyboard.
constexpr float kFocusMargin = 50.f;
} // namespace

// The root's position at this moment is the home every return goes to, so place the root before
// creating the manager.
TextFieldManager::TextFieldManager(Node* root) : mRoot(root), mHomePosition(root ? root->getPosition() : Vec2()) {}

TextFieldManager::~TextFieldManager() = default;

TextFieldManager* TextFieldManager::create(Node* root)
{
    auto* manager = new TextFieldManager(root);
    manager->autorelease();
    return manager;
}

void TextFieldManager::addTextField(TextFieldLayer* box)
{
    if (box) mFields.push_back(box);
}

float TextFieldManager::getDiffY(Node* box, int y)
{
    // Positive when the box's origin is below that height: with an unscaled box at world y 200 and
    // y 300, the result is 100.
    return box->convertToNodeSpace(Vec2(0.f, static_cast<float>(y))).y;
}

void TextFieldManager::slideRoot(const Vec2& to, float duration)
{
    if (!mRoot) return;
    // Two slides running together would both write the position.
    mRoot->stopActionByTag(kSlideTag);
    engine::MoveTo* move = engine::MoveTo::create(duration, to);
    move->setTag(kSlideTag);
    mRoot->runAction(move);
}

bool TextFieldManager::onTouch(const Vec2& point)
{
    if (!mTouchEnabled || !mRoot) return false;
    const Vec2 local = mRoot->convertToNodeSpace(point);
    int hit = -1;
    for (size_t i = 0; i < mFields.size(); ++i) {
        if (mFields[i]->onTouch(local)) {
            hit = static_cast<int>(i);
            break;
        }
    }
    bool handled = false;
    if (mCurrent >= 0 && static_cast<size_t>(mCurrent) < mFields.size()) {
        TextFieldLayer* current = mFields[static_cast<size_t>(mCurrent)];
        if (mCurrent != hit) current->setFocus(false);
        if (hit < 0) {
            current->getTextFieldTTF()->detachWithIME();
            handled = true;
        } else if (hit != mCurrent && mKeyboardTop > 0.f) {
            const float diff = getDiffY(mFields[static_cast<size_t>(hit)], static_cast<int>(mKeyboardTop));
            const Vec2 at = mRoot->getPosition();
            // at.y + diff is the root height that puts the box's origin level with the keyboard's
            // top. With home 0, root at 100 and diff -50 it is 50, so the root goes to 100 with
            // the margin; with diff -200 it is -100, so the root goes home.
            if (mHomePosition.y < at.y + diff) {
                slideRoot(Vec2(at.x, at.y + diff + kFocusMargin), kFocusSlide);
            } else {
                slideRoot(mHomePosition, kFocusSlide);
            }
        }
        mCurrent = -1;
    }
    if (hit >= 0) {
        // Set before attaching, so a keyboard notification raised during the attach already finds
        // this box.
        mCurrent = hit;
        mFields[static_cast<size_t>(hit)]->getTextFieldTTF()->attachWithIME();
        handled = true;
    }
    return handled;
}

void TextFieldManager::keyboardWillShow(engine::IMEKeyboardNotificationInfo& info)
{
    keyboardWillShowWithH(info.end.origin.y + info.end.size.height, info.duration);
}

void TextFieldManager::keyboardWillHide(engine::IMEKeyboardNotificationInfo& info)
{
    keyboardWillHideWithH(info.end.origin.y + info.end.size.height, info.duration);
}

void TextFieldManager::keyboardWillShowWithH(float keyboardTop, float duration)
{
    if (!mTouchEnabled) return;
    // Stored even when no box has focus, because onTouch reads it when the focus changes boxes.
    mKeyboardTop = keyboardTop;
    if (mCurrent < 0 || static_cast<size_t>(mCurrent) >= mFields.size() || !mRoot) return;
    const float diff = getDiffY(mFields[static_cast<size_t>(mCurrent)], static_cast<int>(keyboardTop));
    if (diff > 0.f) {
        const Vec2 at = mRoot->getPosition();
        slideRoot(Vec2(at.x, at.y + diff), duration);
    }
}

void TextFieldManager::keyboardWillHideWithH(float /*keyboardTop*/, float duration)
{
    if (!mTouchEnabled || !mRoot) return;
    slideRoot(mHomePosition, duration);
}

void TextFieldManager::closeKeyboard()
{
    if (mCurrent < 0 || static_cast<size_t>(mCurrent) >= mFields.size()) return;
    TextFieldLayer* current = mFields[static_cast<size_t>(mCurrent)];
    current->setFocus(false);
    current->getTextFieldTTF()->detachWithIME();
    if (mRoot) {
        // A slide still running would overwrite the position set below.
        mRoot->stopActionByTag(kSlideTag);
        mRoot->setPositionY(mHomePosition.y);
    }
    mCurrent = -1;
}

void TextFieldManager::disableTouch()
{
    // This puts the root back itself; once the flag is false, hide notifications are ignored.
    closeKeyboard();
    mTouchEnabled = false;
}

void TextFieldManager::enableTouch() { mTouchEnabled = true; }

void TextFieldManager::requestRelease()
{
    mFields.clear();
    // May destroy this object, so touch no member afterwards.
    release();
}
