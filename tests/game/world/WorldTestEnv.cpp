/*
 * Builds a fresh game scene around each test. SetUp resets the director and the AppManager, enters
 * the file sandbox, then makes the scene, a layer and a contact listener and runs one frame. Tests
 * advance time with frames(), add boxes with addBody(), and read the results from the contact log
 * in seen, the recorded sounds and worldBounds(). The GL view is shared between tests, so TearDown
 * has to put its design size back.
 */
#include "WorldTestEnv.h"

#include <algorithm>

#include "FileSandbox.h"
#include "SharedGLView.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Node.h"
#include "frame/AppManager.h"
#include "res/Res.h"

using namespace engine;

namespace world_test {

GLViewEGL* WorldTest::view_ = nullptr;

void WorldTest::SetUpTestSuite() { view_ = testenv::sharedGLView("world"); }

void WorldTest::SetUp()
{
    // A fatal assertion leaves SetUp at once and gtest skips the test body, but TearDown still
    // runs, which is why it checks view_ for null.
    ASSERT_NE(view_, nullptr) << "no headless GL context";
    Director* director = Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    // Entered before Res and the AppManager are set up, so that file lookups from here on use the
    // sandbox's search path and writable folder.
    files_.enter();
    Device::setLanguageCodeOverride("en");
    view_->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view_);
    Res::initRes(0);
    Random::seed(20261230);
    // Old calls are dropped before recording starts, and recording starts before the scene is run,
    // so sounds() covers the scene's start too.
    AudioRecorder::clear();
    AudioRecorder::setEnabled(true);

    app = AppManager::getInstance();
    director->runWithScene(app);
    world = app->getPhysicsWorld();
    layer = Node::create();
    app->addChild(layer);
    listener = EventListenerPhysicsContact::create();
    // The event is logged before the test's callback runs, so a callback already finds its own
    // contact in seen; without a callback the answer is true.
    listener->onContactBegin = [this](PhysicsContact& c) {
        seen.push_back({c.getEventCode(), c.getNodeA(), c.getNodeB()});
        return onBegin ? onBegin(c) : true;
    };
    listener->onContactPreSolve = [this](PhysicsContact& c, PhysicsContactPreSolve& s) {
        return onPreSolve ? onPreSolve(c, s) : true;
    };
    listener->onContactSeparate = [this](PhysicsContact& c) {
        seen.push_back({c.getEventCode(), c.getNodeA(), c.getNodeB()});
        if (onSeparate) onSeparate(c);
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // The scene starts running at the first frame.
    frames(1);
}

void WorldTest::TearDown()
{
    Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    AudioRecorder::setEnabled(false);
    AudioRecorder::clear();
    Device::setLanguageCodeOverride("");
    files_.leave();
    // The view lives on into later tests, so a width set by setDesignWidth() must not stay behind.
    if (view_) view_->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
}

void WorldTest::attachView()
{
    view_->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(view_);
}

void WorldTest::frames(int n)
{
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kDt);
}

Node* WorldTest::addBody(const Masks& masks, const Vec2& position, const Size& size, bool gravity)
{
    Node* node = Node::create();
    node->setContentSize(size);
    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
    body->getFirstShape()->setDensity(100.f);
    body->setMass(1.f);
    body->setRotationEnable(false);
    body->setGravityEnable(gravity);
    body->setCategoryBitmask(masks.category);
    body->setContactTestBitmask(masks.contactTest);
    body->setCollisionBitmask(masks.collision);
    node->setPhysicsBody(body);
    node->setPosition(position);
    layer->addChild(node);
    return node;
}

std::vector<std::string> WorldTest::sounds() const
{
    std::vector<std::string> out;
    for (const AudioRecorder::Call& call : AudioRecorder::calls()) {
        if (call.name == "playEffect" && !call.args.empty()) out.push_back(call.args[0]);
    }
    return out;
}

int WorldTest::soundCount(const std::string& sound) const
{
    int n = 0;
    // Matches by substring, so "eatItem" also counts "sound/eatItem.mp3".
    for (const std::string& s : sounds()) n += s.find(sound) != std::string::npos ? 1 : 0;
    return n;
}

int WorldTest::begins(const Node* a, const Node* b) const
{
    int n = 0;
    for (const Seen& s : seen) {
        // seen holds separate events as well, hence the check of the code; a pair that touches,
        // parts and touches again counts 2.
        if (s.code == PhysicsContact::EventCode::Begin && ((s.a == a && s.b == b) || (s.a == b && s.b == a))) ++n;
    }
    return n;
}

Rect WorldTest::worldBounds(const PhysicsBody* body)
{
    if (!body || !body->getFirstShape()) return Rect();
    const std::vector<Vec2> points = body->getFirstShape()->getWorldPoints();
    if (points.empty()) return Rect();
    // Corners (10,20), (40,20), (40,60) and (10,60) give Rect(10, 20, 30, 40); a turned box gives
    // the upright rectangle around it.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void WorldTest::setDesignWidth(float width)
{
    view_->setDesignResolutionSize(width, 720, ResolutionPolicy::EXACT_FIT);
}

} // namespace world_test
