#pragma once

#include <string>
#include <vector>

namespace engine {

/// Optional log of every call made to the audio players, kept in call order for tests to read.
/// Recording sits on top of the real mixer: when enabled, each public call of SimpleAudioEngine and
/// AudioEngine is appended here and then carried out as usual. Process-wide and thread safe;
/// disabled (and empty) by default.
class AudioRecorder {
public:
    struct Call {
        std::string name;              ///< e.g. "playEffect", "play2d"
        std::vector<std::string> args; ///< arguments as text: file names as given, numbers via %g
        /// "name(arg1,arg2,...)"
        std::string toString() const;
    };

    static void setEnabled(bool enabled);
    static bool isEnabled();
    static std::vector<Call> calls();
    /// Names of the recorded calls, in order.
    static std::vector<std::string> names();
    static void clear();

    /// Appends a call when enabled; the players call this.
    static void record(const char* name, std::vector<std::string> args);
};

} // namespace engine
