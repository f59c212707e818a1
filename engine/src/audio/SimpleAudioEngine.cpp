/*
 * Plays one background track and many short effects through the shared mixer device, on its first
 * channel range. Music and effects are loaded on first use and cached by name. A playing effect is
 * known by an id stored in its channel's slot, and the per-effect calls go from id to channel
 * through that slot. Volumes live in Impl, so they outlast single sounds and are applied again at
 * each start. end() deletes the instance together with everything it loaded.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <map>

#include "AudioArgs.h"
#include "AudioDevice.h"
#include "engine/base/Log.h"

namespace engine {

using audioargs::flag;
using audioargs::num;

namespace {
const char* const kTag = "SimpleAudio";
SimpleAudioEngine* g_instance = nullptr;
} // namespace

struct SimpleAudioEngine::Impl {
    struct Channel {
        unsigned int id = 0; // 0: no effect of ours started here
        // Kept so that setEffectsVolume() can rescale a running sound: effects volume 0.5 with
        // gain 0.5 makes 0.25, mixer volume 32.
        float gain = 1.0f;
    };

    std::map<std::string, Mix_Music*> musics; // by the name callers pass, so released files need not still exist
    // The last track started, owned by musics. It stays set after a plain stop, so a later stop
    // with releaseData can still free it.
    Mix_Music* currentMusic = nullptr;
    float musicVolume = 1.0f;

    std::map<std::string, Mix_Chunk*> effects; // by the name callers pass, so released files need not still exist
    Channel channels[AudioDevice::kSimpleChannelCount];
    unsigned int nextId = 1;
    float effectsVolume = 1.0f;
    // Limits the pitch message to one per instance.
    bool pitchWarned = false;

    // Mixer channel still sounding the effect `id` (paused counts), or -1.
    int channelOf(unsigned int id) const
    {
        // 0 marks unused slots, so looking it up would match one of them.
        if (id == 0) return -1;
        for (int i = 0; i < AudioDevice::kSimpleChannelCount; ++i) {
            const int channel = AudioDevice::kSimpleFirstChannel + i;
            // The slot outlives its sound, so a match still needs the mixer to say that the
            // channel is busy.
            if (channels[i].id == id) return Mix_Playing(channel) ? channel : -1;
        }
        return -1;
    }

    Mix_Music* music(const std::string& file, const char* caller)
    {
        auto found = musics.find(file);
        if (found != musics.end()) return found->second;
        Mix_Music* loaded = AudioDevice::loadMusic(file, caller, nullptr);
        // Only successes are cached; a missing file is looked up again on the next call.
        if (loaded) musics[file] = loaded;
        return loaded;
    }

    Mix_Chunk* effect(const std::string& file, const char* caller)
    {
        auto found = effects.find(file);
        if (found != effects.end()) return found->second;
        Mix_Chunk* loaded = AudioDevice::loadChunk(file, caller, nullptr);
        if (loaded) effects[file] = loaded;
        return loaded;
    }

    // Halts before it frees, since the mixer plays straight from these objects. Resetting the
    // slots makes old ids match nothing.
    void releaseAll()
    {
        Mix_HaltMusic();
        for (auto& entry : musics) Mix_FreeMusic(entry.second);
        musics.clear();
        currentMusic = nullptr;
        for (int i = 0; i < AudioDevice::kSimpleChannelCount; ++i) {
            Mix_HaltChannel(AudioDevice::kSimpleFirstChannel + i);
            channels[i] = Channel();
        }
        for (auto& entry : effects) Mix_FreeChunk(entry.second);
        effects.clear();
    }
};

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!g_instance) g_instance = new SimpleAudioEngine();
    return g_instance;
}

void SimpleAudioEngine::end()
{
    ENGINE_AUDIO_RECORD("end");
    // Does nothing when no instance exists. A later getInstance() builds a new engine with default
    // volumes, an empty cache and ids from 1 again.
    delete g_instance;
    g_instance = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() : _impl(new Impl()) {}

SimpleAudioEngine::~SimpleAudioEngine()
{
    // Nothing was loaded when the device never opened.
    if (AudioDevice::isOpen()) _impl->releaseAll();
}

bool SimpleAudioEngine::preloadBackgroundMusic(const std::string& file)
{
    // Recorded before the device check, so the call is listed even when there is no audio.
    ENGINE_AUDIO_RECORD("preloadBackgroundMusic", file);
    if (!AudioDevice::open()) return false;
    return _impl->music(file, "preloadBackgroundMusic") != nullptr;
}

bool SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    ENGINE_AUDIO_RECORD("playBackgroundMusic", file, flag(loop));
    if (!AudioDevice::open()) return false;
    Mix_Music* music = _impl->music(file, "playBackgroundMusic");
    if (!music) return false;
    // Applies a volume that may have been set while no music was playing.
    Mix_VolumeMusic(AudioDevice::mixerVolume(_impl->musicVolume));
    // Mixer loop counts: -1 forever, 0 once.
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        ENGINE_LOGW(kTag, "playBackgroundMusic: cannot play '%s': %s", file.c_str(), Mix_GetError());
        return false;
    }
    // Set only after a successful start, so a failed play leaves the earlier track as the one to
    // release.
    _impl->currentMusic = music;
    return true;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    ENGINE_AUDIO_RECORD("stopBackgroundMusic", flag(releaseData));
    if (!AudioDevice::open()) return;
    Mix_HaltMusic();
    if (releaseData && _impl->currentMusic) {
        Mix_FreeMusic(_impl->currentMusic);
        // The map entry must go with the data, or the next play of that name would find a freed
        // pointer. Each loaded track sits under one name, so the search ends at the first match.
        for (auto it = _impl->musics.begin(); it != _impl->musics.end(); ++it) {
            if (it->second == _impl->currentMusic) {
                _impl->musics.erase(it);
                break;
            }
        }
        _impl->currentMusic = nullptr;
    }
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    ENGINE_AUDIO_RECORD("pauseBackgroundMusic");
    if (AudioDevice::open()) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    ENGINE_AUDIO_RECORD("resumeBackgroundMusic");
    if (AudioDevice::open()) Mix_ResumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    if (!AudioDevice::open()) return false;
    // The mixer reports paused music as playing, so the pause is tested separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

float SimpleAudioEngine::getBackgroundMusicVolume() const { return _impl->musicVolume; }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    ENGINE_AUDIO_RECORD("setBackgroundMusicVolume", num(volume));
    // Stored even when the device cannot open, so the getter still returns the clamped value.
    _impl->musicVolume = AudioDevice::clampLevel(volume);
    if (AudioDevice::open()) Mix_VolumeMusic(AudioDevice::mixerVolume(_impl->musicVolume));
}

bool SimpleAudioEngine::preloadEffect(const std::string& file)
{
    ENGINE_AUDIO_RECORD("preloadEffect", file);
    if (!AudioDevice::open()) return false;
    return _impl->effect(file, "preloadEffect") != nullptr;
}

// Loads first, then takes a channel, sets volume and pan, and starts the sound last. Returns the
// id for the other effect calls, or 0 when any step fails.
unsigned int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    ENGINE_AUDIO_RECORD("playEffect", file, flag(loop), num(pitch), num(pan), num(gain));
    if (!AudioDevice::open()) return 0;
    Mix_Chunk* chunk = _impl->effect(file, "playEffect");
    if (!chunk) return 0;
    const int channel = AudioDevice::takeChannel(AudioDevice::kSimpleGroup);
    if (channel < 0) {
        ENGINE_LOGW(kTag, "playEffect: no free channel for '%s'", file.c_str());
        return 0;
    }
    if (pitch != 1.0f && !_impl->pitchWarned) {
        ENGINE_LOGD(kTag, "playEffect: pitch is not supported by the mixer; '%s' plays at pitch 1", file.c_str());
        _impl->pitchWarned = true;
    }
    // Slots count from 0 within this player's range, so the first channel number is subtracted.
    Impl::Channel& slot = _impl->channels[channel - AudioDevice::kSimpleFirstChannel];
    // Gain can only lower the volume: 2 is stored as 1.
    slot.gain = AudioDevice::clampLevel(gain);
    Mix_Volume(channel, AudioDevice::mixerVolume(_impl->effectsVolume * slot.gain));
    // pan -1..1 attenuates the far side only, so pan 0 keeps full volume on both.
    const float p = std::max(-1.0f, std::min(1.0f, pan == pan ? pan : 0.0f));
    // Pan 0.5 gives left 255 * 0.5 = 127.5, cut to 127, and right 255. The clamp above, with NaN
    // read as 0, keeps both values within a byte.
    const auto left = static_cast<Uint8>(255.0f * (p > 0.0f ? 1.0f - p : 1.0f));
    const auto right = static_cast<Uint8>(255.0f * (p < 0.0f ? 1.0f + p : 1.0f));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        ENGINE_LOGW(kTag, "playEffect: cannot play '%s': %s", file.c_str(), Mix_GetError());
        // The channel's earlier sound was halted to make room, so its id must not stay here.
        slot.id = 0;
        return 0;
    }
    slot.id = _impl->nextId++;
    // Skips 0 when the counter wraps, because 0 means failure.
    if (_impl->nextId == 0) _impl->nextId = 1;
    return slot.id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId)
{
    ENGINE_AUDIO_RECORD("pauseEffect", num(soundId));
    if (!AudioDevice::open()) return;
    // An id that is unknown, or whose sound has ended, gives -1 and the call does nothing.
    const int channel = _impl->channelOf(soundId);
    if (channel >= 0) Mix_Pause(channel);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId)
{
    ENGINE_AUDIO_RECORD("resumeEffect", num(soundId));
    if (!AudioDevice::open()) return;
    const int channel = _impl->channelOf(soundId);
    if (channel >= 0) Mix_Resume(channel);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId)
{
    ENGINE_AUDIO_RECORD("stopEffect", num(soundId));
    if (!AudioDevice::open()) return;
    const int channel = _impl->channelOf(soundId);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SimpleAudioEngine::stopAllEffects()
{
    ENGINE_AUDIO_RECORD("stopAllEffects");
    if (!AudioDevice::open()) return;
    // Paused effects are stopped as well. The slots keep their ids, but channelOf() then finds the
    // channels idle.
    for (int i = 0; i < AudioDevice::kSimpleChannelCount; ++i) Mix_HaltChannel(AudioDevice::kSimpleFirstChannel + i);
}

void SimpleAudioEngine::unloadEffect(const std::string& file)
{
    ENGINE_AUDIO_RECORD("unloadEffect", file);
    if (!AudioDevice::open()) return;
    auto found = _impl->effects.find(file);
    if (found == _impl->effects.end()) return;
    for (int i = 0; i < AudioDevice::kSimpleChannelCount; ++i) {
        const int channel = AudioDevice::kSimpleFirstChannel + i;
        // Stops the sounds that use this chunk before it is freed. The mixer also names the last
        // chunk of an idle channel, where the halt has no effect.
        if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(found->second);
    // Comes last because the iterator still supplies the chunk above. The next play of this name
    // loads the file again.
    _impl->effects.erase(found);
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) const
{
    if (!AudioDevice::open()) return false;
    // A paused effect counts as playing here, unlike paused music in isBackgroundMusicPlaying().
    return _impl->channelOf(soundId) >= 0;
}

float SimpleAudioEngine::getEffectsVolume() const { return _impl->effectsVolume; }

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    ENGINE_AUDIO_RECORD("setEffectsVolume", num(volume));
    _impl->effectsVolume = AudioDevice::clampLevel(volume);
    if (!AudioDevice::open()) return;
    // Each channel is scaled by its own gain. Idle ones are included, and playEffect() sets their
    // volume again before the next start.
    for (int i = 0; i < AudioDevice::kSimpleChannelCount; ++i) {
        Mix_Volume(AudioDevice::kSimpleFirstChannel + i,
                   AudioDevice::mixerVolume(_impl->effectsVolume * _impl->channels[i].gain));
    }
}

} // namespace engine
