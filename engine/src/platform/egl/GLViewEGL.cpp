/*
 * Runs a view with no window, by giving it a desktop GL context without any EGL surface and a
 * framebuffer object to draw into. Creation goes from display to config to context to framebuffer,
 * and a step that fails once the display is stored unwinds through end(), which the destructor
 * runs too. A resize swaps the framebuffer but keeps the context. Resizing, reading back and
 * teardown make the context current first, because GL calls act on whichever context the thread
 * has current.
 */
#include "engine/platform/GLViewEGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "render/GLCommon.h"

namespace engine {

namespace {
constexpr const char* TAG = "GLViewEGL";

// Returns a display that is already initialized, or EGL_NO_DISPLAY when neither platform works.
EGLDisplay openDisplay()
{
    // Surfaceless first: it needs neither X nor a DRM node.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    ENGINE_LOGW(TAG, "surfaceless EGL platform unavailable (0x%x); trying the device platform", eglGetError());

    // An extension entry point has to be looked up at run time; null means the device platform
    // cannot be listed.
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (!queryDevices) return EGL_NO_DISPLAY;
    // At most 8 devices are considered. EGL writes no more than that into the array and sets count
    // to the number written, and the first device that initializes wins.
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (!queryDevices(8, devices, &count)) return EGL_NO_DISPLAY;
    for (EGLint i = 0; i < count; ++i) {
        display = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    return EGL_NO_DISPLAY;
}

/// A context that is never made current and never destroyed: every view's context shares its objects,
/// so textures, programs and buffers made under one view stay valid under the next (tests make many).
EGLContext shareRoot(EGLDisplay display, EGLConfig config, const EGLint* attribs)
{
    // The root is made once and reused while the display stays the same, so config and attribs
    // matter only on the call that creates it. If creation fails, root stays EGL_NO_CONTEXT and
    // the next call tries again.
    static EGLDisplay rootDisplay = EGL_NO_DISPLAY;
    static EGLContext root = EGL_NO_CONTEXT;
    if (root == EGL_NO_CONTEXT || rootDisplay != display) {
        root = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
        rootDisplay = display;
    }
    return root;
}
} // namespace

GLViewEGL* GLViewEGL::create(const std::string& name, int width, int height)
{
    auto* view = new GLViewEGL(name);
    if (!view->initContext(width, height)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewEGL::GLViewEGL(const std::string& name) : GLView(name) {}

GLViewEGL::~GLViewEGL()
{
    // Also covers views that were ended earlier: with _context null, end() has nothing left to
    // destroy.
    end();
}

bool GLViewEGL::initContext(int width, int height)
{
    if (width <= 0 || height <= 0) {
        ENGINE_LOGE(TAG, "'%s': bad size %d x %d", _viewName.c_str(), width, height);
        return false;
    }
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        ENGINE_LOGE(TAG, "'%s': no EGL display (error 0x%x); is libegl-mesa0 installed?", _viewName.c_str(),
                    eglGetError());
        return false;
    }
    // From here on failures go through end(); until _context is set it only clears _display.
    _display = display;
    // The bound API is per-thread state that decides what eglCreateContext makes, and EGL starts
    // out with OpenGL ES. This must therefore come before both the share root and the view's
    // context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        ENGINE_LOGE(TAG, "'%s': desktop GL API not available (0x%x)", _viewName.c_str(), eglGetError());
        end();
        return false;
    }
    // The default surface type is "window", which surfaceless displays never offer.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE,       8,               EGL_ALPHA_SIZE, 8,
                                    EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed with zero matches, so the count is tested as well as the result.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs < 1) {
        // Any GL-capable config will do: drawing goes to our own framebuffer object.
        const EGLint anyGL[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anyGL, &config, 1, &configs) || configs < 1) {
            ENGINE_LOGE(TAG, "'%s': no EGL config for desktop GL (0x%x)", _viewName.c_str(), eglGetError());
            end();
            return false;
        }
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, shareRoot(display, config, contextAttribs), contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        ENGINE_LOGE(TAG, "'%s': eglCreateContext failed (0x%x)", _viewName.c_str(), eglGetError());
        end();
        return false;
    }
    // Stored before it is made current, so that end() destroys the context if the next step fails.
    _context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        ENGINE_LOGE(TAG, "'%s': eglMakeCurrent without a surface failed (0x%x)", _viewName.c_str(), eglGetError());
        end();
        return false;
    }
    if (!createFramebuffer(width, height)) {
        end();
        return false;
    }
    // Calls the base version directly: the framebuffer already has this size, so the resize in the
    // override is not needed.
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    ENGINE_LOGI(TAG, "'%s': %d x %d headless, GL %s, %s", _viewName.c_str(), width, height,
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Needs the context current. On success the new framebuffer stays bound, with the viewport
// covering it.
bool GLViewEGL::createFramebuffer(int width, int height)
{
    GLuint texture = 0, depthStencil = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture has a single level, while GL's default minifying filter expects mipmaps and
    // would leave it incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // One renderbuffer on both attachment points: the form ES 2.0 (OES_packed_depth_stencil) accepts too.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Stored before the status is judged, so that destroyFramebuffer() can delete all three
    // objects when the framebuffer is incomplete.
    _colorTexture = texture;
    _depthStencil = depthStencil;
    _fbo = fbo;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOGE(TAG, "'%s': framebuffer %d x %d incomplete (0x%x)", _viewName.c_str(), width, height, status);
        destroyFramebuffer();
        return false;
    }
    _fbWidth = width;
    _fbHeight = height;
    glViewport(0, 0, width, height);
    // GL keeps an error until it is read, so one left over from an earlier call also makes this
    // return false.
    return !gl::checkError("createFramebuffer", __FILE__, __LINE__);
}

// Needs the context current. Zero names are skipped and everything is zeroed afterwards, so a
// repeated call does nothing and isOpenGLReady() turns false.
void GLViewEGL::destroyFramebuffer()
{
    if (_fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const GLuint fbo = _fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (_depthStencil) {
        const GLuint rb = _depthStencil;
        glDeleteRenderbuffers(1, &rb);
    }
    if (_colorTexture) {
        const GLuint tex = _colorTexture;
        glDeleteTextures(1, &tex);
    }
    _fbo = _depthStencil = _colorTexture = 0;
    _fbWidth = _fbHeight = 0;
}

bool GLViewEGL::isOpenGLReady()
{
    return _context != nullptr && _fbo != 0;
}

void GLViewEGL::makeCurrent()
{
    if (!_context) return;
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    // Framebuffer objects belong to one context and are not shared through the root, so the bind
    // must follow eglMakeCurrent.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

void GLViewEGL::swapBuffers()
{
    // There is no surface to swap; the flush only hands queued commands to the driver without
    // waiting for them.
    if (_context) glFlush();
}

void GLViewEGL::end()
{
    if (_context) {
        // The texture and renderbuffer live in the share group, which the root context keeps
        // alive. Destroying this context alone would not free them, so they are deleted first,
        // while it is current.
        makeCurrent();
        destroyFramebuffer();
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
        _context = nullptr;
    }
    // The display is shared per process by EGL; terminating it would kill other views' contexts.
    _display = nullptr;
}

void GLViewEGL::setFrameSize(float width, float height)
{
    // Rounds to the nearest pixel: 799.6 becomes 800. If the framebuffer is already 800 wide and
    // the height matches too, it is kept, and only the base class receives the new value. A
    // rebuild loses the drawn contents.
    const int w = static_cast<int>(width + 0.5f);
    const int h = static_cast<int>(height + 0.5f);
    if (_context && w > 0 && h > 0 && (w != _fbWidth || h != _fbHeight)) {
        makeCurrent();
        destroyFramebuffer();
        if (!createFramebuffer(w, h)) return;
    }
    GLView::setFrameSize(width, height);
}

void GLViewEGL::getFramebufferSize(int* width, int* height) const
{
    if (width) *width = _fbWidth;
    if (height) *height = _fbHeight;
}

bool GLViewEGL::readPixels(std::vector<uint8_t>* rgbaTopDown)
{
    if (!isOpenGLReady()) return false;
    makeCurrent();
    // Waits until all drawing issued so far is complete.
    glFinish();
    return gl::readFramebuffer(_fbo, _fbWidth, _fbHeight, rgbaTopDown);
}

bool GLViewEGL::saveScreenshot(const std::string& path)
{
    std::vector<uint8_t> pixels;
    if (!readPixels(&pixels)) {
        ENGINE_LOGE(TAG, "screenshot '%s': the view is not ready", path.c_str());
        return false;
    }
    Image image;
    if (!image.initWithRawData(pixels.data(), _fbWidth, _fbHeight, true)) return false;
    return image.saveToPng(path);
}

} // namespace engine
