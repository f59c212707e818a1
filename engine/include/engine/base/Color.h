/*
 * Holds colours as bytes or floats and converts between the two. Bytes widen to floats by dividing
 * by 255; floats narrow by clamping, scaling and rounding, so out-of-range components saturate
 * rather than wrap. Conversions between the two RGBA types are explicit, so a narrowing is visible
 * at the call.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

struct Color4F;

/// 8-bit RGB colour, as nodes carry it.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// 8-bit RGBA colour.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    // Defined below Color4F, because the body needs that type complete.
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// Float RGBA colour, components 0..1.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr Color4F(const Color3B& c, float aa) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(aa) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    /// Each component clamped into 0..1.
    Color4F clamped() const
    {
        // The argument order matters for NaN: std::max(0.f, NaN) returns its first argument, so
        // NaN becomes 0.
        auto c = [](float v) { return std::min(1.f, std::max(0.f, v)); };
        return {c(r), c(g), c(b), c(a)};
    }
};

inline Color4B::Color4B(const Color4F& c)
{
    const Color4F k = c.clamped();
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, while
    // 1 gives 255.5, cut to 255, so it can't overflow the byte.
    r = static_cast<uint8_t>(k.r * 255.f + 0.5f);
    g = static_cast<uint8_t>(k.g * 255.f + 0.5f);
    b = static_cast<uint8_t>(k.b * 255.f + 0.5f);
    a = static_cast<uint8_t>(k.a * 255.f + 0.5f);
}

} // namespace engine
