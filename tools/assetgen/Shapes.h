#pragma once

#include <vector>

#include "Canvas.h"

namespace assetgen {

struct Pt {
    float x = 0.f;
    float y = 0.f;
};

/// What a shape is filled with: one colour, or a vertical gradient from `top` at row y0 to `bottom` at row y1.
struct Paint {
    Rgba top;
    Rgba bottom;
    float y0 = 0.f;
    float y1 = 0.f;

    static Paint flat(Rgba c) { return {c, c, 0.f, 0.f}; }
    static Paint vertical(Rgba top, Rgba bottom, float y0, float y1) { return {top, bottom, y0, y1}; }
    Rgba at(float y) const;
};

Rgba shade(Rgba c, float k);
Rgba mix(Rgba a, Rgba b, float t);
Rgba withAlpha(Rgba c, uint8_t a);

/// Anti-aliased shapes in pixel coordinates (row 0 at the top), blended over what the canvas holds. Each edge is
/// covered by the share of the pixel inside it, so curves and slopes come out smooth at any size.
namespace shape {
void roundRect(Canvas& c, float x, float y, float w, float h, float radius, const Paint& paint);
/// The outline of a rounded rectangle, `thickness` wide inside its edge.
void roundRectFrame(Canvas& c, float x, float y, float w, float h, float radius, float thickness, const Paint& paint);
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Paint& paint);
void ring(Canvas& c, float cx, float cy, float r, float thickness, const Paint& paint);
/// A circular arc from angle a0 to a1 (degrees, 0 along +x, growing clockwise on the picture), round-ended.
void arc(Canvas& c, float cx, float cy, float r, float thickness, float a0, float a1, const Paint& paint);
/// A polygon of any shape (even-odd rule).
void polygon(Canvas& c, const std::vector<Pt>& points, const Paint& paint);
/// A stroke from a to b with round ends.
void line(Canvas& c, Pt a, Pt b, float width, const Paint& paint);
/// A soft light: `colour` at full strength in the middle of the ellipse, fading to nothing at its edge.
void glow(Canvas& c, float cx, float cy, float rx, float ry, Rgba colour);
/// A star of `points` tips, the first pointing up.
void star(Canvas& c, float cx, float cy, float outer, float inner, int points, const Paint& paint);
} // namespace shape

} // namespace assetgen
