/*
 * Turns a table of short sound descriptions into 16-bit mono samples by formula and stores samples
 * as WAV data. An entry from soundCatalog goes to synthesize, which computes one sample at a time
 * from its kind, length and pitch; writeWav puts a header in front of the result. The noise
 * generator starts afresh in each synthesize call, so a sound does not depend on those made before
 * it. Synthesis and header share one sample rate, which keeps pitch and length right on playback.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Deterministic noise: the same bytes on every machine and every run.
struct Lcg {
    uint32_t state = 12345u;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat soonest in this kind of generator; the other 24 give
        // a value from -1 up to, but not including, 1.
        return (state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

// Low byte first, as RIFF needs, whatever the machine's own byte order.
void put16(FILE* f, uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); }
void put32(FILE* f, uint32_t v) { put16(f, v & 0xffff), put16(f, v >> 16); }
} // namespace

const std::vector<SoundSpec>& soundCatalog()
{
    using K = SoundSpec::Kind;
    static const std::vector<SoundSpec> catalog = {
        {"sound/bg2.mp3", K::Music, 8.f, 220.f},       {"sound/bg3.mp3", K::Music, 8.f, 262.f},
        {"sound/boss_die.wav", K::Noise, 1.2f, 80.f},  {"sound/break_box.mp3", K::Noise, 0.4f, 300.f},
        {"sound/bullet1.wav", K::Shot, 0.15f, 900.f},  {"sound/bullet2.wav", K::Shot, 0.15f, 700.f},
        {"sound/bullet3.wav", K::Shot, 0.18f, 520.f},  {"sound/bullet4.mp3", K::Shot, 0.2f, 1100.f},
        {"sound/bullet5.mp3", K::Shot, 0.2f, 420.f},   {"sound/bullet6.mp3", K::Whoosh, 0.3f, 600.f},
        {"sound/bulletBoss.wav", K::LowShot, 0.3f, 180.f}, {"sound/click2.wav", K::Click, 0.05f, 1500.f},
        {"sound/eatItem.mp3", K::Chime, 0.35f, 880.f}, {"sound/enable_jump.mp3", K::Boing, 0.3f, 300.f},
        {"sound/enemy_die.wav", K::Noise, 0.5f, 200.f}, {"sound/initItem.wav", K::Chime, 0.4f, 1320.f},
        {"sound/lose.wav", K::Falling, 1.2f, 440.f},   {"sound/rocket.wav", K::Whoosh, 0.7f, 250.f},
        {"sound/win.mp3", K::Fanfare, 1.4f, 523.f},
    };
    return catalog;
}

std::vector<int16_t> synthesize(const SoundSpec& item)
{
    using K = SoundSpec::Kind;
    // Truncates: 0.05 s gives 1102 samples. Zero seconds gives an empty result, and the divisions
    // by n are not reached.
    const int n = static_cast<int>(item.seconds * kSampleRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    Lcg noise;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double u = double(i) / n;           // 0..1 through the sound
        const double fade = std::exp(-4.0 * u);   // percussive decay
        double v = 0.0;
        switch (item.kind) {
        case K::Music: {
            // Four bars of a simple bass + melody over whole periods, so the loop point is seamless.
            static const double steps[8] = {1.0, 1.25, 1.5, 1.25, 1.333, 1.5, 1.125, 1.0};
            const double f = item.pitch * steps[static_cast<int>(u * 8) % 8];
            // At pitch 220 the bass runs at 110 Hz, 880 whole periods in 8 s. A pitch or length
            // that leaves a part period would click at the loop.
            v = 0.25 * std::sin(kTwoPi * item.pitch * 0.5 * t) + 0.2 * std::sin(kTwoPi * f * t);
            break;
        }
        case K::Click: v = (i < n / 4 ? 1.0 : 0.0) * std::sin(kTwoPi * item.pitch * t) * (1.0 - u); break;
        case K::Shot: {
            const double f = item.pitch * (1.0 - 0.7 * u);
            // The frequency changes with every sample, so the phase is summed step by step; 900 Hz
            // slides down to 270 Hz.
            phase += kTwoPi * f / kSampleRate;
            v = (std::sin(phase) > 0 ? 0.5 : -0.5) * fade + 0.2 * noise.next() * fade;
            break;
        }
        case K::LowShot: {
            phase += kTwoPi * item.pitch * (1.0 - 0.5 * u) / kSampleRate;
            v = 0.6 * std::sin(phase) * fade + 0.3 * noise.next() * fade;
            break;
        }
        case K::Noise: v = 0.7 * noise.next() * fade * (0.6 + 0.4 * std::sin(kTwoPi * item.pitch * t)); break;
        // Since u grows with t, the pitch heard is the derivative, pitch * (1 + 2u): 880 Hz climbs
        // to 2640 Hz.
        case K::Chime: v = 0.5 * std::sin(kTwoPi * item.pitch * (1.0 + u) * t) * fade; break;
        case K::Boing: v = 0.5 * std::sin(kTwoPi * item.pitch * (1.0 + 2.0 * u) * t) * (1.0 - u); break;
        case K::Falling: {
            phase += kTwoPi * item.pitch * (1.0 - 0.6 * u) / kSampleRate;
            v = 0.45 * std::sin(phase) * (1.0 - u);
            break;
        }
        case K::Fanfare: {
            static const double notes[4] = {1.0, 1.26, 1.5, 2.0};
            const double f = item.pitch * notes[std::min(3, static_cast<int>(u * 4))];
            v = 0.4 * std::sin(kTwoPi * f * t) * (1.0 - 0.5 * u);
            break;
        }
        case K::Whoosh: v = 0.5 * noise.next() * std::sin(3.14159265 * u); break;
        }
        // The clamp keeps the cast within int16_t; full scale is 30000, a little under the limit
        // of 32767.
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000.0));
    }
    return out;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kSampleRate);
    // Bytes per second; must agree with the 2 bytes per frame and 16 bits per sample that follow.
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (int16_t s : samples) put16(f, static_cast<uint16_t>(s));
    return std::fclose(f) == 0;
}

} // namespace assetgen
