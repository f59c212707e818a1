/*
 * Routes keyboard input to at most one attached delegate, and keyboard show and hide notices to
 * all registered ones. Delegates register in their constructor and unregister in their destructor,
 * so the dispatcher holds bare pointers and owns none of them. Attaching and detaching ask the
 * delegates first and tell them afterwards; IMEDelegate opens or closes the keyboard once the
 * dispatcher has agreed.
 */
#include "engine/ui/IMEDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
void setKeyboard(bool open)
{
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(open);
}
} // namespace

IMEDelegate::IMEDelegate() { IMEDispatcher::getInstance()->addDelegate(this); }

IMEDelegate::~IMEDelegate() { IMEDispatcher::getInstance()->removeDelegate(this); }

bool IMEDelegate::attachWithIME()
{
    if (!IMEDispatcher::getInstance()->attachDelegateWithIME(this)) return false;
    // Also reached when this delegate was already attached, so calling again asks for the keyboard
    // once more.
    setKeyboard(true);
    return true;
}

bool IMEDelegate::detachWithIME()
{
    if (!IMEDispatcher::getInstance()->detachDelegateWithIME(this)) return false;
    setKeyboard(false);
    return true;
}

bool IMEDelegate::isAttachedWithIME() const { return IMEDispatcher::getInstance()->getAttachedDelegate() == this; }

IMEDispatcher* IMEDispatcher::getInstance()
{
    static IMEDispatcher instance;
    return &instance;
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate)
{
    if (delegate && !hasDelegate(delegate)) _delegates.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate)
{
    _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), delegate), _delegates.end());
    // This runs from the delegate's destructor, when its derived part is already gone, so the can
    // and did hooks are not called. The keyboard is closed because nothing is left to receive its
    // input.
    if (_attached == delegate) {
        _attached = nullptr;
        setKeyboard(false);
    }
}

bool IMEDispatcher::hasDelegate(IMEDelegate* delegate) const
{
    return std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end();
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate)
{
    if (!delegate || !hasDelegate(delegate)) return false;
    if (_attached == delegate) return true;
    if (_attached) {
        // Both sides must agree before anything changes, so a refusal leaves the old delegate
        // attached. _attached is cleared before the hook, so the old delegate already sees itself
        // as detached inside didDetachWithIME().
        if (!_attached->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        IMEDelegate* old = _attached;
        _attached = nullptr;
        old->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    _attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate)
{
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length)
{
    if (_attached && text && length > 0) _attached->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward()
{
    if (_attached) _attached->deleteBackward();
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info)
{
    // A handler may create or destroy delegates, which would invalidate iteration over the member
    // list, so a copy is walked. The hasDelegate() test skips pointers removed by an earlier
    // handler; delegates added meanwhile are not in the copy and miss this notice.
    const std::vector<IMEDelegate*> all = _delegates;
    for (IMEDelegate* delegate : all) {
        if (hasDelegate(delegate)) delegate->keyboardWillShow(info);
    }
}

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info)
{
    const std::vector<IMEDelegate*> all = _delegates;
    for (IMEDelegate* delegate : all) {
        if (hasDelegate(delegate)) delegate->keyboardWillHide(info);
    }
}

} // namespace engine
