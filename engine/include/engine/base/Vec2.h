/*
 * Supplies the plain value type for 2D positions and directions, with arithmetic that returns new
 * vectors and compound operators that change the left side. Equality and isZero() compare floats
 * exactly, without a tolerance.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or vector in pixels (design space unless a function says otherwise).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor isn't checked; getNormalized() tests the length itself before dividing.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths; compare against a squared
    // limit.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1, and
    // swapping them gives -1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    /// Angle from the positive x axis in radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    Vec2 getNormalized() const
    {
        const float len = length();
        // A zero vector has no direction and comes back as (0, 0) instead of NaN components.
        return len > 0.f ? Vec2(x / len, y / len) : Vec2();
    }
    bool isZero() const { return x == 0.f && y == 0.f; }

    static constexpr Vec2 zero() { return {0.f, 0.f}; }
    static constexpr Vec2 anchorMiddle() { return {0.5f, 0.5f}; }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

} // namespace engine
