/*
 * Moves rectangles through a 2D affine matrix, and combines and inverts such matrices. The layout
 * is x' = a*x + c*y + tx and y' = b*x + d*y + ty.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

// Returns the upright box around the four moved corners, so a unit square turned by 45 degrees
// comes back with sides of about 1.414.
Rect AffineTransform::apply(const Rect& r) const
{
    const Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
    const Vec2 p2 = apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 p3 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// The result applies o first, then this: with this scaling by 2 and o moving x by 3, tx is 2 * 3 =
// 6.
AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const
{
    const float det = determinant();
    // A zero scale collapses the node; map everything to its origin rather than divide by zero.
    if (det == 0.f) return {0.f, 0.f, 0.f, 0.f, -tx, -ty};
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

} // namespace engine
