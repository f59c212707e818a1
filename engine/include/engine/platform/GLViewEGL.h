#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GLView.h"

namespace engine {

/// A headless view: an EGL desktop GL 2.1 context on Mesa with no window (surfaceless platform, or
/// the device platform as a fallback) that draws into its own framebuffer object (RGBA8 colour
/// texture + depth 24 / stencil 8). Used by tests, CI and the launcher's headless mode.
/// The frame size is the framebuffer size; setFrameSize rebuilds the framebuffer. The view owns the
/// context; end() (or destruction) tears it down. All views' contexts share one object space, so
/// textures, shader programs and the renderer's buffers outlive the view that made them (framebuffer
/// objects do not: each view has its own). Main thread only.
class GLViewEGL : public GLView {
public:
    /// Autoreleased view of `width` x `height` pixels with its context current, or null (logged with
    /// the EGL error) when no EGL display or context can be made.
    static GLViewEGL* create(const std::string& name, int width, int height);
    ~GLViewEGL() override;

    bool isOpenGLReady() override;
    void makeCurrent() override;
    /// Finishes the frame (glFlush); the framebuffer keeps its pixels for reading.
    void swapBuffers() override;
    void end() override;
    void setFrameSize(float width, float height) override;
    void getFramebufferSize(int* width, int* height) const override;

    uint32_t getFramebufferObject() const { return _fbo; }
    /// The current framebuffer as RGBA8 rows from top to bottom. False when not ready.
    bool readPixels(std::vector<uint8_t>* rgbaTopDown);
    /// Writes the current framebuffer to a PNG file. False (logged) on failure.
    bool saveScreenshot(const std::string& path);

private:
    explicit GLViewEGL(const std::string& name);
    bool initContext(int width, int height);
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    uint32_t _fbo = 0;
    uint32_t _colorTexture = 0;
    uint32_t _depthStencil = 0;
    int _fbWidth = 0;
    int _fbHeight = 0;
};

} // namespace engine
