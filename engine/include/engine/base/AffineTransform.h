#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

/// 2D affine transform  x' = a x + c y + tx,  y' = b x + d y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Linear part only (for directions).
    Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    /// this applied after `other`: result(p) = this(other(p)).
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverse() const;
    float determinant() const { return a * d - b * c; }
    bool operator==(const AffineTransform& o) const
    {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

} // namespace engine
