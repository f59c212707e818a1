/*
 * Queues draw, callback and group commands during a frame and turns them into batched GL calls in
 * render(). The add functions transform vertices on the CPU and append to the innermost open
 * group's list; push and pop nest those lists, whose root is groups[0]. render() walks the tree,
 * sorting each list by z, merging neighbouring draws that share program, texture and blend, and
 * applying scissor, stencil and target state per group. A batch must be flushed before state
 * changes, because flush() draws with the state then in force. The queue is then emptied.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"
#include "render/GLCommon.h"

namespace engine {

namespace {

constexpr const char* TAG = "Renderer";
// 16-bit indices address 65,536 vertices: 16,384 quads per draw call.
constexpr size_t MAX_BATCH_VERTICES = 65536;
// 65536 / 4 = 16384; the last quad then ends at index 65535, the highest a uint16_t holds.
constexpr size_t MAX_QUADS_PER_COMMAND = MAX_BATCH_VERTICES / 4;
// One stencil bit per level, and the stencil buffer is used as 8 bits.
constexpr int MAX_STENCIL_LEVELS = 8;

enum class CommandType : uint8_t { Draw, Custom, Group };
enum class GroupKind : uint8_t { Plain, Scissor, Stencil, Target };

// A sortable handle: index points into draws, customs or groups depending on type, so sorting
// moves small records and leaves vertex data where it is.
struct Command {
    float globalZ;
    uint32_t order;
    CommandType type;
    uint32_t index;
};

// References a slice of Impl::vertices, already transformed, and for triangles a slice of
// Impl::indices. The pointers are kept alive by retainFor until the queue is reset.
struct DrawCommand {
    Texture2D* texture;
    GLProgram* program;
    BlendFunc blend;
    uint32_t vertexStart;
    uint32_t vertexCount;
    uint32_t indexStart;
    uint32_t indexCount; // 0 for quads: indices are generated while batching
};

// One node of the command tree; which fields count depends on kind. fbo, width, height and the
// clear settings belong to Target, scissor to Scissor, inverted and alphaThreshold to Stencil.
struct Group {
    GroupKind kind = GroupKind::Plain;
    std::vector<Command> commands;
    // Stencil groups: the mask is drawn by `commands`, the clipped content by `content`.
    std::vector<Command> content;
    Rect scissor;
    bool inverted = false;
    float alphaThreshold = 1.f;
    uint32_t fbo = 0;
    int width = 0;
    int height = 0;
    bool clearColor = false;
    Color4F clearColorValue;
    bool clearStencil = false;
};

// Refers to its group by index because the groups vector reallocates as it grows.
struct OpenGroup {
    uint32_t group;
    bool content;
};

/// Everything the GL pipeline state depends on inside one group; saved on entry, restored on exit.
struct PassState {
    GLint fbo = 0;
    int width = 0;
    int height = 0;
    float projWidth = 1.f;  // design units across the target
    float projHeight = 1.f;
    bool scissorOn = false;
    // x, y, width, height in pixels of the current target.
    GLint scissor[4] = {0, 0, 0, 0};
    int stencilLevel = 0;          // stencil levels open on this target
    bool stencilWriting = false;   // drawing a mask (colour writes off)
    bool stencilInverted = false;
    float alphaThreshold = 1.f;    // < 1 while writing a mask with an alpha test
};

// Column-major matrix taking 0..width and 0..height to -1..1 with y up: at width 960, x = 480
// becomes 480 * 2 / 960 - 1 = 0. Both sizes must be non-zero.
void orthoMatrix(float width, float height, float* m)
{
    std::memset(m, 0, sizeof(float) * 16);
    m[0] = 2.f / width;
    m[5] = 2.f / height;
    m[10] = -1.f;
    m[12] = -1.f;
    m[13] = -1.f;
    m[15] = 1.f;
}

bool sortedByZ(const std::vector<Command>& list)
{
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].globalZ < list[i - 1].globalZ) return false;
    return true;
}

} // namespace

// Three sets of state live here: the queue, filled by the add and push functions; a mirror of GL
// bindings, which lets flush() skip redundant calls; and the batch being built, which appendDraw
// fills and flush() empties.
struct Renderer::Impl {
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
    std::vector<DrawCommand> draws;
    std::vector<std::function<void()>> customs;
    std::vector<Group> groups;
    std::vector<OpenGroup> open;
    std::vector<Ref*> retained;
    Texture2D* lastRetainedTexture = nullptr;
    GLProgram* lastRetainedProgram = nullptr;
    uint32_t order = 0;

    int framebufferWidth = 0;
    int framebufferHeight = 0;
    bool frameBegun = false;

    // GL objects and cached bindings; valid once glReady.
    bool glReady = false;
    GLuint vbo = 0;
    GLuint ibo = 0;
    Texture2D* whiteTexture = nullptr;
    GLProgram* texturedProgram = nullptr;
    GLProgram* alphaTestProgram = nullptr;
    GLProgram* a8Program = nullptr;
    GLuint boundProgram = 0;
    GLProgram* boundProgramObject = nullptr;
    uint32_t boundUniformVersion = 0;
    bool projectionDirty = true;
    GLuint boundTexture = 0;
    BlendFunc boundBlend{0, 0};
    bool blendKnown = false;
    bool enabledAttribs[16] = {};

    // Batch being assembled.
    std::vector<Vertex2D> batchVertices;
    std::vector<uint16_t> batchIndices;
    GLuint batchTexture = 0;
    GLProgram* batchProgram = nullptr;
    BlendFunc batchBlend;

    PassState state;
    float projection[16] = {};
    unsigned int drawCalls = 0;
    size_t drawnVertices = 0;

    Impl() { resetQueue(); }

    // Leaves the root group in place and open, so groups and open are never empty and
    // currentList() has a target.
    void resetQueue()
    {
        vertices.clear();
        indices.clear();
        draws.clear();
        customs.clear();
        groups.clear();
        groups.emplace_back();
        open.clear();
        open.push_back({0, false});
        for (Ref* ref : retained) ref->release();
        retained.clear();
        lastRetainedTexture = nullptr;
        lastRetainedProgram = nullptr;
        order = 0;
    }

    std::vector<Command>& currentList()
    {
        const OpenGroup& top = open.back();
        Group& g = groups[top.group];
        return top.content ? g.content : g.commands;
    }

    void addCommand(float globalZ, CommandType type, uint32_t index)
    {
        // A NaN z would break the sort's ordering; such a node draws in tree order instead.
        if (std::isnan(globalZ)) globalZ = 0.f;
        currentList().push_back({globalZ, order++, type, index});
    }

    void retainFor(Texture2D* texture, GLProgram* program)
    {
        // Consecutive commands mostly share both; one reference per run is enough.
        if (texture && texture != lastRetainedTexture) {
            texture->retain();
            retained.push_back(texture);
            lastRetainedTexture = texture;
        }
        if (program && program != lastRetainedProgram) {
            program->retain();
            retained.push_back(program);
            lastRetainedProgram = program;
        }
    }

    // The group's command goes into the parent's list before the new group is opened; addCommand
    // uses the top of open, so the other order would put the group inside itself.
    uint32_t openGroup(float globalZ, GroupKind kind)
    {
        const uint32_t index = static_cast<uint32_t>(groups.size());
        addCommand(globalZ, CommandType::Group, index);
        groups.emplace_back();
        groups.back().kind = kind;
        open.push_back({index, false});
        return index;
    }

    // A pop must match the innermost group's kind; otherwise the stack stays as it was. The root
    // at open[0] can't be popped.
    bool closeGroup(GroupKind kind, const char* what)
    {
        if (open.size() <= 1 || groups[open.back().group].kind != kind) {
            ENGINE_LOGE(TAG, "%s without a matching push; ignored", what);
            return false;
        }
        open.pop_back();
        return true;
    }

    // ---- GL side ------------------------------------------------------------------------------

    void initGL()
    {
        if (glReady) return;
        ENGINE_GL_CHECK(glGenBuffers(1, &vbo));
        ENGINE_GL_CHECK(glGenBuffers(1, &ibo));
        // Untextured draws sample this opaque white texel, so they share the textured program and
        // show the vertex colour unchanged.
        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture = new Texture2D();
        whiteTexture->initWithData(white, Texture2D::PixelFormat::RGBA8888, 1, 1, true);
        glReady = true;
    }

    void releaseGL()
    {
        if (!glReady) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        whiteTexture->release();
        whiteTexture = nullptr;
        glReady = false;
    }

    // Forgets the cached bindings and sets GL's fixed state to match. Needed wherever outside code
    // may have changed GL: at the start of render() and after a custom callback. initGL must have
    // run, as vbo and ibo are bound here.
    void invalidateCache()
    {
        boundProgram = 0;
        boundProgramObject = nullptr;
        projectionDirty = true;
        boundTexture = 0;
        blendKnown = false;
        for (bool& e : enabledAttribs) e = false;
        for (GLuint i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    /// Looked up once a frame: a string-keyed lookup per draw would cost more than the draw.
    void fetchBuiltinPrograms()
    {
        GLProgramCache* cache = GLProgramCache::getInstance();
        texturedProgram = cache->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
        alphaTestProgram = cache->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST);
        a8Program = cache->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_A8_COLOR);
    }

    // A mask with an alpha test overrides even the command's own program, because the stencil
    // shape depends on discarding fragments. Otherwise the explicit program wins, then the A8 one
    // for alpha-only textures, then the textured default.
    GLProgram* resolveProgram(const DrawCommand& cmd) const
    {
        if (state.stencilWriting && state.alphaThreshold < 1.f) return alphaTestProgram;
        if (cmd.program) return cmd.program;
        if (cmd.texture && cmd.texture->getPixelFormat() == Texture2D::PixelFormat::A8) return a8Program;
        return texturedProgram;
    }

    // Draws the batch with the current PassState and empties it. An empty batch returns at once,
    // so callers can flush before any state change; a batch whose program is missing or not linked
    // is dropped without drawing.
    void flush()
    {
        if (batchIndices.empty()) return;
        GLProgram* program = batchProgram;
        if (!program || !program->isLinked()) {
            batchVertices.clear();
            batchIndices.clear();
            return;
        }
        // setUniformFloat raises the uniform version, so the check below calls use() for this
        // batch.
        if (state.stencilWriting && state.alphaThreshold < 1.f &&
            program->getUniformLocation(GLProgram::UNIFORM_NAME_ALPHA_VALUE) >= 0)
            program->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_VALUE, state.alphaThreshold);
        // Same program, same uniforms, same projection: the GL state from the last batch still holds.
        const bool programChanged = program != boundProgramObject || boundProgram != program->getProgram();
        if (programChanged || projectionDirty || boundUniformVersion != program->getUniformVersion()) {
            program->use(projection);
            boundProgram = program->getProgram();
            boundProgramObject = program;
            boundUniformVersion = program->getUniformVersion();
            projectionDirty = false;
        }
        if (boundTexture != batchTexture) {
            ENGINE_GL_CHECK(glBindTexture(GL_TEXTURE_2D, batchTexture));
            boundTexture = batchTexture;
        }
        if (!blendKnown || boundBlend != batchBlend) {
            // For "over" blends the target's alpha is composited as over too (src + dst (1 - src.a)),
            // whatever the colour factors: otherwise straight-alpha drawing leaves a render texture
            // partly transparent where it drew opaque pixels.
            if (batchBlend.dst == BlendFunc::ONE_MINUS_SRC_ALPHA)
                ENGINE_GL_CHECK(glBlendFuncSeparate(batchBlend.src, batchBlend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
            else
                ENGINE_GL_CHECK(glBlendFunc(batchBlend.src, batchBlend.dst));
            boundBlend = batchBlend;
            blendKnown = true;
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        ENGINE_GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices.size() * sizeof(Vertex2D)),
                                     batchVertices.data(), GL_STREAM_DRAW));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        ENGINE_GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                                     static_cast<GLsizeiptr>(batchIndices.size() * sizeof(uint16_t)),
                                     batchIndices.data(), GL_STREAM_DRAW));

        // Attribute pointers capture the buffer bound to GL_ARRAY_BUFFER at the call, so vbo has
        // to be bound by now.
        if (programChanged) bindAttributes(program);
        ENGINE_GL_CHECK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices.size()), GL_UNSIGNED_SHORT,
                                       nullptr));
        ++drawCalls;
        drawnVertices += batchVertices.size();
        batchVertices.clear();
        batchIndices.clear();
    }

    /// Points the program's attributes into the vertex buffer; the pointers survive re-uploads of it.
    void bindAttributes(GLProgram* program)
    {
        bool wanted[16] = {};
        const int pos = program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION);
        const int col = program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR);
        const int tex = program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD);
        const GLsizei stride = sizeof(Vertex2D);
        if (pos >= 0 && pos < 16) {
            wanted[pos] = true;
            // Two floats feed a vec4 attribute; GL fills in z = 0 and w = 1.
            glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
        }
        if (col >= 0 && col < 16) {
            wanted[col] = true;
            glVertexAttribPointer(static_cast<GLuint>(col), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
        }
        if (tex >= 0 && tex < 16) {
            wanted[tex] = true;
            glVertexAttribPointer(static_cast<GLuint>(tex), 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
        }
        for (GLuint i = 0; i < 16; ++i) {
            if (wanted[i] != enabledAttribs[i]) {
                if (wanted[i])
                    glEnableVertexAttribArray(i);
                else
                    glDisableVertexAttribArray(i);
                enabledAttribs[i] = wanted[i];
            }
        }
    }

    // Adds a command to the batch, flushing first if its state differs or its vertices don't fit.
    // A single command fits an empty batch, because addQuads splits at 16384 quads and
    // addTriangles rejects more than 65536 vertices.
    void appendDraw(const DrawCommand& cmd)
    {
        GLProgram* program = resolveProgram(cmd);
        const GLuint texture = cmd.texture ? cmd.texture->getName() : whiteTexture->getName();
        const bool sameState = !batchIndices.empty() && program == batchProgram && texture == batchTexture &&
                               cmd.blend == batchBlend;
        if (!sameState || batchVertices.size() + cmd.vertexCount > MAX_BATCH_VERTICES) {
            flush();
            batchProgram = program;
            batchTexture = texture;
            batchBlend = cmd.blend;
        }
        // Commands index from zero, so their indices are shifted by the vertices already batched:
        // a second quad starts at 4 and yields 4, 5, 6, 6, 5, 7.
        const size_t base = batchVertices.size();
        batchVertices.insert(batchVertices.end(), vertices.begin() + cmd.vertexStart,
                             vertices.begin() + cmd.vertexStart + cmd.vertexCount);
        if (cmd.indexCount == 0) {
            const size_t quads = cmd.vertexCount / 4;
            for (size_t q = 0; q < quads; ++q) {
                const auto v = static_cast<uint16_t>(base + q * 4);
                // Vertex order within a quad: bl, br, tl, tr.
                const uint16_t idx[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                         static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1),
                                         static_cast<uint16_t>(v + 3)};
                batchIndices.insert(batchIndices.end(), idx, idx + 6);
            }
        } else {
            for (uint32_t i = 0; i < cmd.indexCount; ++i)
                batchIndices.push_back(static_cast<uint16_t>(base + indices[cmd.indexStart + i]));
        }
    }

    // Pushes the whole PassState to GL. It doesn't flush, so pending draws must go out before; the
    // projection is marked dirty so the next batch uploads the matrix.
    void applyState()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(state.fbo));
        glViewport(0, 0, state.width, state.height);
        orthoMatrix(state.projWidth, state.projHeight, projection);
        projectionDirty = true;
        if (state.scissorOn) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(state.scissor[0], state.scissor[1], state.scissor[2], state.scissor[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (state.stencilLevel == 0) {
            // With no level open, the write masks are opened as well, since glClear obeys them.
            glDisable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        // Level 3 owns bit value 4 (1 << 2), and its content mask is 4 * 2 - 1 = 7, testing levels
        // 1 to 3 together.
        const GLuint bit = 1u << (state.stencilLevel - 1);
        if (state.stencilWriting) {
            // The test never passes: each drawn fragment only replaces this level's bit.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilMask(bit);
            // A failing test selects the first glStencilOp action, REPLACE, which writes the
            // reference: the bit for a normal mask, 0 for an inverted one. Outer levels aren't
            // tested here; the content test takes them in.
            glStencilFunc(GL_NEVER, state.stencilInverted ? 0 : static_cast<GLint>(bit), bit);
            glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        } else {
            // Content passes where every open level's bit is set.
            const GLuint mask = (bit << 1) - 1;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilMask(0);
            glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    }

    // Sorting stays within this list: a group takes its place by its own z, and its children are
    // ordered among themselves.
    void runList(std::vector<Command>& list)
    {
        // Arrival order breaks ties, so equal z keeps tree order without a stable sort's buffer.
        if (!sortedByZ(list))
            std::sort(list.begin(), list.end(), [](const Command& l, const Command& r) {
                return l.globalZ < r.globalZ || (l.globalZ == r.globalZ && l.order < r.order);
            });
        for (const Command& cmd : list) {
            switch (cmd.type) {
            case CommandType::Draw:
                appendDraw(draws[cmd.index]);
                break;
            case CommandType::Custom:
                // Earlier draws have to reach GL before the callback, or they would land on top of
                // it.
                flush();
                if (customs[cmd.index]) customs[cmd.index]();
                // The callback may leave GL in a different state, so the mirror and the pass state
                // are set again, even if the function was empty.
                invalidateCache();
                applyState();
                break;
            case CommandType::Group:
                flush();
                runGroup(groups[cmd.index]);
                break;
            }
        }
    }

    // Changes state for the group and restores the saved copy at the end. The closing flush must
    // come before the restore, or the group's last batch would be drawn with the parent's clip or
    // target.
    void runGroup(Group& g)
    {
        const PassState saved = state;
        switch (g.kind) {
        case GroupKind::Plain:
            runList(g.commands);
            break;
        case GroupKind::Scissor: {
            // Design units become pixels: 1920 pixels over 960 units gives 2, so an edge at 10
            // lands on pixel 20. Edges are rounded rather than sizes, so rectangles sharing an
            // edge meet without gap or overlap.
            const float sx = static_cast<float>(state.width) / state.projWidth;
            const float sy = static_cast<float>(state.height) / state.projHeight;
            GLint x0 = static_cast<GLint>(g.scissor.getMinX() * sx + 0.5f);
            GLint y0 = static_cast<GLint>(g.scissor.getMinY() * sy + 0.5f);
            GLint x1 = static_cast<GLint>(g.scissor.getMaxX() * sx + 0.5f);
            GLint y1 = static_cast<GLint>(g.scissor.getMaxY() * sy + 0.5f);
            // A nested scissor can shrink the outer one but not reach beyond it.
            if (state.scissorOn) {
                x0 = std::max(x0, state.scissor[0]);
                y0 = std::max(y0, state.scissor[1]);
                x1 = std::min(x1, state.scissor[0] + state.scissor[2]);
                y1 = std::min(y1, state.scissor[1] + state.scissor[3]);
            }
            state.scissorOn = true;
            state.scissor[0] = x0;
            state.scissor[1] = y0;
            // Disjoint rectangles give a negative size, which glScissor rejects; zero clips
            // everything.
            state.scissor[2] = std::max(0, x1 - x0);
            state.scissor[3] = std::max(0, y1 - y0);
            applyState();
            runList(g.commands);
            break;
        }
        case GroupKind::Stencil: {
            // Past 8 levels the mask is skipped and the content keeps the clips already open.
            if (state.stencilLevel >= MAX_STENCIL_LEVELS) {
                ENGINE_LOGW(TAG, "more than %d nested stencil clips; content drawn unclipped", MAX_STENCIL_LEVELS);
                runList(g.content);
                break;
            }
            state.stencilLevel += 1;
            const GLuint bit = 1u << (state.stencilLevel - 1);
            // Start the level fully closed (or fully open when inverted); the mask then flips its pixels.
            glStencilMask(bit);
            // The write mask limits the clear to this level's bit, so 0xFF sets just that bit and
            // outer levels survive. When inverted, the mask writes 0 and content shows outside its
            // shape.
            glClearStencil(g.inverted ? 0xFF : 0);
            glClear(GL_STENCIL_BUFFER_BIT);
            state.stencilWriting = true;
            state.stencilInverted = g.inverted;
            state.alphaThreshold = g.alphaThreshold;
            applyState();
            runList(g.commands);
            // The mask's last batch has to be drawn while mask writing is still on.
            flush();
            state.stencilWriting = false;
            state.alphaThreshold = 1.f;
            applyState();
            runList(g.content);
            break;
        }
        case GroupKind::Target: {
            // A target starts fresh: one unit is one pixel, and the outer scissor and stencil
            // don't carry over.
            state.fbo = static_cast<GLint>(g.fbo);
            state.width = g.width;
            state.height = g.height;
            state.projWidth = static_cast<float>(g.width);
            state.projHeight = static_cast<float>(g.height);
            state.scissorOn = false;
            state.stencilLevel = 0;
            state.stencilWriting = false;
            state.alphaThreshold = 1.f;
            // Applied before the clear, as glClear obeys the framebuffer binding, scissor and
            // write masks.
            applyState();
            GLbitfield bits = 0;
            if (g.clearColor) {
                glClearColor(g.clearColorValue.r, g.clearColorValue.g, g.clearColorValue.b, g.clearColorValue.a);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            if (g.clearStencil) {
                glClearStencil(0);
                bits |= GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            }
            if (bits) ENGINE_GL_CHECK(glClear(bits));
            runList(g.commands);
            break;
        }
        }
        flush();
        state = saved;
        applyState();
    }
};

Renderer::Renderer() : _impl(new Impl()) {}

Renderer::~Renderer()
{
    _impl->resetQueue();
    // Without a current context these calls do nothing; the GL objects die with the context then.
    _impl->releaseGL();
    delete _impl;
}

// Starts a frame that render() will clear. Commands queued earlier stay queued, and a design size
// that isn't positive keeps the previous one. Framebuffer sizes are raised to at least 1.
void Renderer::beginFrame(const Size& designSize, int framebufferWidth, int framebufferHeight)
{
    if (_impl->open.size() > 1) {
        // A push without its pop must not swallow the whole next frame.
        ENGINE_LOGE(TAG, "beginFrame with %zu group(s) still open; closing them", _impl->open.size() - 1);
        _impl->open.resize(1);
    }
    if (designSize.width > 0.f && designSize.height > 0.f) _designSize = designSize;
    _impl->framebufferWidth = std::max(1, framebufferWidth);
    _impl->framebufferHeight = std::max(1, framebufferHeight);
    _impl->frameBegun = true;
}

void Renderer::discardCommands()
{
    _impl->resetQueue();
    _impl->frameBegun = false;
}

bool Renderer::isInFrame() const
{
    return _impl->frameBegun;
}

size_t Renderer::getQueuedCommandCount() const
{
    // The root group exists without being queued, hence the minus 1. Large addQuads calls count
    // once per chunk.
    return _impl->draws.size() + _impl->customs.size() + (_impl->groups.size() - 1);
}

// Needs a current GL context. Without a beginFrame it takes the size from the current viewport and
// doesn't clear, drawing over what the bound framebuffer holds.
void Renderer::render()
{
    Impl& d = *_impl;
    if (d.open.size() > 1) {
        ENGINE_LOGE(TAG, "render() with %zu group(s) still open; closing them", d.open.size() - 1);
        d.open.resize(1);
    }
    // Order matters: invalidateCache binds the buffers that initGL creates.
    d.initGL();
    d.fetchBuiltinPrograms();
    d.invalidateCache();
    d.drawCalls = 0;
    d.drawnVertices = 0;

    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    if (!d.frameBegun) {
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        d.framebufferWidth = std::max(1, viewport[2]);
        d.framebufferHeight = std::max(1, viewport[3]);
    }
    d.state = PassState();
    d.state.fbo = fbo;
    d.state.width = d.framebufferWidth;
    d.state.height = d.framebufferHeight;
    d.state.projWidth = _designSize.width;
    d.state.projHeight = _designSize.height;
    d.applyState();
    if (d.frameBegun) {
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClearStencil(0);
        ENGINE_GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    }

    d.runList(d.groups[0].commands);
    d.flush();

    // Leave the caller's framebuffer bound with plain state.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    ENGINE_GL_CHECK(glUseProgram(0));

    _lastDrawCalls = d.drawCalls;
    _lastVertices = d.drawnVertices;
    d.frameBegun = false;
    // Last, because the draws used the queued textures and programs up to here.
    d.resetQueue();
}

// Null or zero quads are ignored. Larger calls are split into commands of at most 16384 quads:
// 40000 become 16384, 16384 and 7232. Vertices are transformed here, so quads with different
// transforms can share a batch.
void Renderer::addQuads(float globalZ, Texture2D* texture, GLProgram* program, BlendFunc blend,
                        const AffineTransform& world, const Quad* quads, size_t count)
{
    if (!quads || count == 0) return;
    Impl& d = *_impl;
    d.retainFor(texture, program);
    for (size_t first = 0; first < count; first += MAX_QUADS_PER_COMMAND) {
        const size_t n = std::min(MAX_QUADS_PER_COMMAND, count - first);
        DrawCommand cmd{texture, program, blend, static_cast<uint32_t>(d.vertices.size()),
                        static_cast<uint32_t>(n * 4), 0, 0};
        d.vertices.resize(d.vertices.size() + n * 4);
        Vertex2D* out = d.vertices.data() + cmd.vertexStart;
        // Walks the quads as one vertex array, which needs Quad to be four packed vertices in the
        // order bl, br, tl, tr.
        const Vertex2D* in = &quads[first].bl;
        for (size_t i = 0; i < n * 4; ++i) {
            out[i] = in[i];
            // With a = 2, c = 0 and tx = 10, x = 5 becomes 20.
            out[i].x = world.a * in[i].x + world.c * in[i].y + world.tx;
            out[i].y = world.b * in[i].x + world.d * in[i].y + world.ty;
        }
        d.addCommand(globalZ, CommandType::Draw, static_cast<uint32_t>(d.draws.size()));
        d.draws.push_back(cmd);
    }
}

// Queues an indexed triangle list, or nothing at all: the checks run before the queue is touched.
// Indices count from the start of the given vertices and stay that way until appendDraw shifts
// them.
void Renderer::addTriangles(float globalZ, Texture2D* texture, GLProgram* program, BlendFunc blend,
                            const AffineTransform& world, const Vertex2D* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount)
{
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    if (vertexCount > MAX_BATCH_VERTICES || indexCount % 3 != 0) {
        ENGINE_LOGE(TAG, "addTriangles: %zu vertices / %zu indices is not a valid triangle list; dropped",
                    vertexCount, indexCount);
        return;
    }
    // An index past the given vertices would reach into another command's vertices once batched.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            ENGINE_LOGE(TAG, "addTriangles: index %u at %zu out of %zu vertices; dropped",
                        static_cast<unsigned>(indices[i]), i, vertexCount);
            return;
        }
    }
    Impl& d = *_impl;
    d.retainFor(texture, program);
    DrawCommand cmd{texture,
                    program,
                    blend,
                    static_cast<uint32_t>(d.vertices.size()),
                    static_cast<uint32_t>(vertexCount),
                    static_cast<uint32_t>(d.indices.size()),
                    static_cast<uint32_t>(indexCount)};
    d.vertices.resize(d.vertices.size() + vertexCount);
    Vertex2D* out = d.vertices.data() + cmd.vertexStart;
    for (size_t i = 0; i < vertexCount; ++i) {
        out[i] = vertices[i];
        out[i].x = world.a * vertices[i].x + world.c * vertices[i].y + world.tx;
        out[i].y = world.b * vertices[i].x + world.d * vertices[i].y + world.ty;
    }
    d.indices.insert(d.indices.end(), indices, indices + indexCount);
    d.addCommand(globalZ, CommandType::Draw, static_cast<uint32_t>(d.draws.size()));
    d.draws.push_back(cmd);
}

// fn is kept until the queue is reset, so whatever it refers to must live until then. It runs
// while the lists are being walked, so it must not queue commands itself.
void Renderer::addCustom(float globalZ, std::function<void()> fn)
{
    Impl& d = *_impl;
    d.addCommand(globalZ, CommandType::Custom, static_cast<uint32_t>(d.customs.size()));
    d.customs.push_back(std::move(fn));
}

void Renderer::pushGroup(float globalZ)
{
    _impl->openGroup(globalZ, GroupKind::Plain);
}

void Renderer::popGroup()
{
    _impl->closeGroup(GroupKind::Plain, "popGroup");
}

// The rectangle is converted to pixels at render time, with the scale of the target then in use.
void Renderer::pushScissor(const Rect& designRect, float globalZ)
{
    const uint32_t g = _impl->openGroup(globalZ, GroupKind::Scissor);
    _impl->groups[g].scissor = designRect;
}

void Renderer::popScissor()
{
    _impl->closeGroup(GroupKind::Scissor, "popScissor");
}

// Commands from here to beginStencilContent form the mask, and those after it the clipped content.
// A threshold below 1 turns on the alpha test for the mask.
void Renderer::pushStencil(float globalZ, bool inverted, float alphaThreshold)
{
    const uint32_t g = _impl->openGroup(globalZ, GroupKind::Stencil);
    _impl->groups[g].inverted = inverted;
    _impl->groups[g].alphaThreshold = alphaThreshold;
}

void Renderer::beginStencilContent()
{
    OpenGroup& top = _impl->open.back();
    if (_impl->open.size() <= 1 || _impl->groups[top.group].kind != GroupKind::Stencil || top.content) {
        ENGINE_LOGE(TAG, "beginStencilContent outside a stencil mask; ignored");
        return;
    }
    top.content = true;
}

void Renderer::popStencil()
{
    _impl->closeGroup(GroupKind::Stencil, "popStencil");
}

// Stores the framebuffer's number without owning it, so the object has to exist until render().
// Commands inside use the target's pixels as units.
void Renderer::pushRenderTarget(float globalZ, uint32_t fbo, int width, int height, bool clearColor,
                                const Color4F& clearColorValue, bool clearStencil)
{
    const uint32_t index = _impl->openGroup(globalZ, GroupKind::Target);
    // Taken after openGroup, which can reallocate groups.
    Group& g = _impl->groups[index];
    g.fbo = fbo;
    g.width = std::max(1, width);
    g.height = std::max(1, height);
    g.clearColor = clearColor;
    g.clearColorValue = clearColorValue;
    g.clearStencil = clearStencil;
}

void Renderer::popRenderTarget()
{
    _impl->closeGroup(GroupKind::Target, "popRenderTarget");
}

} // namespace engine
