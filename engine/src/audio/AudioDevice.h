#pragma once

#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// The one SDL2_mixer device both audio players share; opened on first use and kept until exit.
/// The channels are split in two ranges so each player stops and scales only its own sounds.
/// Main thread only.
class AudioDevice {
public:
    static constexpr int kSimpleFirstChannel = 0;
    static constexpr int kSimpleChannelCount = 16;
    static constexpr int kMultiFirstChannel = kSimpleFirstChannel + kSimpleChannelCount;
    static constexpr int kMultiChannelCount = 32;
    static constexpr int kChannelCount = kMultiFirstChannel + kMultiChannelCount;
    static constexpr int kSimpleGroup = 1;
    static constexpr int kMultiGroup = 2;

    /// True when the mixer is usable. The first failure is logged; later calls answer false quietly.
    static bool open();
    static bool isOpen();
    /// A free channel of the group, or the longest-playing one halted for reuse; -1 when the device is
    /// closed. The caller starts its sound on it at once.
    static int takeChannel(int group);

    /// Decodes a whole sound (wav, mp3, ...) found through FileUtils; null (logged with `caller`) on failure.
    /// `fullPath` (optional) receives the resolved path.
    static Mix_Chunk* loadChunk(const std::string& file, const char* caller, std::string* fullPath);
    /// Opens a streamed music file found through FileUtils; null (logged) on failure.
    static Mix_Music* loadMusic(const std::string& file, const char* caller, std::string* fullPath);

    /// Mixer volume (0..128) for a 0..1 level; out-of-range and NaN levels are clamped.
    static int mixerVolume(float level);
    static float clampLevel(float level);
};

} // namespace engine
