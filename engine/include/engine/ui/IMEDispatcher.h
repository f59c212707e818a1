#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/IMEDelegate.h"

namespace engine {

/// Routes input-method text to the attached IMEDelegate and keyboard notifications to every delegate.
/// Main thread only. The platform view feeds it (desktop: SDL text input and a synthesised keyboard).
class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    IMEDelegate* getAttachedDelegate() const { return _attached; }
    bool hasDelegate(IMEDelegate* delegate) const;

    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
    /// Every registered delegate hears it, in the order they registered; delegates may go away meanwhile.
    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);

private:
    IMEDispatcher() = default;
    std::vector<IMEDelegate*> _delegates;
    IMEDelegate* _attached = nullptr;
};

} // namespace engine
