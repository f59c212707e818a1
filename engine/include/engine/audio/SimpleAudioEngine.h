#pragma once

#include <memory>
#include <string>

namespace engine {

/// The simple player: one background music track and short sound effects, on SDL2_mixer.
/// A process-wide singleton; end() releases every loaded sound (the next getInstance() starts afresh).
/// Files resolve through FileUtils; wav and mp3 decode. The audio device opens on first use; when it
/// cannot, or a file is missing or undecodable, the call logs and fails (false / id 0), never crashes.
/// Effects use mixer channels of their own, apart from AudioEngine's. Volumes are 0..1 (clamped).
/// Call from the main thread.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();

    /// Loads the music so a later play starts without decoding the file again.
    bool preloadBackgroundMusic(const std::string& file);
    /// Replaces any current music; `loop` repeats it forever, otherwise it plays once.
    bool playBackgroundMusic(const std::string& file, bool loop = false);
    /// Stops the music; the loaded data stays for the next play unless `releaseData`.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    /// Continues paused music where it stopped.
    void resumeBackgroundMusic();
    /// True while music plays and is not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    bool preloadEffect(const std::string& file);
    /// Plays an effect; returns its id (> 0), or 0 on failure. `pitch` is recorded but the mixer
    /// cannot resample per channel, so it plays at the original pitch. `pan` -1 (left) .. 1 (right);
    /// `gain` 0..1 multiplies the effects volume.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    /// Stops every channel playing the effect and frees its data.
    void unloadEffect(const std::string& file);
    /// True while the effect with this id is still sounding (paused counts).
    bool isEffectPlaying(unsigned int soundId) const;
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

private:
    struct Impl;
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
