/*
 * Runs the frame loop and holds the running scene. Scene changes and shutdown asked for during a
 * frame are put off: replaceScene parks the scene in _nextScene and end sets _endRequested, and
 * mainLoop acts on both at fixed points. Both scene pointers hold a reference, which passes from
 * _nextScene to _runningScene at the switch.
 */
#include "engine/director/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr const char* kTag = "Director";
constexpr float kDesignWidth = 1200.f;
constexpr float kDesignHeight = 720.f;
} // namespace

Director* Director::getInstance()
{
    // Never destroyed: nodes released by static destructors at exit still reach the scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _renderer(new Renderer())
{
    scheduleSystemUpdates();
}

// Registers the action manager's update with the scheduler; called at construction and again after
// resetForTests has emptied the scheduler.
void Director::scheduleSystemUpdates()
{
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::PRIORITY_SYSTEM,
                               false);
}

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        ENGINE_LOGE(kTag, "runWithScene: null scene");
        return;
    }
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so that enter code asking the director finds this scene.
    _runningScene = scene;
    scene->onEnter();
    if (scene->isRunning()) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        ENGINE_LOGE(kTag, "replaceScene: null scene");
        return;
    }
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // Nothing is entered yet. A second call before the switch takes the place of the first, whose
    // scene is then never entered.
    assignRetained(_nextScene, scene);
}

void Director::endRunningScene()
{
    Scene* scene = _runningScene;
    if (!scene) return;
    // Still the running scene while it exits, as on a replacement.
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    // Cleared before the release, so code run by the scene's destructor does not find a dying
    // scene here.
    _runningScene = nullptr;
    scene->release();
}

void Director::setNextScene()
{
    Scene* next = _nextScene;
    // Emptied before any scene callback runs: a replaceScene made from onExit or onEnter then
    // stays pending for the next frame instead of being lost.
    _nextScene = nullptr;
    Scene* old = _runningScene;
    if (next == old) {
        // Replacing a scene with itself changes nothing; drop the reference replaceScene took.
        next->release();
        return;
    }
    // The old scene is still the running one while it exits, so exit code that asks the director finds it.
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    _runningScene = next;
    if (old) old->release();
    next->onEnter();
    if (next->isRunning()) next->onEnterTransitionDidFinish();
}

// When stopped or ended, not even the main-thread queue is drained. When paused, only the
// scheduler and physics stand still; queued calls, scene changes and drawing go on.
void Director::mainLoop(float dt)
{
    if (_ended || !_animating) return;
    _inFrame = true;
    _deltaTime = dt;

    _scheduler->drainMainThreadQueue();
    if (!_paused) {
        _scheduler->update(dt);
        if (_runningScene) {
            // Held: a contact callback may replace the scene during the step.
            Scene* scene = _runningScene;
            scene->retain();
            if (PhysicsWorld* world = scene->getPhysicsWorld()) world->update(dt);
            scene->release();
        }
    }
    // Switched after the updates, so a scene is not torn down inside its own update callbacks. The
    // new scene is drawn in this same frame, before its first update.
    if (_nextScene) setNextScene();
    drawScene();
    ++_totalFrames;
    // Cleared after drawing, so objects autoreleased during the frame last until it has been
    // rendered.
    AutoreleasePool::current()->clear();

    _inFrame = false;
    if (_endRequested) purge();
}

void Director::drawScene()
{
    if (!_view || !_view->isOpenGLReady()) return;
    _view->makeCurrent();
    int width = 0;
    int height = 0;
    _view->getFramebufferSize(&width, &height);
    _renderer->beginFrame(getWinSize(), width, height);
    if (_runningScene) _runningScene->visit(_renderer, AffineTransform::identity(), 0);
    _renderer->render();
    _view->swapBuffers();
}

void Director::pause() { _paused = true; }

void Director::resume() { _paused = false; }

void Director::stopAnimation() { _animating = false; }

void Director::startAnimation() { _animating = true; }

void Director::end()
{
    if (_ended) return;
    _endRequested = true;
    // Inside a frame the purge waits for the end of mainLoop, because the scene may still be on
    // the call stack.
    if (!_inFrame) purge();
}

void Director::purge()
{
    _endRequested = false;
    // Set before the scene exits, so an end() called from its exit code returns at once instead of
    // purging again.
    _ended = true;
    // The pending scene was never entered, so it is released without onExit or cleanup.
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    endRunningScene();
    if (_view) _view->end();
    AutoreleasePool::current()->clear();
    ENGINE_LOGI(kTag, "ended after %u frames", _totalFrames);
}

void Director::setAnimationInterval(double seconds)
{
    if (seconds <= 0.0) {
        ENGINE_LOGW(kTag, "animation interval %f ignored", seconds);
        return;
    }
    _animationInterval = seconds;
}

void Director::setOpenGLView(GLView* view)
{
    // Retained: the game hands over an autoreleased view and keeps no reference of its own.
    assignRetained(_view, view);
}

// The view's design size counts only when both sides are positive; 800 by 0 falls back to 1200 by
// 720. getVisibleSize applies the same test and then falls back to this method.
Size Director::getWinSize() const
{
    if (_view) {
        const Size& design = _view->getDesignResolutionSize();
        if (design.width > 0.f && design.height > 0.f) return design;
    }
    return Size(kDesignWidth, kDesignHeight);
}

Size Director::getVisibleSize() const
{
    if (_view) {
        const Size visible = _view->getVisibleSize();
        if (visible.width > 0.f && visible.height > 0.f) return visible;
    }
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2(); }

void Director::resetForTests()
{
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    // The scene ends first, so its exit code runs before the scheduler, actions and listeners are
    // emptied.
    endRunningScene();
    _scheduler->unscheduleAll();
    _scheduler->clearMainThreadQueue();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    scheduleSystemUpdates();
    // Only the director's reference goes; a test that holds its own keeps the view.
    assignRetained(_view, static_cast<GLView*>(nullptr));
    AutoreleasePool::current()->clear();
    _animationInterval = 1.0 / 60.0;
    _deltaTime = 0.f;
    _totalFrames = 0;
    _paused = false;
    _animating = true;
    _displayStats = false;
    _endRequested = false;
    _ended = false;
    _inFrame = false;
}

} // namespace engine
