/*
 * Holds the one application object and takes the game through launch, background and foreground.
 * The context attributes must be set before the launch step, which may create the view itself.
 * Launch prepares the view and director before AppManager starts; the later steps stop and restart
 * the director's animation, and going to the background also flushes the saved settings.
 */
#include "frame/AppDelegate.h"

#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewSDL.h"
#include "frame/AppManager.h"

namespace {

AppDelegate* gDelegate = nullptr;

} // namespace

AppDelegate* AppDelegate::getInstance() { return gDelegate; }

AppDelegate* AppDelegate::createInstance()
{
    if (!gDelegate) gDelegate = new AppDelegate();
    return gDelegate;
}

void AppDelegate::initGLContextAttrs()
{
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLViewSDL::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create("");
        director->setOpenGLView(view);
        view->setFrameSize(1000.f, 720.f);
        view->setFrameZoomFactor(0.6f);
    }
    director->setDisplayStats(false);
    view->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60.0);
    AppManager* app = AppManager::getInstance();
    director->runWithScene(app);
    // The scale depends on the design resolution, so it is read after that is set, and it is
    // handed over before startApp puts up the first screen.
    app->setScaleView(engine::Size(view->getScaleX(), view->getScaleY()));
    app->startApp();
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    // The view is checked because this can run before launch has set one.
    if (engine::GLView* view = director->getOpenGLView()) view->setIMEKeyboardState(false);
    // The app may be killed in the background without another word: move the log into the main file now.
    engine::UserDefault::getInstance()->checkpoint();
}

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
