/*
 * Draws smooth-edged shapes by measuring how far each nearby pixel's centre lies from the shape's
 * edge. Each shape gives fill() a bounding box and a signed distance function, and fill() turns
 * the distance into coverage and blends the paint by it. Lines and polygons share segmentDistance,
 * and a star is a polygon with computed corners. glow() has its own loop because it fades over its
 * whole radius and not just at the edge. No state is kept, so where shapes overlap only the order
 * of the calls matters.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

uint8_t lerp8(uint8_t a, uint8_t b, float t)
{
    return static_cast<uint8_t>(std::clamp(static_cast<float>(a) + (static_cast<float>(b) - a) * t, 0.f, 255.f));
}

/// Fills the pixels of the box whose centres lie within half a pixel of the shape, each by its coverage.
/// `distance` is the signed distance to the shape's edge in pixels, negative inside.
template <typename Distance>
void fill(Canvas& c, float x0, float y0, float x1, float y1, const Paint& paint, Distance distance)
{
    // The box is widened by a pixel to catch partly covered edge pixels, then clipped, so shapes
    // may hang over the canvas border.
    const int i0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int j0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int i1 = std::min(c.width() - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int j1 = std::min(c.height() - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int j = j0; j <= j1; ++j) {
        const float py = static_cast<float>(j) + 0.5f;
        // Paint varies only with y, so one lookup per row is enough.
        const Rgba colour = paint.at(py);
        for (int i = i0; i <= i1; ++i) {
            // A centre half a pixel inside gets full coverage, one on the edge 0.5, one 0.25
            // outside 0.25.
            const float coverage = std::clamp(0.5f - distance(static_cast<float>(i) + 0.5f, py), 0.f, 1.f);
            if (coverage <= 0.f) continue;
            c.blend(i, j, withAlpha(colour, static_cast<uint8_t>(colour.a * coverage + 0.5f)));
        }
    }
}

float roundRectDistance(float px, float py, float x, float y, float w, float h, float r)
{
    const float hx = w * 0.5f, hy = h * 0.5f;
    // A radius above half the shorter side is cut to it, which gives a pill shape and not a broken
    // outline.
    r = std::min(r, std::min(hx, hy));
    const float qx = std::fabs(px - (x + hx)) - (hx - r);
    const float qy = std::fabs(py - (y + hy)) - (hy - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Estimates the distance by dividing the scaled radius error by the length of its gradient, since
// an exact answer would need an iterative solution. With radii 10 and 5, a point 6 below the
// centre has k0 = 1.2 and k1 = 0.24, giving 1.2 * 0.2 / 0.24 = 1 pixel outside.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry)
{
    const float dx = px - cx, dy = py - cy;
    const float k0 = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
    const float k1 = std::sqrt((dx / (rx * rx)) * (dx / (rx * rx)) + (dy / (ry * ry)) * (dy / (ry * ry)));
    // At the centre both terms are zero and the quotient undefined, so the depth there is given
    // directly.
    if (k1 <= 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.f) / k1;
}

float segmentDistance(float px, float py, Pt a, Pt b)
{
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float len2 = vx * vx + vy * vy;
    // `t` is held to 0..1 so that points past an end measure to that end, which rounds the ends of
    // lines. A segment of no length uses `a`, so it becomes a dot.
    const float t = len2 > 0.f ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.f, 1.f) : 0.f;
    const float dx = px - (a.x + vx * t), dy = py - (a.y + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

Rgba Paint::at(float y) const
{
    // A range without height takes the top colour throughout, which also avoids dividing by zero.
    if (y1 <= y0) return top;
    const float t = std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
    return mix(top, bottom, t);
}

Rgba shade(Rgba c, float k)
{
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Rgba mix(Rgba a, Rgba b, float t)
{
    return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

Rgba withAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

namespace shape {

void roundRect(Canvas& c, float x, float y, float w, float h, float radius, const Paint& paint)
{
    if (w <= 0.f || h <= 0.f) return;
    fill(c, x, y, x + w, y + h, paint,
         [=](float px, float py) { return roundRectDistance(px, py, x, y, w, h, radius); });
}

void roundRectFrame(Canvas& c, float x, float y, float w, float h, float radius, float thickness, const Paint& paint)
{
    if (w <= 0.f || h <= 0.f) return;
    fill(c, x, y, x + w, y + h, paint, [=](float px, float py) {
        const float d = roundRectDistance(px, py, x, y, w, h, radius);
        // Cuts the inside out of the solid shape: at thickness 4, a point 6 deep gets max(-6, 2) =
        // 2 and counts as outside, while one 2 deep gets -2 and is painted.
        return std::max(d, -thickness - d);
    });
}

void ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Paint& paint)
{
    if (rx <= 0.f || ry <= 0.f) return;
    fill(c, cx - rx, cy - ry, cx + rx, cy + ry, paint,
         [=](float px, float py) { return ellipseDistance(px, py, cx, cy, rx, ry); });
}

void ring(Canvas& c, float cx, float cy, float r, float thickness, const Paint& paint)
{
    const float half = thickness * 0.5f;
    fill(c, cx - r - half, cy - r - half, cx + r + half, cy + r + half, paint, [=](float px, float py) {
        const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        return std::fabs(d - r) - half;
    });
}

// Angles are in degrees, with 0 pointing right and growing clockwise on screen because y runs
// down. `a1` must not be below `a0`, or just the two end dots appear.
void arc(Canvas& c, float cx, float cy, float r, float thickness, float a0, float a1, const Paint& paint)
{
    const float half = thickness * 0.5f;
    const float s0 = a0 * kPi / 180.f, s1 = a1 * kPi / 180.f;
    const Pt e0{cx + r * std::cos(s0), cy + r * std::sin(s0)};
    const Pt e1{cx + r * std::cos(s1), cy + r * std::sin(s1)};
    fill(c, cx - r - half, cy - r - half, cx + r + half, cy + r + half, paint, [=](float px, float py) {
        // atan2 yields -180 to 180 degrees, so the angle is turned into the full circle that
        // starts at `a0`. For an arc from 270 to 360, a point at -45 becomes 315 and falls inside.
        float a = std::atan2(py - cy, px - cx);
        while (a < s0) a += 2.f * kPi;
        while (a > s0 + 2.f * kPi) a -= 2.f * kPi;
        if (a <= s1) {
            const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            return std::fabs(d - r) - half;
        }
        // Outside the sweep, the distance to the nearer end point gives the arc round caps.
        const float d0 = std::sqrt((px - e0.x) * (px - e0.x) + (py - e0.y) * (py - e0.y));
        const float d1 = std::sqrt((px - e1.x) * (px - e1.x) + (py - e1.y) * (py - e1.y));
        return std::min(d0, d1) - half;
    });
}

void polygon(Canvas& c, const std::vector<Pt>& points, const Paint& paint)
{
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Pt& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    fill(c, x0, y0, x1, y1, paint, [&points](float px, float py) {
        float best = 1e9f;
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Pt a = points[j], b = points[i];
            best = std::min(best, segmentDistance(px, py, a, b));
            // Even-odd test: each edge crossed to the right of the point flips `in`. Comparing
            // with a strict > on both ends counts a shared corner once and skips level edges, so
            // the division never meets a zero height.
            if ((b.y > py) != (a.y > py) && px < (a.x - b.x) * (py - b.y) / (a.y - b.y) + b.x) in = !in;
        }
        return in ? -best : best;
    });
}

void line(Canvas& c, Pt a, Pt b, float width, const Paint& paint)
{
    const float half = width * 0.5f;
    fill(c, std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
         std::max(a.y, b.y) + half, paint, [=](float px, float py) { return segmentDistance(px, py, a, b) - half; });
}

void glow(Canvas& c, float cx, float cy, float rx, float ry, Rgba colour)
{
    const int j0 = std::max(0, static_cast<int>(cy - ry)), j1 = std::min(c.height(), static_cast<int>(cy + ry) + 1);
    const int i0 = std::max(0, static_cast<int>(cx - rx)), i1 = std::min(c.width(), static_cast<int>(cx + rx) + 1);
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const float dx = (static_cast<float>(i) + 0.5f - cx) / rx, dy = (static_cast<float>(j) + 0.5f - cy) / ry;
            const float k = 1.f - std::sqrt(dx * dx + dy * dy);
            // Squaring makes the light fall off quickly: halfway out, an alpha of 230 is down to
            // 57. It reaches zero at the rim, so no edge smoothing is needed.
            if (k > 0.f) c.blend(i, j, withAlpha(colour, static_cast<uint8_t>(static_cast<float>(colour.a) * k * k)));
        }
}

void star(Canvas& c, float cx, float cy, float outer, float inner, int points, const Paint& paint)
{
    std::vector<Pt> tips;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and alternates outer and inner corners; with five points they are 36
        // degrees apart.
        const float a = -kPi / 2.f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        tips.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(c, tips, paint);
}

} // namespace shape

} // namespace assetgen
