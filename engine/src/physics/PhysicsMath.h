#pragma once

// Conversions and input checks shared by the physics sources. Chipmunk works in double precision;
// the engine in float pixels.

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
namespace physics {

inline cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }
inline Vec2 toVec2(const cpVect& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
inline bool isFinite(float v) { return std::isfinite(v); }
inline bool isFinite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool isFinite(const Size& s) { return std::isfinite(s.width) && std::isfinite(s.height); }
inline bool isFinite(const cpVect& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// A point or direction through a float transform, in double precision (no float round trip).
inline cpVect applyPoint(const AffineTransform& t, const cpVect& p)
{
    return cpv(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}
inline cpVect applyVector(const AffineTransform& t, const cpVect& v)
{
    return cpv(t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y);
}
inline bool isIdentity(const AffineTransform& t) { return t == AffineTransform::identity(); }
/// Only the linear part is the identity: the transform moves but neither turns nor scales.
inline bool isTranslation(const AffineTransform& t) { return t.a == 1.f && t.b == 0.f && t.c == 0.f && t.d == 1.f; }

/// The smallest extent a shape may have, in pixels: Chipmunk divides by areas and lengths.
constexpr float kMinExtent = 1.f;

constexpr const char* kTag = "physics";

} // namespace physics
} // namespace engine
