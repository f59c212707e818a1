/*
 * Builds and drives the game scene that each soldier test runs in. SetUp first drops the director
 * and AppManager state an earlier test may have left, then enters the file sandbox, seeds the
 * random source and creates a fresh AppManager as the running scene. Blocks, contact listeners and
 * the bullets searched for all hang on layer_, and time passes only when step() runs the director.
 * TearDown takes the scene down before it leaves the sandbox, so the game goes while its files are
 * still the test's own.
 */
#include "SoldierTestEnv.h"

#include "FileSandbox.h"
#include "SharedGLView.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Scene.h"
#include "frame/AppManager.h"
#include "gameplay/BulletModel.h"
#include "res/Res.h"

using namespace engine;

GLViewEGL* SoldierTest::view_ = nullptr;

void SoldierTest::SetUpTestSuite() { view_ = testenv::sharedGLView("soldier"); }

void SoldierTest::SetUp()
{
    // A failed assertion leaves SetUp at once, and gtest then skips the test body.
    ASSERT_NE(view_, nullptr) << "no headless GL context";
    Director* director = Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    files_.enter();
    AudioRecorder::clear();
    AudioRecorder::setEnabled(true);
    Random::seed(1);

    // The EGL view only holds the GL context that textures need; the director gets an input-only view, so
    // frames run without drawing (nothing here looks at pixels) and the frame size can change the aspect.
    input_ = GLView::create("soldier");
    input_->setFrameSize(1200.f, 720.f);
    input_->setDesignResolutionSize(1200.f, 720.f, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(input_);
    Res::initRes(0);
    app_ = AppManager::getInstance();
    director->runWithScene(app_);
    world_ = app_->getPhysicsWorld();
    layer_ = Node::create();
    app_->addChild(layer_);
    step(1);
}

void SoldierTest::setFrameSize(float width, float height)
{
    input_->setFrameSize(width, height);
    // The scale depends on frame and design size together, so this follows every frame change: a
    // 1800 x 720 frame stretches x by 1.5 and y by 1.
    input_->setDesignResolutionSize(1200.f, 720.f, ResolutionPolicy::EXACT_FIT);
}

void SoldierTest::TearDown()
{
    Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    app_ = nullptr;
    AudioRecorder::setEnabled(false);
    AudioRecorder::clear();
    files_.leave();
}

void SoldierTest::step(int frames)
{
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
}

Node* SoldierTest::addBlock(const Vec2& centre, const Size& size, int category)
{
    Node* node = Node::create();
    node->setContentSize(size);
    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
    body->getFirstShape()->setDensity(100.f);
    body->setDynamic(false);
    body->setCategoryBitmask(category);
    // -1 has all bits set, so no category is masked out on the block's side.
    body->setContactTestBitmask(-1);
    body->setCollisionBitmask(-1);
    node->setPhysicsBody(body);
    node->setPosition(centre);
    layer_->addChild(node);
    return node;
}

std::vector<BulletModel*> SoldierTest::bullets() const
{
    std::vector<BulletModel*> out;
    for (Node* child : layer_->getChildren()) {
        // The cast yields null for blocks and other nodes; only direct children of the layer are
        // looked at.
        if (auto* bullet = dynamic_cast<BulletModel*>(child)) out.push_back(bullet);
    }
    return out;
}

void SoldierTest::onContactBegin(std::function<bool(PhysicsContact&)> callback)
{
    EventListenerPhysicsContact* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = std::move(callback);
    // The listener is bound to layer_, and a further call adds another listener beside it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer_);
}
