#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// One sound of the game and how the generator synthesises it.
struct SoundSpec {
    std::string path;   // under the assets root, e.g. "sound/click2.wav"
    enum class Kind { Music, Click, Shot, LowShot, Noise, Chime, Boing, Falling, Fanfare, Whoosh } kind;
    float seconds;
    float pitch;        // base frequency in Hz
};

/// The 19 sounds, in sound-id order.
const std::vector<SoundSpec>& soundCatalog();

/// Mono 16-bit samples at 22,050 Hz. Music loops cleanly: it ends where it began.
std::vector<int16_t> synthesize(const SoundSpec& item);

bool writeWav(const std::string& path, const std::vector<int16_t>& samples);

constexpr int kSampleRate = 22050;

} // namespace assetgen
