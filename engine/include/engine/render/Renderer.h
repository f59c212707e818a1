#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace engine {

class GLProgram;
class Texture2D;

/// One vertex as the renderer uploads it: position (node space when handed in, design space once
/// added), colour, texture coordinate (0..1, v = 0 at the image's top row).
struct Vertex2D {
    float x = 0.f, y = 0.f;
    Color4B color;
    float u = 0.f, v = 0.f;
};

/// Four corners of a textured quad; drawn as the triangles (bl, br, tl) and (tl, br, tr).
struct Quad {
    Vertex2D bl, br, tl, tr;
};

/// Source and destination blend factors, as the GL enum values (GL_ONE, GL_SRC_ALPHA, ...), for the
/// colour channels. When the destination factor is ONE_MINUS_SRC_ALPHA the target's alpha is blended
/// as "over" (ONE, ONE_MINUS_SRC_ALPHA), so render textures keep correct coverage.
struct BlendFunc {
    uint32_t src = 1;
    uint32_t dst = 0x0303;

    static constexpr uint32_t ZERO = 0;
    static constexpr uint32_t ONE = 1;
    static constexpr uint32_t SRC_COLOR = 0x0300;
    static constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
    static constexpr uint32_t SRC_ALPHA = 0x0302;
    static constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr uint32_t DST_ALPHA = 0x0304;
    static constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr uint32_t DST_COLOR = 0x0306;
    static constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;

    /// For premultiplied colours and textures (the default for everything the engine loads).
    static constexpr BlendFunc alphaPremultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {SRC_ALPHA, ONE}; }
    static constexpr BlendFunc disable() { return {ONE, ZERO}; }

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

/// Collects draw commands during a scene visit and issues them in render().
///
/// Order: every command carries a global z and its order of arrival; render() stable-sorts each
/// group by global z, so equal z keeps tree order. Groups (scissor, stencil, render target, plain)
/// sort as one unit at the global z they were opened with and sort their own commands inside.
/// Batching: consecutive draws that share texture, program and blend go out in one draw call.
/// Geometry handed to add* is copied and transformed to design space at once; callers keep ownership
/// of their arrays. A null texture draws untextured (plain vertex colour); a null program takes the
/// built-in one that fits. Textures and programs are retained until the commands are issued.
/// The Director owns one renderer; all calls are main-thread only. Construction does no GL work:
/// GL objects are created on the first render() with a current context and reused under any later
/// context that shares objects with it (the headless views all do).
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Sets the design size (projection 0..w, 0..h, y up) and the size in pixels of the framebuffer
    /// that is bound when render() runs. Commands queued before it (e.g. a RenderTexture drawn in an
    /// update) are kept.
    void beginFrame(const Size& designSize, int framebufferWidth, int framebufferHeight);
    /// Clears the bound framebuffer (colour and stencil), issues every queued command and empties
    /// the queue. Needs a current GL context.
    void render();
    /// Drops every queued command without drawing (e.g. when a frame is skipped).
    void discardCommands();
    /// True between beginFrame() and the render() that ends the frame.
    bool isInFrame() const;

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    const Size& getDesignSize() const { return _designSize; }

    // ---- draw commands ----------------------------------------------------------------------
    void addQuads(float globalZ, Texture2D* texture, GLProgram* program, BlendFunc blend,
                  const AffineTransform& world, const Quad* quads, size_t count);
    /// Indexed triangles; indices refer to `vertices` (three per triangle). Out-of-range indices drop
    /// the whole command with a logged error.
    void addTriangles(float globalZ, Texture2D* texture, GLProgram* program, BlendFunc blend,
                      const AffineTransform& world, const Vertex2D* vertices, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount);
    /// Runs `fn` at its place in the order, with the current target, viewport, scissor and stencil
    /// state bound. It may issue raw GL; GL state the renderer caches (program, texture, blend, buffers)
    /// is reset after it returns.
    void addCustom(float globalZ, std::function<void()> fn);

    // ---- groups (each push needs its pop; groups nest) ------------------------------------------
    /// A plain group: its commands sort among themselves and go out together at `globalZ`.
    void pushGroup(float globalZ);
    void popGroup();
    /// Clips the group to a rectangle in design coordinates (intersected with an enclosing scissor).
    void pushScissor(const Rect& designRect, float globalZ = 0.f);
    void popScissor();
    /// Stencil clipping with 8 nested levels. Commands added after pushStencil (until
    /// beginStencilContent) only write the stencil mask, where their alpha exceeds `alphaThreshold`
    /// (1 = every drawn pixel counts); the commands after beginStencilContent are drawn only inside the
    /// mask (outside it when `inverted`).
    void pushStencil(float globalZ, bool inverted, float alphaThreshold);
    void beginStencilContent();
    void popStencil();
    /// Redirects the group into a framebuffer object `fbo` of `width` x `height` pixels whose
    /// projection maps 0..width, 0..height (y up) onto it; optionally clears colour (and stencil) first.
    void pushRenderTarget(float globalZ, uint32_t fbo, int width, int height, bool clearColor,
                          const Color4F& clearColorValue, bool clearStencil);
    void popRenderTarget();

    // ---- statistics of the last render() -----------------------------------------------------
    unsigned int getDrawCallCount() const { return _lastDrawCalls; }
    size_t getDrawnVertexCount() const { return _lastVertices; }
    /// Commands queued so far in this frame (draws, customs, groups).
    size_t getQueuedCommandCount() const;

private:
    struct Impl;
    Impl* _impl;
    Color4F _clearColor{0.f, 0.f, 0.f, 1.f};
    Size _designSize{1200.f, 720.f};
    unsigned int _lastDrawCalls = 0;
    size_t _lastVertices = 0;
};

} // namespace engine
