/*
 * Opens the SDL mixer once, hands out its channels and loads sound files for both audio players.
 * The outcome of the first open() is kept in g_state, and takeChannel() gives -1 until that open
 * has succeeded. The loaders resolve a name through FileUtils and let the mixer decode the path,
 * logging either failure under the caller's name. A player opens the device, loads its sound,
 * takes a channel and then starts the sound on it.
 */
#include "AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

namespace {
const char* const kTag = "Audio";

enum class DeviceState { Closed, Open, Failed };
DeviceState g_state = DeviceState::Closed;

bool resolve(const std::string& file, const char* caller, std::string* fullPath)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_LOGW(kTag, "%s: sound file '%s' not found", caller, file.c_str());
        return false;
    }
    if (fullPath) *fullPath = path;
    return true;
}
} // namespace

bool AudioDevice::open()
{
    if (g_state == DeviceState::Open) return true;
    // A failure is final for the process: the device is not tried again.
    if (g_state == DeviceState::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOGE(kTag, "no audio: SDL audio init failed: %s", SDL_GetError());
        g_state = DeviceState::Failed;
        return false;
    }
    // mp3 goes through a plugin decoder; without it wav still plays, so this is not fatal.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        ENGINE_LOGW(kTag, "mp3 decoding unavailable: %s", Mix_GetError());
    }
    // 44.1 kHz stereo; 1024 frames (~23 ms) is the usual latency/underrun trade-off for games.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ENGINE_LOGE(kTag, "no audio: cannot open the audio device: %s", Mix_GetError());
        // Undoes the inits made above, newest first.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_state = DeviceState::Failed;
        return false;
    }
    // Channels must exist before they can be grouped. The end index is inclusive, hence the -1:
    // the groups cover 0..15 and 16..47 of 48 channels.
    Mix_AllocateChannels(kChannelCount);
    Mix_GroupChannels(kSimpleFirstChannel, kSimpleFirstChannel + kSimpleChannelCount - 1, kSimpleGroup);
    Mix_GroupChannels(kMultiFirstChannel, kMultiFirstChannel + kMultiChannelCount - 1, kMultiGroup);
    ENGINE_LOGI(kTag, "audio open on driver '%s'", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    g_state = DeviceState::Open;
    return true;
}

bool AudioDevice::isOpen() { return g_state == DeviceState::Open; }

// Prefers an idle channel and halts the one with the lowest start stamp only when the whole range
// is busy. A paused sound counts as playing, so it holds its channel and can be the one halted.
int AudioDevice::takeChannel(int group)
{
    if (g_state != DeviceState::Open) return -1;
    const int first = group == kSimpleGroup ? kSimpleFirstChannel : kMultiFirstChannel;
    const int count = group == kSimpleGroup ? kSimpleChannelCount : kMultiChannelCount;
    // Our own start order: the mixer's Mix_GroupOldest compares millisecond start times, so sounds
    // started in the same millisecond tie and it gives up the newest of them.
    static uint64_t startOrder[kChannelCount] = {};
    static uint64_t nextOrder = 1;
    int channel = -1;
    for (int c = first; c < first + count; ++c) {
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
        // Remembers the oldest busy channel until an idle one ends the scan: with stamps 7, 5, 9
        // it is the second.
        if (channel < 0 || startOrder[c] < startOrder[channel]) channel = c;
    }
    // All busy: the oldest sound gives way, as a phone mixer would drop it.
    if (Mix_Playing(channel)) Mix_HaltChannel(channel);
    startOrder[channel] = nextOrder++;
    return channel;
}

Mix_Chunk* AudioDevice::loadChunk(const std::string& file, const char* caller, std::string* fullPath)
{
    std::string path;
    if (!resolve(file, caller, &path)) return nullptr;
    // Samples are converted to the device's format here, so the device must already be open. The
    // caller owns the chunk.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        ENGINE_LOGW(kTag, "%s: cannot decode '%s': %s", caller, path.c_str(), Mix_GetError());
        return nullptr;
    }
    if (fullPath) *fullPath = path;
    return chunk;
}

Mix_Music* AudioDevice::loadMusic(const std::string& file, const char* caller, std::string* fullPath)
{
    std::string path;
    if (!resolve(file, caller, &path)) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        ENGINE_LOGW(kTag, "%s: cannot decode music '%s': %s", caller, path.c_str(), Mix_GetError());
        return nullptr;
    }
    if (fullPath) *fullPath = path;
    return music;
}

float AudioDevice::clampLevel(float level)
{
    if (!(level > 0.0f)) return 0.0f; // also NaN
    return level < 1.0f ? level : 1.0f;
}

int AudioDevice::mixerVolume(float level)
{
    // Rounds to the nearest mixer step: 0.3 * 128 = 38.4 gives 38.
    return static_cast<int>(std::lround(clampLevel(level) * MIX_MAX_VOLUME));
}

} // namespace engine
