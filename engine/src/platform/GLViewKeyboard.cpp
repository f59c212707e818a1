// The synthetic on-screen keyboard of the desktop views.
#include "engine/platform/GLView.h"
#include "engine/ui/IMEDispatcher.h"

namespace engine {

void GLView::setIMEKeyboardState(bool open)
{
    if (open == _imeKeyboardOpen) return;
    _imeKeyboardOpen = open;
    const float width = _designResolutionSize.width;
    const float height = _keyboardHeight >= 0.f ? _keyboardHeight : _designResolutionSize.height * 0.4f;
    const Rect shown(0.f, 0.f, width, height);
    const Rect hidden(0.f, -height, width, height);
    IMEKeyboardNotificationInfo info;
    info.duration = _keyboardDuration;
    if (open) {
        info.begin = hidden;
        info.end = shown;
        IMEDispatcher::getInstance()->dispatchKeyboardWillShow(info);
    } else {
        info.begin = shown;
        info.end = hidden;
        IMEDispatcher::getInstance()->dispatchKeyboardWillHide(info);
    }
}

void GLView::setSyntheticKeyboard(float height, float duration)
{
    _keyboardHeight = height;
    _keyboardDuration = duration < 0.f ? 0.f : duration;
}

} // namespace engine
