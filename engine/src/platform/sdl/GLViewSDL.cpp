/*
 * Shows the engine in an SDL window and feeds it SDL's input. Context attributes are process-wide
 * and are read while a window is being created, so they must be set before create(). The window
 * measures the frame size times the zoom factor, and mouse positions are divided by the same
 * factor on the way back. pollEvents() drains the queue into handleSdlEvent(), which turns events
 * into touches, keys, text edits, pausing and resuming, or a close request.
 */
#include "engine/platform/GLViewSDL.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/ui/IMEDispatcher.h"
#include "render/GLCommon.h"

namespace engine {

namespace {
constexpr const char* TAG = "GLViewSDL";

GLContextAttrs& contextAttrs()
{
    // Constructed on first use, so the attributes can be set even during static initialization.
    static GLContextAttrs attrs;
    return attrs;
}

// Returns false and leaves *out untouched for a key without a mapping, so the result must be
// tested before the code is used.
bool mapKey(SDL_Keycode key, EventKeyboard::KeyCode* out)
{
    using K = EventKeyboard::KeyCode;
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: *out = K::KEY_BACK; return true;
    case SDLK_BACKSPACE: *out = K::KEY_BACKSPACE; return true;
    case SDLK_TAB: *out = K::KEY_TAB; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *out = K::KEY_ENTER; return true;
    case SDLK_SPACE: *out = K::KEY_SPACE; return true;
    case SDLK_LEFT: *out = K::KEY_LEFT_ARROW; return true;
    case SDLK_RIGHT: *out = K::KEY_RIGHT_ARROW; return true;
    case SDLK_UP: *out = K::KEY_UP_ARROW; return true;
    case SDLK_DOWN: *out = K::KEY_DOWN_ARROW; return true;
    case SDLK_MENU: *out = K::KEY_MENU; return true;
    default: break;
    }
    // SDL's letter codes are consecutive, as the engine's must be: SDLK_c minus SDLK_a is 2, which
    // gives KEY_A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        *out = static_cast<K>(static_cast<int>(K::KEY_A) + (key - SDLK_a));
        return true;
    }
    // Only the main row matches; keypad digits have key codes of their own outside this range.
    if (key >= SDLK_0 && key <= SDLK_9) {
        *out = static_cast<K>(static_cast<int>(K::KEY_0) + (key - SDLK_0));
        return true;
    }
    return false;
}
} // namespace

void GLViewSDL::setGLContextAttrs(const GLContextAttrs& attrs)
{
    // Affects windows created later; an open window keeps the format it was made with.
    contextAttrs() = attrs;
}

GLContextAttrs GLViewSDL::getGLContextAttrs()
{
    return contextAttrs();
}

GLViewSDL* GLViewSDL::create(const std::string& title, int frameWidth, int frameHeight, float zoom)
{
    auto* view = new GLViewSDL(title);
    if (!view->initWindow(frameWidth, frameHeight, zoom)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewSDL::GLViewSDL(const std::string& title) : GLView(title) {}

GLViewSDL::~GLViewSDL()
{
    end();
}

bool GLViewSDL::initWindow(int frameWidth, int frameHeight, float zoom)
{
    // Written as !(zoom > 0) so that NaN is rejected too; zoom <= 0 would let it through.
    if (frameWidth <= 0 || frameHeight <= 0 || !(zoom > 0.f)) {
        ENGINE_LOGE(TAG, "'%s': bad size %d x %d zoom %g", _viewName.c_str(), frameWidth, frameHeight,
                    static_cast<double>(zoom));
        return false;
    }
    // SDL counts these initializations, so each success needs one SDL_QuitSubSystem: on the
    // failure paths below, or in end() once _window is set.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOGE(TAG, "'%s': SDL video unavailable: %s", _viewName.c_str(), SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    _videoDriver = driver ? driver : "";
    // These drivers put nothing on a screen, though a GL context may still be created and read
    // back.
    _visibleToUser = _videoDriver != "offscreen" && _videoDriver != "dummy" && _videoDriver != "evdev";
    if (!_visibleToUser) {
        // SDL picks a hidden driver without telling: say so, the user expects a window.
        ENGINE_LOGW(TAG, "'%s': no display (DISPLAY/WAYLAND_DISPLAY unset?); SDL uses the '%s' driver and no "
                         "window will be visible",
                    _viewName.c_str(), _videoDriver.c_str());
    }

    const GLContextAttrs attrs = contextAttrs();
    // The attributes must be set before SDL_CreateWindow, which chooses the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    // Without an explicit alpha size the default framebuffer has none.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Adding 0.5 rounds to the nearest unit: a width of 333 at zoom 1.5 is 499.5 and becomes 500.
    const int w = static_cast<int>(static_cast<float>(frameWidth) * zoom + 0.5f);
    const int h = static_cast<int>(static_cast<float>(frameHeight) * zoom + 0.5f);
    SDL_Window* window = SDL_CreateWindow(_viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        ENGINE_LOGE(TAG, "'%s': cannot create a %d x %d GL window: %s", _viewName.c_str(), w, h, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The members are not set yet, so end() would find nothing to undo. The failure path therefore
    // destroys the window and leaves the subsystem itself.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        ENGINE_LOGE(TAG, "'%s': cannot create a GL context: %s", _viewName.c_str(), SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _window = window;
    _context = context;
    // The swap interval and the GL queries below act on the current context, so this comes first.
    SDL_GL_MakeCurrent(window, context);
    // Fails under some X servers (Xvfb); harmless, the loop paces itself.
    SDL_GL_SetSwapInterval(0);
    // Assigned directly, because setFrameZoomFactor() would resize a window that already has the
    // zoomed size.
    _frameZoomFactor = zoom;
    // SDL starts text input with the first window; here it runs only while the keyboard is open.
    SDL_StopTextInput();
    GLView::setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    // The requested sizes are only wishes, so the values actually granted are read back for the
    // log and the stencil warning.
    int stencil = 0, alpha = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
    ENGINE_LOGI(TAG, "'%s': %d x %d window on '%s', GL %s, alpha %d, stencil %d", _viewName.c_str(), w, h,
                _videoDriver.c_str(), reinterpret_cast<const char*>(glGetString(GL_VERSION)), alpha, stencil);
    if (stencil < 8) ENGINE_LOGW(TAG, "'%s': only %d stencil bits; clipping may be wrong", _viewName.c_str(), stencil);
    return true;
}

bool GLViewSDL::isOpenGLReady()
{
    return _window != nullptr && _context != nullptr;
}

void GLViewSDL::makeCurrent()
{
    if (_window && _context) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), _context);
}

void GLViewSDL::swapBuffers()
{
    if (!_window) return;
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

void GLViewSDL::end()
{
    // The context goes before the window it was made for. The subsystem is left only if a window
    // existed, which matches the one initialization kept by initWindow(), and a second call does
    // nothing.
    if (_context) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GLViewSDL::applyWindowSize()
{
    if (!_window) return;
    const int w = static_cast<int>(_frameSize.width * _frameZoomFactor + 0.5f);
    const int h = static_cast<int>(_frameSize.height * _frameZoomFactor + 0.5f);
    SDL_SetWindowSize(static_cast<SDL_Window*>(_window), w, h);
}

void GLViewSDL::setFrameSize(float width, float height)
{
    // The base call comes first because applyWindowSize() computes from the stored _frameSize.
    GLView::setFrameSize(width, height);
    applyWindowSize();
}

void GLViewSDL::setFrameZoomFactor(float zoom)
{
    GLView::setFrameZoomFactor(zoom);
    applyWindowSize();
}

void GLViewSDL::getFramebufferSize(int* width, int* height) const
{
    int w = 0, h = 0;
    // This is the size in pixels, which can exceed the window size on high-DPI screens. Without a
    // window the result is 0 x 0.
    if (_window) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void GLViewSDL::enterBackground()
{
    // Minimizing can bring both a minimize and a focus-lost event; the flag lets only the first
    // stop the animation and run the callback. enterForeground() mirrors this for restore and
    // focus gain.
    if (_inBackground) return;
    _inBackground = true;
    Director::getInstance()->stopAnimation();
    if (_onBackground) _onBackground();
}

void GLViewSDL::enterForeground()
{
    if (!_inBackground) return;
    _inBackground = false;
    Director::getInstance()->startAnimation();
    if (_onForeground) _onForeground();
}

void GLViewSDL::setIMEKeyboardState(bool open)
{
    if (open) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    GLView::setIMEKeyboardState(open);
}

void GLViewSDL::pollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleSdlEvent(&event);
}

// The pointer must refer to an SDL_Event; the cast cannot check it.
void GLViewSDL::handleSdlEvent(const void* sdlEvent)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    // Guards the divisions below against a zero or negative zoom factor.
    const float zoom = _frameZoomFactor > 0.f ? _frameZoomFactor : 1.f;
    // The mouse acts as a single finger, so each touch carries id 0.
    const intptr_t id = 0;
    switch (event.type) {
    case SDL_QUIT:
        _shouldClose = true;
        Director::getInstance()->end();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // _mouseDown pairs each begin with one end: other buttons are ignored, and motion counts
        // as a touch only while the left button is held.
        if (event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
            _mouseDown = true;
            // Converts window coordinates to frame coordinates: at zoom 2 a click at (300, 200)
            // becomes a touch at (150, 100).
            const float x = static_cast<float>(event.button.x) / zoom;
            const float y = static_cast<float>(event.button.y) / zoom;
            handleTouchesBegin(1, &id, &x, &y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown) {
            const float x = static_cast<float>(event.motion.x) / zoom;
            const float y = static_cast<float>(event.motion.y) / zoom;
            handleTouchesMove(1, &id, &x, &y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            const float x = static_cast<float>(event.button.x) / zoom;
            const float y = static_cast<float>(event.button.y) / zoom;
            handleTouchesEnd(1, &id, &x, &y);
        }
        break;
    case SDL_TEXTINPUT:
        // SDL delivers UTF-8 and strlen counts bytes, so a single "é" is passed with length 2.
        if (_imeKeyboardOpen) IMEDispatcher::getInstance()->dispatchInsertText(event.text.text, std::strlen(event.text.text));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // While the keyboard is open these keys edit text and do not reach handleKey(), their
        // releases included. Holding backspace keeps deleting, whereas a held return inserts one
        // newline.
        if (_imeKeyboardOpen && (event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_RETURN ||
                                 event.key.keysym.sym == SDLK_KP_ENTER)) {
            if (event.type != SDL_KEYDOWN) break;
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                IMEDispatcher::getInstance()->dispatchDeleteBackward();
            } else if (!event.key.repeat) {
                IMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
            }
            break;
        }
        // Auto-repeat would send the back key many times for one press.
        if (event.key.repeat) break;
        EventKeyboard::KeyCode code;
        // code has no value unless mapKey() returns true, so unmapped keys are dropped here.
        if (mapKey(event.key.keysym.sym, &code)) handleKey(code, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        // Losing focus pauses the engine even if the window is still visible.
        case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); break;
        case SDL_WINDOWEVENT_CLOSE: _shouldClose = true; break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
    default: break;
    }
}

bool GLViewSDL::readPixels(std::vector<uint8_t>* rgbaTopDown)
{
    if (!isOpenGLReady()) return false;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), _context);
    int w = 0, h = 0;
    getFramebufferSize(&w, &h);
    // The read buffer is GL state that outlives this call, so it is saved here and put back after
    // the read.
    GLint previous = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &previous);
    // Not the front buffer: under X (Xvfb, GLX on Mesa) it reads back as zeros, while Mesa's copy swap
    // leaves the shown frame in the back buffer; offscreen pbuffers only have that one.
    glReadBuffer(GL_BACK);
    // Framebuffer 0 is the window's own; a 0 x 0 size makes the read return false.
    const bool ok = gl::readFramebuffer(0, w, h, rgbaTopDown);
    glReadBuffer(static_cast<GLenum>(previous));
    return ok;
}

bool GLViewSDL::saveScreenshot(const std::string& path)
{
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    // Image needs the dimensions that readPixels() queries for itself; nothing between the two
    // queries resizes the window, so they describe the same pixels.
    getFramebufferSize(&w, &h);
    if (!readPixels(&pixels)) {
        ENGINE_LOGE(TAG, "screenshot '%s': the window is not ready", path.c_str());
        return false;
    }
    Image image;
    if (!image.initWithRawData(pixels.data(), w, h, true)) return false;
    return image.saveToPng(path);
}

} // namespace engine
