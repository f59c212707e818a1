#pragma once

#include <string>

namespace engine {

/// The multi-channel player: many sounds at once, each with an id, on SDL2_mixer channels apart from
/// SimpleAudioEngine's (so stopAll() never touches the simple player's effects or its music).
/// Static interface over process-wide state; end() stops everything and frees the loaded sounds.
/// Files resolve through FileUtils. Failures log and answer -1 / Error, never crash.
/// Call from the main thread.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    enum class AudioState { Error = -1, Playing = 1 };

    /// Plays `file` (volume 0..1); returns its audio id (>= 0) or INVALID_AUDIO_ID.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int audioId);
    /// Stops every sound of this player.
    static void stopAll();
    static void setVolume(int audioId, float volume);
    /// Playing while the sound lasts; Error for unknown, stopped or finished ids.
    static AudioState getState(int audioId);
    static void end();
};

} // namespace engine
