#pragma once

/// The application object: answers the start-up glue's questions (context attributes, launch, background,
/// foreground). Created once by the app-init hook and kept for the process (getInstance()).
class AppDelegate {
public:
    /// The delegate the app-init hook made, or null before it ran.
    static AppDelegate* getInstance();
    /// Made by the app-init hook (or a test); a second call keeps the first delegate.
    static AppDelegate* createInstance();

    /// Before any view exists: RGBA 8 bits each, depth 24, stencil 8.
    void initGLContextAttrs();
    /// Sets up the view (a 1000 x 720 one at zoom 0.6 when none was given), the 1200 x 720 exact-fit design
    /// resolution and 60 frames a second, runs AppManager and starts the game. True on success.
    bool applicationDidFinishLaunching();
    /// Stops the frame loop and closes the on-screen keyboard; sounds go on.
    void applicationDidEnterBackground();
    /// Restarts the frame loop.
    void applicationWillEnterForeground();

private:
    AppDelegate() = default;
};
