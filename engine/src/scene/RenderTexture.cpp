/*
 * Lets scene drawing go into a texture and shows that texture through a sprite. Init builds the
 * framebuffer with immediate GL calls, while begin, end and clear go through the renderer's queue,
 * so their effect appears when the queue is rendered. The sprite is not a child node: this class
 * retains it, visits it by hand and releases it. Calls to begin and end must be paired.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "render/GLCommon.h"

namespace engine {

namespace {
constexpr const char* TAG = "RenderTexture";
}

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

// Also cleans up after a failed init, so each handle is tested first. GL calls here need the
// context that created the objects to be current.
RenderTexture::~RenderTexture()
{
    if (_sprite) _sprite->release();
    if (_fbo) {
        // Deleted before its attachments, so that it no longer refers to them when they go.
        const GLuint fbo = _fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (_depthStencil) {
        const GLuint rb = _depthStencil;
        glDeleteRenderbuffers(1, &rb);
    }
    if (_texture) _texture->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height)
{
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0 || width > Image::MAX_DIMENSION || height > Image::MAX_DIMENSION) {
        ENGINE_LOGE(TAG, "bad size %d x %d", width, height);
        return false;
    }
    // The reference from new belongs to this object until the destructor; on failure below,
    // create's release leads there too.
    _texture = new Texture2D();
    if (!_texture->initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, width, height, true)) {
        ENGINE_LOGE(TAG, "cannot create a %d x %d texture", width, height);
        return false;
    }
    GLint previousFbo = 0, previousRb = 0;
    // Saved and restored because the screen's framebuffer is not number 0 on every platform, and
    // init may run while another target is bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRb);
    GLuint rb = 0, fbo = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    // One packed buffer serves both depth and stencil, hence the same name attached at two points.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A fresh texture holds undefined pixels; start transparent.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRb));
    // Stored before the status check so that the destructor frees both objects when the
    // framebuffer is incomplete.
    _fbo = fbo;
    _depthStencil = rb;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOGE(TAG, "framebuffer %d x %d incomplete (0x%x)", width, height, status);
        return false;
    }
    _width = width;
    _height = height;
    _sprite = Sprite::createWithTexture(_texture);
    if (!_sprite) return false;
    _sprite->retain();
    // The framebuffer's row 0 is the bottom of the picture; textures count rows from the top.
    _sprite->setFlippedY(true);
    return true;
}

void RenderTexture::beginPass(bool clear, const Color4F& color)
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !_fbo) return;
    renderer->pushRenderTarget(_globalZOrder, _fbo, _width, _height, clear, color, clear);
    // Counts only targets that were really pushed, so end cannot pop a target belonging to someone
    // else.
    ++_openPasses;
}

void RenderTexture::begin()
{
    beginPass(false, Color4F());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    beginPass(true, Color4F(r, g, b, a));
}

void RenderTexture::end()
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || _openPasses == 0) {
        ENGINE_LOGE(TAG, "end() without begin()");
        return;
    }
    --_openPasses;
    renderer->popRenderTarget();
}

// Queues a pass with nothing in it: the clear done when the target is pushed is the whole effect.
void RenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

// Rows come out top first. Outside a frame and with no open pass, the queue is rendered first so
// that finished passes reach the framebuffer. Otherwise the read still goes ahead, with the pixels
// drawn so far.
bool RenderTexture::readPixels(std::vector<uint8_t>* rgbaTopDown)
{
    if (!_fbo || !rgbaTopDown) return false;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer && renderer->getQueuedCommandCount() > 0) {
        // Inside a frame the queue also holds the scene's drawing: rendering it now would lose it.
        if (renderer->isInFrame() || _openPasses > 0)
            ENGINE_LOGW(TAG, "readPixels during a frame or an open pass: queued drawing not included yet");
        else
            renderer->render();
    }
    // readFramebuffer flips to top-down GL rows, which for a framebuffer texture is the picture's
    // top row first: exactly what the flipped sprite shows.
    return gl::readFramebuffer(_fbo, _width, _height, rgbaTopDown);
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_visible || !renderer) return;
    Node::visit(renderer, parentTransform, parentFlags);
    // Supplies the transform a real child would inherit, so the picture follows this node's
    // position, scale and rotation.
    if (_sprite) _sprite->visit(renderer, parentTransform.concat(getNodeToParentTransform()), parentFlags);
}

} // namespace engine
