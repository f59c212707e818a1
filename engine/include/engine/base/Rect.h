/*
 * Stores a corner and a size, from which the far edges and midpoints are computed on demand. The
 * tests and the union work on those edges, and sizes are expected to be non-negative: nothing
 * normalises them, and a negative width puts the maximum x below the minimum.
 */
#pragma once

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

/// An axis-aligned rectangle: origin is the corner with the smallest x and y.
/// (Texture rectangles use the image's top-left as origin; see Sprite.)
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }

    /// Edges included.
    bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const
    {
        // Strict comparisons make touching edges count as intersecting: spans 0..10 and 10..15
        // meet at x = 10, since 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const
    {
        // An empty rectangle still contributes its origin: uniting the default one with (5, 5, 10,
        // 10) gives (0, 0, 15, 15), so don't start an accumulation from zero().
        const float minX = std::min(getMinX(), r.getMinX());
        const float minY = std::min(getMinY(), r.getMinY());
        const float maxX = std::max(getMaxX(), r.getMaxX());
        const float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }

    static constexpr Rect zero() { return {}; }
};

} // namespace engine
