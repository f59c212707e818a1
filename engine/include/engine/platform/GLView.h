#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/event/EventKeyboard.h"

namespace engine {

class Touch;

/// How the design space is mapped onto the frame. Only exact fit is supported: each axis is
/// stretched by its own factor, so the whole design space fills the whole frame.
enum class ResolutionPolicy { EXACT_FIT };

/// The surface the director draws into and the source of input.
///
/// Sizes: the frame size is the surface in frame pixels; on desktops the window is the frame size times
/// the frame zoom factor. The design resolution (1200 x 720 for the game) is stretched over the frame:
/// scaleX = frame width / design width, scaleY likewise, whatever the zoom. Input arrives in frame
/// pixels with y down and is converted to design coordinates (y up) before dispatch.
/// Backends (SDL window, EGL headless) override the GL hooks; this base draws nothing and reports
/// `isOpenGLReady() == false`, which makes it a view for input-only and headless runs.
/// Lifetime: reference counted; the director retains the view it is given (setOpenGLView).
class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& title)>;

    /// A view from the installed factory (the launcher installs the SDL or EGL one), or a plain base view.
    /// Autoreleased.
    static GLView* create(const std::string& title);
    static void setFactory(Factory factory);

    ~GLView() override;

    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    /// Window pixels per frame pixel on desktops; does not change the design scale.
    virtual void setFrameZoomFactor(float zoom);
    float getFrameZoomFactor() const { return _frameZoomFactor; }
    /// Pixel size of the framebuffer drawn into (default: frame size times zoom, rounded).
    virtual void getFramebufferSize(int* width, int* height) const;

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// Zero until set.
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// With exact fit the whole design space is visible.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2(); }
    /// Frame pixels (y down) to design coordinates (y up).
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    const std::string& getViewName() const { return _viewName; }

    // ---- input: coordinates in frame pixels, y down --------------------------------------------
    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
    /// A key event; a key bound to a touch point begins a touch there on press and ends it on release instead.
    void handleKey(EventKeyboard::KeyCode code, bool pressed);
    /// Desktop play: while `code` is held, a touch rests at `designPoint` (design coordinates), delivered
    /// through the touch path exactly as a finger's. Each key has its own touch id; a second press of a
    /// held key is ignored. Rebinding a held key moves nothing until its next press.
    void bindKeyToTouch(EventKeyboard::KeyCode code, const Vec2& designPoint);
    /// Drops every binding; touches of keys still held end at once, where they began.
    void clearKeyTouchBindings();
    /// Touch id used for a bound key (negative, so it never meets a platform pointer id).
    static intptr_t touchIdForKey(EventKeyboard::KeyCode code) { return -1000 - static_cast<intptr_t>(code); }
    /// Touches between their begin and end.
    size_t getActiveTouchCount() const { return _activeTouches.size(); }

    /// The on-screen keyboard state (input method open or closed). The desktop has no on-screen
    /// keyboard: each change of state is announced to the input-method delegates as a synthetic one,
    /// full design width, sliding in from the bottom edge (will-show) or out of it (will-hide).
    virtual void setIMEKeyboardState(bool open);
    bool isIMEKeyboardOpen() const { return _imeKeyboardOpen; }
    /// The synthetic keyboard's height in design points (negative: 40 % of the design height) and its
    /// animation time in seconds.
    void setSyntheticKeyboard(float height, float duration);

    // ---- backend hooks -----------------------------------------------------------------------
    virtual bool isOpenGLReady() { return false; }
    virtual void makeCurrent() {}
    virtual void swapBuffers() {}
    /// Reads platform events and forwards them to the handle* functions.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() { return false; }
    /// Called by the director when it ends; releases platform resources, not the object.
    virtual void end() {}

protected:
    explicit GLView(const std::string& viewName);
    void updateScale();

    std::string _viewName;
    Size _frameSize;
    float _frameZoomFactor = 1.f;
    Size _designResolutionSize;
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    bool _imeKeyboardOpen = false;
    float _keyboardHeight = -1.f;
    float _keyboardDuration = 0.25f;

private:
    enum class Phase { Moved, Ended, Cancelled };
    void handleTouchesOther(Phase phase, int count, const intptr_t ids[], const float xs[], const float ys[]);

    /// Retained, by platform pointer id.
    std::map<intptr_t, Touch*> _activeTouches;
    /// Key-to-touch bindings (design points) and the frame point of each bound key's touch while held.
    std::map<EventKeyboard::KeyCode, Vec2> _keyTouchBindings;
    std::map<EventKeyboard::KeyCode, Vec2> _heldKeyTouches;
};

} // namespace engine
