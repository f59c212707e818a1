/*
 * Drives an SDL-backed view on SDL's offscreen driver by handing it hand-made events and checking
 * the touches, key codes, background state and quit state that follow. The events go directly to
 * the view's handler, so the tests do not depend on an event queue or on timing. The fixture
 * creates a new view and scene for each test and skips the test when no such view can be made.
 * Drawing is checked apart from the fixture, in a child process that reports its result as an exit
 * code.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "GLSceneFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLViewSDL.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

/// An SDL window on the offscreen driver (no display needed): 600 x 360 frame, zoom 2 (a 1200 x 720
/// window), design 1200 x 720, so a window pixel maps to one design unit with y flipped.
class GLViewSDLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests must not open windows on a developer's screen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Installed before create() so that a warning logged during start-up is caught. The
        // capture ends with SetUp, which is why its answer is kept in noDisplayWarned_.
        LogCapture log;
        view_ = GLViewSDL::create("sdl-test", 600, 360, 2.f);
        // The skip returns with view_ still null, and TearDown runs all the same, so it has to
        // test the pointer.
        if (!view_) GTEST_SKIP() << "SDL offscreen GL unavailable here";
        noDisplayWarned_ = log.contains("no window will be visible");
        // This reference keeps the view alive through the test and is paired with the release in
        // TearDown.
        view_->retain();
        view_->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
        Director* director = Director::getInstance();
        director->resetForTests();
        director->setOpenGLView(view_);
        scene_ = Scene::create();
        director->runWithScene(scene_);
    }
    void TearDown() override
    {
        // The Director is reset first, while the view it was using still exists; only then is the
        // view ended and released.
        Director::getInstance()->resetForTests();
        if (view_) {
            view_->end();
            view_->release();
        }
        // The environment belongs to the whole process, so the driver choice is removed before
        // other tests run.
        unsetenv("SDL_VIDEODRIVER");
    }
    // The event is taken by value, so callers can pass a temporary and the handler still gets the
    // address of a real object.
    void send(SDL_Event event) { view_->handleSdlEvent(&event); }
    static SDL_Event mouse(Uint32 type, int x, int y)
    {
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // the coordinates must go into the member that matches the type. Zeroing first gives the
        // remaining fields a defined value.
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            // The left button is the default; a test that wants another one overwrites this field
            // afterwards.
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event window(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    GLViewSDL* view_ = nullptr;
    Scene* scene_ = nullptr;
    bool noDisplayWarned_ = false;
};

TEST_F(GLViewSDLTest, SaysWhenNoWindowIsVisible)
{
    EXPECT_EQ(view_->getVideoDriver(), "offscreen");
    EXPECT_FALSE(view_->isWindowVisibleToUser());
    EXPECT_TRUE(noDisplayWarned_);
}

/// Draws a half-red frame through an SDL window and reads it back; 0 when the pixels are right.
/// GL objects (programs, buffers, textures) belong to the context that made them, so this runs in a
/// fresh process that has never touched the headless EGL context of the other tests.
int drawHalfRedFrame()
{
    // The child process does not pass through the fixture, so the driver has to be chosen again
    // before SDL creates the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GLViewSDL* view = GLViewSDL::create("sdl-draw", 600, 360, 2.f);
    // Each failure returns its own code from 2 to 6, so the exit status of the child tells which
    // step went wrong.
    if (!view) return 2;
    view->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 600, 720)); // left half red
    director->runWithScene(scene);
    // The layer covers only x below 600, so the right half shows this blue. A missing layer or a
    // missing clear therefore gives a different failure code.
    director->getRenderer()->setClearColor(Color4F(0, 0, 1, 1));
    int w = 0, h = 0;
    view->getFramebufferSize(&w, &h);
    // A 600 x 360 frame at zoom 2 must give 1200 x 720. The pixel offsets below have the width
    // 1200 written in, so this check has to come before them.
    if (w != 1200 || h != 720) return 3;
    // A whole frame, swap included: the screenshot path reads the shown frame afterwards.
    director->mainLoop(1.f / 60.f);
    std::vector<uint8_t> pixels;
    if (!view->readPixels(&pixels) || pixels.size() != static_cast<size_t>(w) * h * 4) return 4;
    // Row 360 is in the middle of the picture, so the check does not depend on whether rows run up
    // or down. Column 100 lies in the red half and column 1100 in the blue one; the first offset
    // is (432000 + 100) * 4 = 1728400 bytes.
    const uint8_t* left = &pixels[(360u * 1200u + 100u) * 4u];
    const uint8_t* right = &pixels[(360u * 1200u + 1100u) * 4u];
    if (left[0] != 255 || left[2] != 0) return 5;
    if (right[0] != 0 || right[2] != 255) return 6;
    return 0;
}

TEST(GLViewSDLDrawTest, DrawsAndReadsBackTheFrame)
{
    // In this style gtest starts the test binary again for the child instead of carrying on in a
    // fork, so the child does not inherit the parent's GL state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit leaves at once with the returned code and skips static destructors and exit handlers,
    // so nothing in shutdown can change the result.
    EXPECT_EXIT(std::_Exit(drawHalfRedFrame()), ::testing::ExitedWithCode(0), "");
}

TEST_F(GLViewSDLTest, LeftMouseIsTouchZeroInDesignCoordinates)
{
    // Each entry holds a phase letter and the location copied at callback time, so later movement
    // of the touch cannot alter it.
    std::vector<std::pair<char, Vec2>> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.emplace_back('b', t->getLocation());
        // Returning true claims the touch; without the claim the moved and ended callbacks would
        // not follow.
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.emplace_back('m', t->getLocation()); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.emplace_back('e', t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    send(mouse(SDL_MOUSEMOTION, 10, 10)); // no button: no touch
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
    EXPECT_EQ(view_->getActiveTouchCount(), 1u);
    send(mouse(SDL_MOUSEMOTION, 300, 120));
    send(mouse(SDL_MOUSEBUTTONUP, 300, 120));
    EXPECT_EQ(view_->getActiveTouchCount(), 0u);
    // The helper always sets the left button, so it is replaced here. This press must add no
    // entry, which the count of three below confirms.
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    right.button.button = SDL_BUTTON_RIGHT;
    send(right);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 'b');
    // Window (100, 20) / zoom 2 = frame (50, 10); design = (50 * 2, 720 - 10 * 2).
    EXPECT_FLOAT_EQ(seen[0].second.x, 100.f);
    EXPECT_FLOAT_EQ(seen[0].second.y, 700.f);
    EXPECT_EQ(seen[1].first, 'm');
    // Window (300, 120) is frame (150, 60), which gives design (300, 720 - 120) = (300, 600).
    EXPECT_FLOAT_EQ(seen[1].second.x, 300.f);
    EXPECT_FLOAT_EQ(seen[1].second.y, 600.f);
    EXPECT_EQ(seen[2].first, 'e');
}

TEST_F(GLViewSDLTest, KeysMapToEngineCodes)
{
    std::vector<std::pair<int, bool>> seen;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode c, Event*) { seen.emplace_back(static_cast<int>(c), true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode c, Event*) { seen.emplace_back(static_cast<int>(c), false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_ESCAPE, true)); // auto-repeat is dropped
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    // The Back key maps to the same code as Escape, and its release is reported although no press
    // came before it.
    send(key(SDL_KEYUP, SDLK_AC_BACK));
    send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    send(key(SDL_KEYDOWN, SDLK_F12)); // no engine code
    // Six events leave four entries: Escape down and up as 6, Back up as 6 and Backspace down as
    // 7. The repeat and F12 leave no trace.
    const std::vector<std::pair<int, bool>> expected = {{6, true}, {6, false}, {6, false}, {7, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(GLViewSDLTest, BackgroundStopsTheLoopOncePerSwitch)
{
    int background = 0, foreground = 0;
    view_->setBackgroundCallback([&] { ++background; });
    view_->setForegroundCallback([&] { ++foreground; });
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    // Minimising and losing focus are two signals for one switch, so the second must not call back
    // again. The restore and focus gain below are the same pair in reverse.
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(view_->isInBackground());
    send(window(SDL_WINDOWEVENT_RESTORED));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 1);
}

TEST_F(GLViewSDLTest, QuitEndsTheDirector)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(view_->windowShouldClose());
    // Either state is accepted: the Director may have ended already or may only have noted the
    // request.
    EXPECT_TRUE(Director::getInstance()->isEnded() || Director::getInstance()->isEndRequested());
}

} // namespace
