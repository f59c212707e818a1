#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harness {

/// The on-screen controls a script can press: the four touch buttons and the auto-shoot switch.
enum class Button { Left = 0, Right = 1, Jump = 2, Shoot = 3, AutoShoot = 4 };

/// One line of a script: at `frame` (counted from the run's first frame, 0), press or release `button`.
struct ScriptStep {
    long frame = 0;
    Button button = Button::Left;
    bool press = true;
};

/// A run's input: steps sorted by frame (lines of the same frame keep their order).
///
/// Text form, one step a line: `<frame> press|release left|right|jump|shoot|auto`; blank lines and text after
/// '#' are ignored. Example: `61 press right` / `400 press jump` / `404 release jump`.
struct InputScript {
    std::vector<ScriptStep> steps;

    /// Null and a message naming the line when a line is malformed.
    static std::optional<InputScript> parse(const std::string& text, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);
};

const char* buttonName(Button button);

} // namespace harness
