#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harness {

/// The on-screen controls a script can press: the four touch buttons, the auto-shoot switch, the HUD's pause
/// button, and the buttons of the dialog shown at that frame (buy and video of the lose dialog; back of the lose,
/// win or pause dialog; continue of the pause dialog).
enum class Button {
    Left = 0,
    Right = 1,
    Jump = 2,
    Shoot = 3,
    AutoShoot = 4,
    Pause = 5,
    Buy = 6,
    Video = 7,
    Back = 8,
    Continue = 9
};

/// What a step does: a finger down or up on a button, or the desktop Java side's answer to the rewarded video
/// asked for last (held until this step, then delivered from a Java thread, as a phone answers).
enum class StepKind { Press, Release, AnswerVideo };

/// One line of a script: at `frame` (counted from the run's first frame, 0), press or release `button`, or
/// answer the video with `status` (5: watched to the end).
struct ScriptStep {
    long frame = 0;
    Button button = Button::Left;
    bool press = true;
    StepKind kind = StepKind::Press;
    int status = 0;
};

/// What the saved store holds when the run starts, as the upgrade screen leaves it: the coin balance, the extra
/// lives bought (0 to 3) and each weapon's level (1 to 4, in TYPE_WEAPON order F, L, M, A, R, B).
struct StoreStart {
    int coins = 0;
    int lives = 0;
    int weapons[6] = {1, 1, 1, 1, 1, 1};

    /// The script line that gives this store.
    std::string toLine() const;
};

/// A run's input: steps sorted by frame (lines of the same frame keep their order).
///
/// Text form, one step a line: `<frame> press|release left|right|jump|shoot|auto`; blank lines and text after
/// '#' are ignored. Example: `61 press right` / `400 press jump` / `404 release jump`. `<frame> tap <button>` is a
/// press and a release in that frame (a dialog's button acts on the release). `<frame> answer video <status>`
/// answers the rewarded video; a script with such a line holds every video answer until its line.
/// `store coins <n> lives <0-3> weapons <F> <L> <M> <A> <R> <B>` (at most one such line) sets the saved coins,
/// extra lives and weapon levels before the map is started.
struct InputScript {
    std::vector<ScriptStep> steps;
    std::optional<StoreStart> store;

    bool answersVideo() const;

    /// Null and a message naming the line when a line is malformed.
    static std::optional<InputScript> parse(const std::string& text, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);
};

const char* buttonName(Button button);

} // namespace harness
