#pragma once

#include <cstdint>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

/// The process-wide frame loop: the running scene, the scheduler, the action manager, the event
/// dispatcher and the renderer.
///
/// One frame (`mainLoop(dt)`): input has already been delivered by the view; then the run-on-main-thread
/// queue (also while paused), the schedules and actions (not while paused), the physics step of the
/// running scene (not while paused), a pending scene change, drawing (only with a view that is
/// GL-ready), and the drain of the autorelease pool. While the frame loop is stopped (application in the
/// background) mainLoop does nothing at all. The director retains the view it is given and the scenes it
/// runs. The singleton lives for the whole process; tests call `resetForTests()` between cases.
class Director {
public:
    static Director* getInstance();

    /// Runs the first scene; it enters at once. With a scene already running it replaces it.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the end of the current frame's updates (before drawing): the old
    /// scene exits (still reported as the running scene while it does) and is cleaned up, the new one
    /// enters. Replacing a scene with itself does nothing.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    /// One frame of `dt` seconds (see the class comment).
    void mainLoop(float dt);

    /// Stops schedules, actions and physics; input, the main-thread queue and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    /// Stops the frame loop itself (background); not the same as pause().
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }

    /// Ends the director: at the end of the current frame (or at once outside a frame) the running
    /// scene exits and is released and the view's end() is called. isEnded() is true from then on.
    void end();
    bool isEnded() const { return _ended; }
    bool isEndRequested() const { return _endRequested; }

    /// Seconds per frame the platform loop aims at (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    /// dt of the frame in progress (or the last one).
    float getDeltaTime() const { return _deltaTime; }
    /// Frames run by mainLoop since start (or the last reset).
    unsigned int getTotalFrames() const { return _totalFrames; }

    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    /// Retained until replaced, detached with null, or resetForTests.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    /// The design size (1200 x 720 by default, else the view's design resolution).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }

    /// Ends the running scene (exit, clean-up, release), drops a pending scene, clears schedules, the
    /// main-thread queue, actions and listeners, releases the view (a caller's own reference keeps it), drains the
    /// autorelease pool and restores every flag to its start value.
    void resetForTests();

private:
    Director();
    ~Director() = delete;
    void scheduleSystemUpdates();
    void setNextScene();
    void drawScene();
    void purge();
    void endRunningScene();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    Renderer* _renderer;
    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    double _animationInterval = 1.0 / 60.0;
    float _deltaTime = 0.f;
    unsigned int _totalFrames = 0;
    bool _paused = false;
    bool _animating = true;
    bool _displayStats = false;
    bool _endRequested = false;
    bool _ended = false;
    bool _inFrame = false;
};

} // namespace engine
