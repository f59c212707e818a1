#pragma once

class BaseScreen;

namespace engine {
class Sprite;
}

/// What the buttons that the menu and the map selection share do; each plays the click (sound 11) first.
class ScreenActions {
public:
    /// Shares the game under its title.
    static void share();
    static void rate();
    /// Turns the sound switch over and shows its new state on `sprite`. The click is played only while the switch
    /// is still off, so it is never heard.
    static void flipSound(engine::Sprite* sprite);
    /// Pushes `screen` on the screen stack.
    static void open(BaseScreen* screen);
};
