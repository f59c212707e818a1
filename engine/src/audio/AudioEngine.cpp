/*
 * Plays sounds on the mixer's second channel range and lets callers control each one by a numeric
 * id. play2d() loads or reuses a chunk, takes a channel and notes the new id as that channel's
 * owner; the other calls look the id up in that table to find the channel again. Chunks stay
 * cached until end(), which also clears the table.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL_mixer.h>
#include <climits>
#include <map>

#include "AudioArgs.h"
#include "AudioDevice.h"
#include "engine/base/Log.h"

namespace engine {

using audioargs::flag;
using audioargs::num;

namespace {
const char* const kTag = "AudioEngine";

struct MultiState {
    std::map<std::string, Mix_Chunk*> chunks; // by the name callers pass, so released files need not still exist
    int owner[AudioDevice::kMultiChannelCount];  // audio id last started on each channel, -1 none
    // Not reset by end(), so an id held from before it does not match a new sound.
    int nextId = 0;

    MultiState()
    {
        for (int& id : owner) id = AudioEngine::INVALID_AUDIO_ID;
    }

    // Mixer channel still sounding `audioId`, or -1.
    int channelOf(int audioId) const
    {
        // Unowned slots hold a negative id, so a negative argument would match one of them.
        if (audioId < 0) return -1;
        for (int i = 0; i < AudioDevice::kMultiChannelCount; ++i) {
            if (owner[i] != audioId) continue;
            const int channel = AudioDevice::kMultiFirstChannel + i;
            // A slot keeps its id after the sound has ended, so the mixer decides whether it still
            // sounds.
            return Mix_Playing(channel) ? channel : -1;
        }
        return -1;
    }

    Mix_Chunk* chunk(const std::string& file, const char* caller)
    {
        auto found = chunks.find(file);
        if (found != chunks.end()) return found->second;
        Mix_Chunk* loaded = AudioDevice::loadChunk(file, caller, nullptr);
        // Failures are not cached, so the next play tries the file again.
        if (loaded) chunks[file] = loaded;
        return loaded;
    }
};

MultiState& state()
{
    static auto* s = new MultiState();
    return *s;
}
} // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume)
{
    ENGINE_AUDIO_RECORD("play2d", file, flag(loop), num(volume));
    if (!AudioDevice::open()) return INVALID_AUDIO_ID;
    MultiState& s = state();
    // Loaded before a channel is taken, so a bad file does not cost a running sound its channel.
    Mix_Chunk* chunk = s.chunk(file, "play2d");
    if (!chunk) return INVALID_AUDIO_ID;
    const int channel = AudioDevice::takeChannel(AudioDevice::kMultiGroup);
    if (channel < 0) {
        ENGINE_LOGW(kTag, "play2d: no free channel for '%s'", file.c_str());
        return INVALID_AUDIO_ID;
    }
    // A reused channel keeps the volume of its last sound, so it is set anew before the start.
    Mix_Volume(channel, AudioDevice::mixerVolume(volume));
    Mix_SetPanning(channel, 255, 255);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        ENGINE_LOGW(kTag, "play2d: cannot play '%s': %s", file.c_str(), Mix_GetError());
        // takeChannel() has already ended the previous sound here, so its id must not stay on the
        // slot.
        s.owner[channel - AudioDevice::kMultiFirstChannel] = INVALID_AUDIO_ID;
        return INVALID_AUDIO_ID;
    }
    const int id = s.nextId;
    // Ids stay non-negative; after 2^31 plays they wrap to 0, long after older ids finished.
    s.nextId = s.nextId == INT_MAX ? 0 : s.nextId + 1;
    s.owner[channel - AudioDevice::kMultiFirstChannel] = id;
    return id;
}

void AudioEngine::stop(int audioId)
{
    ENGINE_AUDIO_RECORD("stop", num(audioId));
    // Without an open device nothing can be playing, so there is no reason to open one here.
    if (!AudioDevice::isOpen()) return;
    const int channel = state().channelOf(audioId);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioEngine::stopAll()
{
    ENGINE_AUDIO_RECORD("stopAll");
    if (!AudioDevice::isOpen()) return;
    for (int i = 0; i < AudioDevice::kMultiChannelCount; ++i) Mix_HaltChannel(AudioDevice::kMultiFirstChannel + i);
}

void AudioEngine::setVolume(int audioId, float volume)
{
    ENGINE_AUDIO_RECORD("setVolume", num(audioId), num(volume));
    if (!AudioDevice::isOpen()) return;
    const int channel = state().channelOf(audioId);
    if (channel >= 0) Mix_Volume(channel, AudioDevice::mixerVolume(volume));
}

AudioEngine::AudioState AudioEngine::getState(int audioId)
{
    // Finished, stopped and unknown ids all read as Error.
    if (!AudioDevice::isOpen()) return AudioState::Error;
    return state().channelOf(audioId) >= 0 ? AudioState::Playing : AudioState::Error;
}

void AudioEngine::end()
{
    ENGINE_AUDIO_RECORD("end");
    if (!AudioDevice::isOpen()) return;
    MultiState& s = state();
    for (int i = 0; i < AudioDevice::kMultiChannelCount; ++i) {
        Mix_HaltChannel(AudioDevice::kMultiFirstChannel + i);
        s.owner[i] = INVALID_AUDIO_ID;
    }
    // Freed only after the halts above, so no channel is still reading a chunk. A later play2d()
    // loads its file anew.
    for (auto& entry : s.chunks) Mix_FreeChunk(entry.second);
    s.chunks.clear();
}

} // namespace engine
