#pragma once

#include <cstddef>

#include "engine/base/Rect.h"

namespace engine {

/// What the on-screen keyboard is about to do: its rectangle before and after (design coordinates,
/// y up, so the keyboard's top edge is end.origin.y + end.size.height) and the animation's length in
/// seconds.
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.f;
};

/// Something that takes input-method text or wants the keyboard's notifications. Every delegate is
/// registered with the IMEDispatcher for as long as it lives (the constructor adds it, the destructor
/// removes it); at most one is attached, and only the attached one receives text.
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    /// Makes this the attached delegate and opens the keyboard; false when it refuses.
    virtual bool attachWithIME();
    /// Detaches this delegate and closes the keyboard; false when it is not attached or refuses.
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

protected:
    IMEDelegate();
    friend class IMEDispatcher;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    /// UTF-8 text committed by the input method (`length` bytes; a line feed is the return key).
    virtual void insertText(const char* text, size_t length)
    {
        (void)text;
        (void)length;
    }
    virtual void deleteBackward() {}
    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) { (void)info; }
};

} // namespace engine
