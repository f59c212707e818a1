/*
 * Draws a node tree off-screen and shows the result through a custom shader. Setup builds the
 * shader program, an off-screen texture of the visible size and a child sprite that samples this
 * texture with the program. Each draw(target) call refills the texture, so a change in the target
 * shows up only after another call. Drawing and reading the texture both need an init that
 * succeeded.
 */
#include "widgets/PostProcess.h"

#include "engine/director/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"

using engine::AffineTransform;
using engine::Director;
using engine::GLProgram;
using engine::Node;
using engine::Rect;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

struct PostProcess::Impl {
    explicit Impl(PostProcess* owner) : mOwner(owner) {}
    // Either pointer is still null when init stopped early, so both are tested. The sprite is left
    // to the node tree.
    ~Impl()
    {
        if (mRenderTexture) mRenderTexture->release();
        if (mProgram) mProgram->release();
    }

    GLProgram* mProgram = nullptr;          // retained
    RenderTexture* mRenderTexture = nullptr; // retained
    Sprite* mSprite = nullptr;               // a child of mOwner
    PostProcess* mOwner;
};

PostProcess::PostProcess() : mImpl(new Impl(this)) {}

PostProcess::~PostProcess() { delete mImpl; }

PostProcess* PostProcess::create(const std::string& vertexShaderFile, const std::string& fragmentShaderFile)
{
    auto* post = new PostProcess();
    if (!post->init(vertexShaderFile, fragmentShaderFile)) {
        delete post;
        return nullptr;
    }
    post->autorelease();
    return post;
}

bool PostProcess::init(const std::string& vertexShaderFile, const std::string& fragmentShaderFile)
{
    if (!Sprite::init()) return false;

    auto* program = new GLProgram();
    if (!program->initWithFilenames(vertexShaderFile, fragmentShaderFile)) {
        program->release();
        return false;
    }
    // Attribute locations take effect when the program is linked, so they are all bound before
    // link().
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD1, GLProgram::VERTEX_ATTRIB_TEX_COORD1);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD2, GLProgram::VERTEX_ATTRIB_TEX_COORD2);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD3, GLProgram::VERTEX_ATTRIB_TEX_COORD3);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_NORMAL, GLProgram::VERTEX_ATTRIB_NORMAL);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT, GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_BLEND_INDEX, GLProgram::VERTEX_ATTRIB_BLEND_INDEX);
    if (!program->link()) {
        program->release();
        return false;
    }
    program->updateUniforms();
    // From here the Impl owns the creation reference: a later failure return must not release the
    // program, because the destructor does.
    mImpl->mProgram = program;

    const engine::Size visible = Director::getInstance()->getVisibleSize();
    RenderTexture* rt = RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!rt) return false;
    // The render texture is never added as a child, so this reference is what keeps it alive
    // between draws.
    rt->retain();
    mImpl->mRenderTexture = rt;

    Texture2D* texture = rt->getTexture();
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
    if (!sprite) return false;
    sprite->setAnchorPoint(Vec2(0.f, 0.f));
    sprite->setPosition(Vec2(0.f, 0.f));
    // An OpenGL render target has its origin at the bottom, so the picture would stand upside down
    // without the flip.
    sprite->setFlippedY(true);
    sprite->setGLProgram(program);
    addChild(sprite);
    mImpl->mSprite = sprite;
    return true;
}

void PostProcess::draw(Node* target)
{
    RenderTexture* rt = mImpl->mRenderTexture;
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The identity transform leaves out the transforms of the target's ancestors. A null target
    // leaves the texture cleared.
    if (target) target->visit(Director::getInstance()->getRenderer(), AffineTransform::identity(), 0);
    rt->end();
    mImpl->mSprite->setTexture(rt->getTexture());
}

Texture2D* PostProcess::getTextture(Sprite* /*sprite*/) const { return mImpl->mRenderTexture->getTexture(); }

GLProgram* PostProcess::getGLp() const { return mImpl->mProgram; }
