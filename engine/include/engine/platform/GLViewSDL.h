#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GLView.h"

namespace engine {

/// Bits of the default framebuffer the application asks for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

/// A desktop window with a GL 2.1 context through SDL2; the interactive backend.
///
/// Input: the left mouse button is touch 0 (window pixels divided by the frame zoom = frame pixels);
/// Escape and the Android back key are key 6, Backspace key 7, other keys map where GLView has a code.
/// Minimising or losing focus stops the director's frame loop and runs the background callback;
/// restoring or regaining focus starts it again and runs the foreground callback (each once per switch).
/// Closing the window ends the director. The context attributes come from setGLContextAttrs, which the
/// application delegate fills before the view is made. The view owns its window and context; end()
/// (or destruction) closes them. Main thread only.
class GLViewSDL : public GLView {
public:
    /// Autoreleased, window shown with its context current; null (logged) when SDL has no video or GL.
    /// The window is the frame size times `zoom`.
    static GLViewSDL* create(const std::string& title, int frameWidth, int frameHeight, float zoom = 1.f);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    ~GLViewSDL() override;

    bool isOpenGLReady() override;
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    bool windowShouldClose() override { return _shouldClose; }
    void end() override;
    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoom) override;
    void getFramebufferSize(int* width, int* height) const override;
    /// SDL text input is the keyboard: it runs exactly while the keyboard is open. Its committed text
    /// (composed by the system's input method, UTF-8) goes to the attached input-method delegate, as do
    /// Backspace (delete backward) and Return (a line feed); those keys then reach no key listener.
    void setIMEKeyboardState(bool open) override;

    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    const std::string& getVideoDriver() const { return _videoDriver; }
    /// False when SDL fell back to a driver that shows nothing (no display).
    bool isWindowVisibleToUser() const { return _visibleToUser; }

    void setBackgroundCallback(std::function<void()> callback) { _onBackground = std::move(callback); }
    void setForegroundCallback(std::function<void()> callback) { _onForeground = std::move(callback); }
    bool isInBackground() const { return _inBackground; }

    /// The back buffer as RGBA8 rows from top to bottom. Mesa keeps the shown frame there after
    /// swapBuffers; with other drivers read before the swap.
    bool readPixels(std::vector<uint8_t>* rgbaTopDown);
    bool saveScreenshot(const std::string& path);

    /// Feeds one SDL_Event (passed as a pointer to it); pollEvents calls this for each queued event.
    void handleSdlEvent(const void* sdlEvent);

private:
    explicit GLViewSDL(const std::string& title);
    bool initWindow(int frameWidth, int frameHeight, float zoom);
    void enterBackground();
    void enterForeground();
    void applyWindowSize();

    void* _window = nullptr;
    void* _context = nullptr;
    std::string _videoDriver;
    bool _visibleToUser = false;
    bool _shouldClose = false;
    bool _inBackground = false;
    bool _mouseDown = false;
    std::function<void()> _onBackground;
    std::function<void()> _onForeground;
};

} // namespace engine
