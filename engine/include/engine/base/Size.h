/*
 * Does component-wise arithmetic on extents, without clamping, so a subtraction can yield negative
 * sizes.
 */
#pragma once

#include "engine/base/Vec2.h"

namespace engine {

/// A width and height in pixels.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit here and in the conversion back, so a point never silently passes for a size.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    // Exact float comparison; sizes computed by different routes may differ in the last bits.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr explicit operator Vec2() const { return {width, height}; }

    static constexpr Size zero() { return {0.f, 0.f}; }
};

} // namespace engine
