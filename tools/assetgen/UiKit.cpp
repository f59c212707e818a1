/*
 * Paints the pieces of a user interface, such as buttons, panels, coins and icons, by stacking
 * simple shapes on a canvas. Later shapes are blended over earlier ones, so the order of calls
 * within a function decides what stays visible. Icons are placed by their centre and scaled by one
 * size s, with offsets written as fractions of it. Most of them pass their drawing to shadowed,
 * which runs it twice, once for the shadow and once for the glyph; details in other colours are
 * painted after that.
 */
#include "UiKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {
namespace ui {

namespace {

constexpr float kPi = 3.14159265358979f;
// The colour comes from kInk, so changing that constant recolours the glyphs drawn through
// shadowed.
const Paint kWhite = Paint::flat(kInk);

/// Draws a glyph twice: a soft dark copy shifted down-right, then the white one.
void shadowed(float s, const std::function<void(const Paint&, float dx, float dy)>& draw)
{
    // 4 pixels at s = 100; below s = 37.5 the floor of 1.5 pixels takes over, so small icons keep
    // a visible shadow.
    const float off = std::max(1.5f, s * 0.04f);
    // The shadow goes first so that the glyph covers it. The callback must add dx and dy to every
    // coordinate once, and must not change state, because it runs twice.
    draw(Paint::flat(Rgba{0, 0, 0, 110}), off, off);
    draw(kWhite, 0.f, 0.f);
}

} // namespace

// Layers from back to front: outline, dark lip, face, gloss. A width above 16 and a height above 9
// leave every layer a positive size; the radius should be at least 3, as the lip and face subtract
// that much from it.
void button(Canvas& c, float x, float y, float w, float h, float radius, Rgba base)
{
    // At h = 100 the lip is 7 pixels: the face covers y + 3 to y + 90, the lip shows down to y +
    // 97, and the last 3 pixels are outline.
    const float lip = std::max(3.f, h * 0.07f);
    shape::roundRect(c, x, y, w, h, radius, Paint::flat(kOutline));
    // The darker lip shows below the face: the button stands up from the screen.
    shape::roundRect(c, x + 3.f, y + 3.f, w - 6.f, h - 6.f, radius - 3.f, Paint::flat(shade(base, 0.55f)));
    shape::roundRect(c, x + 3.f, y + 3.f, w - 6.f, h - 6.f - lip, radius - 3.f,
                     Paint::vertical(shade(base, 1.3f), shade(base, 0.9f), y + 3.f, y + h - lip));
    // The gloss fades from alpha 120 to 20 near its lower edge. At h = 100 it is about 39 pixels
    // tall and ends at y + 45, where its gradient ends too.
    shape::roundRect(c, x + 8.f, y + 6.f, w - 16.f, (h - lip) * 0.42f, std::max(2.f, radius - 8.f),
                     Paint::vertical(Rgba{255, 255, 255, 120}, Rgba{255, 255, 255, 20}, y + 6.f, y + h * 0.45f));
}

void roundButton(Canvas& c, float cx, float cy, float r, Rgba base)
{
    const float lip = std::max(3.f, r * 0.1f);
    shape::ellipse(c, cx, cy, r, r, Paint::flat(kOutline));
    shape::ellipse(c, cx, cy, r - 3.f, r - 3.f, Paint::flat(shade(base, 0.55f)));
    // Moving the face up by half the lip and shrinking it by the same half keeps its top level
    // with the dark disc, so the whole lip shows below. At r = 50 the lip is 5: the face has
    // radius 44.5 and spans cy - 47 to cy + 42, while the disc reaches cy + 47.
    shape::ellipse(c, cx, cy - lip * 0.5f, r - 3.f - lip * 0.5f, r - 3.f - lip * 0.5f,
                   Paint::vertical(shade(base, 1.3f), shade(base, 0.85f), cy - r, cy + r));
    shape::ellipse(c, cx, cy - r * 0.42f, r * 0.62f, r * 0.36f,
                   Paint::vertical(Rgba{255, 255, 255, 130}, Rgba{255, 255, 255, 15}, cy - r * 0.8f, cy - r * 0.1f));
}

// Nested rounded rectangles: a 2-pixel outline, the rim, then the interior. They are filled whole,
// not as frames, so a translucent top or bottom colour lets the rim's colour through. Both w and h
// must exceed twice the inset.
void panel(Canvas& c, float x, float y, float w, float h, float radius, float rimWidth, Rgba rim, Rgba top,
           Rgba bottom)
{
    shape::roundRect(c, x, y, w, h, radius, Paint::flat(kOutline));
    shape::roundRect(c, x + 2.f, y + 2.f, w - 4.f, h - 4.f, radius - 2.f,
                     Paint::vertical(shade(rim, 1.2f), shade(rim, 0.75f), y, y + h));
    // With rimWidth 10 the inset is 12, so the interior is 24 pixels narrower and lower than the
    // panel. The light line below reuses the same rectangle and radius and must change along with
    // it.
    const float inset = 2.f + rimWidth;
    shape::roundRect(c, x + inset, y + inset, w - 2.f * inset, h - 2.f * inset, std::max(2.f, radius - inset),
                     Paint::vertical(top, bottom, y + inset, y + h - inset));
    // A thin light line inside the rim catches the light.
    shape::roundRectFrame(c, x + inset, y + inset, w - 2.f * inset, h - 2.f * inset, std::max(2.f, radius - inset),
                          1.5f, Paint::flat(Rgba{255, 255, 255, 50}));
}

void coin(Canvas& c, float cx, float cy, float r)
{
    shape::ellipse(c, cx, cy, r, r, Paint::flat(kGoldDark));
    shape::ellipse(c, cx, cy, r * 0.88f, r * 0.88f, Paint::vertical(Rgba{255, 232, 120, 255}, kGold, cy - r, cy + r));
    // The ring lies outside the star, whose tips stop at 0.38 r. Below r = 15 the thickness stays
    // at 1.5 pixels instead of shrinking with the coin.
    shape::ring(c, cx, cy, r * 0.62f, std::max(1.5f, r * 0.1f), Paint::flat(Rgba{200, 140, 30, 255}));
    shape::star(c, cx, cy, r * 0.38f, r * 0.16f, 5, Paint::flat(Rgba{214, 150, 34, 255}));
    shape::ellipse(c, cx - r * 0.35f, cy - r * 0.42f, r * 0.22f, r * 0.12f, Paint::flat(Rgba{255, 255, 255, 150}));
}

// Two discs form the lobes and a triangle the point. At s = 100 the discs have radius 27 and
// centres 25.65 to either side, so they overlap slightly in the middle and leave no gap.
void heart(Canvas& c, float cx, float cy, float s, Rgba colour)
{
    const float r = s * 0.27f;
    // The three parts share one gradient tied to cy, not to their own boxes, so their colours
    // match row by row and no seam shows. This holds for an opaque colour; a translucent one would
    // build up where parts overlap.
    const Paint body = Paint::vertical(shade(colour, 1.25f), shade(colour, 0.8f), cy - s / 2, cy + s / 2);
    shape::ellipse(c, cx - r * 0.95f, cy - s * 0.12f, r, r, body);
    shape::ellipse(c, cx + r * 0.95f, cy - s * 0.12f, r, r, body);
    shape::polygon(c, {{cx - r * 1.9f, cy - s * 0.05f}, {cx + r * 1.9f, cy - s * 0.05f}, {cx, cy + s * 0.44f}}, body);
    shape::ellipse(c, cx - r * 1.05f, cy - s * 0.2f, r * 0.38f, r * 0.26f, Paint::flat(Rgba{255, 255, 255, 140}));
}

namespace glyph {

void play(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        // At s = 100 the triangle is 84 tall and runs from 29.4 left of the centre to 42 right of
        // it.
        const float h = s * 0.42f;
        shape::polygon(c, {{cx - h * 0.7f + dx, cy - h + dy}, {cx - h * 0.7f + dx, cy + h + dy},
                           {cx + h * 1.0f + dx, cy + dy}},
                       p);
    });
}

void pause(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        // At s = 100 the bars cover -28 to -10 and 10 to 28, an even gap of 20 around the centre.
        shape::roundRect(c, cx - s * 0.28f + dx, cy - s * 0.34f + dy, s * 0.18f, s * 0.68f, s * 0.04f, p);
        shape::roundRect(c, cx + s * 0.1f + dx, cy - s * 0.34f + dy, s * 0.18f, s * 0.68f, s * 0.04f, p);
    });
}

void speaker(Canvas& c, float cx, float cy, float s, bool on)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        // The shadow offset is already in x and y here, so the shapes below must not add dx or dy
        // again. The shift left by 0.18 s makes room for the waves or the cross.
        const float x = cx - s * 0.18f + dx, y = cy + dy;
        shape::roundRect(c, x - s * 0.22f, y - s * 0.12f, s * 0.16f, s * 0.24f, s * 0.03f, p);
        shape::polygon(c, {{x - s * 0.08f, y - s * 0.12f}, {x + s * 0.12f, y - s * 0.3f}, {x + s * 0.12f, y + s * 0.3f},
                           {x - s * 0.08f, y + s * 0.12f}},
                       p);
        if (on) {
            // Both waves are centred on the cone's wide edge and open to the right, 45 degrees
            // above and below the axis.
            shape::arc(c, x + s * 0.12f, y, s * 0.2f, s * 0.06f, -45.f, 45.f, p);
            shape::arc(c, x + s * 0.12f, y, s * 0.34f, s * 0.06f, -45.f, 45.f, p);
        } else {
            const float ox = x + s * 0.36f, r = s * 0.12f;
            shape::line(c, {ox - r, y - r}, {ox + r, y + r}, s * 0.07f, p);
            shape::line(c, {ox - r, y + r}, {ox + r, y - r}, s * 0.07f, p);
        }
    });
}

void share(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const Pt a{cx - s * 0.24f + dx, cy + dy}, b{cx + s * 0.22f + dx, cy - s * 0.24f + dy},
            d{cx + s * 0.22f + dx, cy + s * 0.24f + dy};
        // The links come before the dots, which then cover the line ends.
        shape::line(c, a, b, s * 0.06f, p);
        shape::line(c, a, d, s * 0.06f, p);
        for (const Pt& q : {a, b, d}) shape::ellipse(c, q.x, q.y, s * 0.11f, s * 0.11f, p);
    });
}

void star(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        // A five-tipped star reaches its full radius upwards but only about 0.81 of it downwards.
        // At s = 100 the 3-pixel shift evens this out: 39 above the centre and 37 below.
        shape::star(c, cx + dx, cy + s * 0.03f + dy, s * 0.42f, s * 0.18f, 5, p);
    });
}

void cart(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::line(c, {x - s * 0.38f, y - s * 0.26f}, {x - s * 0.26f, y - s * 0.26f}, s * 0.06f, p);
        // The basket narrows downwards: at s = 100 it is 64 wide at the top and 44 at the bottom.
        // The slanted post drawn next follows its left side down to the lower rail.
        shape::polygon(c, {{x - s * 0.28f, y - s * 0.18f}, {x + s * 0.36f, y - s * 0.18f}, {x + s * 0.26f, y + s * 0.1f},
                           {x - s * 0.18f, y + s * 0.1f}},
                       p);
        shape::line(c, {x - s * 0.28f, y - s * 0.26f}, {x - s * 0.16f, y + s * 0.16f}, s * 0.05f, p);
        shape::line(c, {x - s * 0.16f, y + s * 0.17f}, {x + s * 0.26f, y + s * 0.17f}, s * 0.05f, p);
        shape::ellipse(c, x - s * 0.12f, y + s * 0.28f, s * 0.07f, s * 0.07f, p);
        shape::ellipse(c, x + s * 0.2f, y + s * 0.28f, s * 0.07f, s * 0.07f, p);
    });
}

void backArrow(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::polygon(c, {{x - s * 0.36f, y}, {x - s * 0.02f, y - s * 0.3f}, {x - s * 0.02f, y + s * 0.3f}}, p);
        // The shaft starts 0.04 s inside the head, so the two join without a seam.
        shape::roundRect(c, x - s * 0.06f, y - s * 0.1f, s * 0.4f, s * 0.2f, s * 0.05f, p);
    });
}

void upArrow(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::polygon(c, {{x, y - s * 0.38f}, {x + s * 0.32f, y - s * 0.02f}, {x - s * 0.32f, y - s * 0.02f}}, p);
        // Same overlap as in backArrow, turned upright: the shaft begins 0.04 s above the head's
        // base.
        shape::roundRect(c, x - s * 0.12f, y - s * 0.06f, s * 0.24f, s * 0.4f, s * 0.05f, p);
    });
}

// Uses its own colours and dark outlines instead of shadowed. The shackle must be painted before
// the body, which hides the lower ends of its legs.
void padlock(Canvas& c, float cx, float cy, float s)
{
    const Paint metal = Paint::vertical(Rgba{236, 238, 244, 255}, Rgba{150, 156, 170, 255}, cy - s / 2, cy);
    // Angles grow clockwise on the picture, so 180 to 360 passes through the top and gives the
    // upper half circle. The wider dark arc leaves a thin outline around the metal one.
    shape::arc(c, cx, cy - s * 0.08f, s * 0.2f, s * 0.1f, 180.f, 360.f, Paint::flat(kOutline));
    shape::arc(c, cx, cy - s * 0.08f, s * 0.2f, s * 0.06f, 180.f, 360.f, metal);
    shape::line(c, {cx - s * 0.2f, cy - s * 0.08f}, {cx - s * 0.2f, cy + s * 0.02f}, s * 0.06f, metal);
    shape::line(c, {cx + s * 0.2f, cy - s * 0.08f}, {cx + s * 0.2f, cy + s * 0.02f}, s * 0.06f, metal);
    shape::roundRect(c, cx - s * 0.34f, cy - s * 0.02f, s * 0.68f, s * 0.44f, s * 0.08f, Paint::flat(kOutline));
    shape::roundRect(c, cx - s * 0.31f, cy + s * 0.01f, s * 0.62f, s * 0.38f, s * 0.06f,
                     Paint::vertical(Rgba{255, 214, 90, 255}, Rgba{206, 140, 30, 255}, cy, cy + s * 0.4f));
    shape::ellipse(c, cx, cy + s * 0.15f, s * 0.06f, s * 0.06f, Paint::flat(Rgba{70, 44, 10, 255}));
    // The slot starts at 0.17 s, above the round hole's lower edge at 0.21 s, so both merge into
    // one keyhole.
    shape::roundRect(c, cx - s * 0.025f, cy + s * 0.17f, s * 0.05f, s * 0.12f, s * 0.02f,
                     Paint::flat(Rgba{70, 44, 10, 255}));
}

void video(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::roundRect(c, x - s * 0.4f, y - s * 0.24f, s * 0.56f, s * 0.48f, s * 0.08f, p);
        shape::polygon(c, {{x + s * 0.18f, y - s * 0.06f}, {x + s * 0.4f, y - s * 0.2f}, {x + s * 0.4f, y + s * 0.2f},
                           {x + s * 0.18f, y + s * 0.06f}},
                       p);
    });
    // The play mark inside the camera's body.
    const float h = s * 0.13f;
    // Drawn after shadowed and without its offset: inside the callback it would take the glyph's
    // own colour and vanish, and before the call the body would cover it.
    shape::polygon(c, {{cx - s * 0.17f, cy - h}, {cx - s * 0.17f, cy + h}, {cx - s * 0.01f, cy}},
                   Paint::flat(Rgba{200, 60, 60, 255}));
}

void cross(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float r = s * 0.26f;
        // Round ends add half the stroke width, so at s = 100 the arms reach 32.5 from the centre
        // along each axis, not 26.
        shape::line(c, {cx - r + dx, cy - r + dy}, {cx + r + dx, cy + r + dy}, s * 0.13f, p);
        shape::line(c, {cx - r + dx, cy + r + dy}, {cx + r + dx, cy - r + dy}, s * 0.13f, p);
    });
}

void check(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const Pt a{cx - s * 0.28f + dx, cy + dy}, b{cx - s * 0.08f + dx, cy + s * 0.22f + dy},
            d{cx + s * 0.3f + dx, cy - s * 0.24f + dy};
        // Both strokes meet at b with equal width and round ends, which gives the corner a smooth
        // joint.
        shape::line(c, a, b, s * 0.12f, p);
        shape::line(c, b, d, s * 0.12f, p);
    });
}

void refresh(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy, r = s * 0.28f;
        // Sweeps 280 degrees clockwise from the upper right, leaving an 80-degree gap at the top
        // left for the arrowhead to point into.
        shape::arc(c, x, y, r, s * 0.09f, -60.f, 220.f, p);
        // Must match the arc's start angle, converted to radians for cos and sin. At s = 100 the
        // arc then starts 14 right of the centre and about 24 above it.
        const float a = -60.f * kPi / 180.f;
        const Pt tip{x + r * std::cos(a), y + r * std::sin(a)};
        // Despite its name, tip is the arc's end; the arrowhead surrounds it and its sharp corner
        // lies 0.16 s further left.
        shape::polygon(c, {{tip.x - s * 0.16f, tip.y - s * 0.04f}, {tip.x + s * 0.1f, tip.y - s * 0.16f},
                           {tip.x + s * 0.08f, tip.y + s * 0.12f}},
                       p);
    });
}

void download(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::roundRect(c, x - s * 0.09f, y - s * 0.36f, s * 0.18f, s * 0.34f, s * 0.04f, p);
        // The head overlaps the stem by 0.04 s and its point stops 0.04 s above the tray, which
        // keeps the tray a separate bar.
        shape::polygon(c, {{x - s * 0.26f, y - s * 0.06f}, {x + s * 0.26f, y - s * 0.06f}, {x, y + s * 0.22f}}, p);
        shape::roundRect(c, x - s * 0.34f, y + s * 0.26f, s * 0.68f, s * 0.1f, s * 0.04f, p);
    });
}

void gamepad(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::roundRect(c, x - s * 0.42f, y - s * 0.18f, s * 0.84f, s * 0.38f, s * 0.18f, p);
    });
    const Paint dark = Paint::flat(Rgba{60, 60, 80, 255});
    // Two bars crossing at cx - 0.2 s form the direction pad. Their corner radius is a fixed pixel
    // and does not scale with s. Pad and buttons follow the body, which would otherwise cover
    // them.
    shape::roundRect(c, cx - s * 0.3f, cy - s * 0.03f, s * 0.2f, s * 0.06f, 1.f, dark);
    shape::roundRect(c, cx - s * 0.23f, cy - s * 0.1f, s * 0.06f, s * 0.2f, 1.f, dark);
    shape::ellipse(c, cx + s * 0.18f, cy - s * 0.05f, s * 0.045f, s * 0.045f, Paint::flat(kRed));
    shape::ellipse(c, cx + s * 0.28f, cy + s * 0.04f, s * 0.045f, s * 0.045f, Paint::flat(kBlue));
}

void thumbUp(Canvas& c, float cx, float cy, float s)
{
    shadowed(s, [&](const Paint& p, float dx, float dy) {
        const float x = cx + dx, y = cy + dy;
        shape::roundRect(c, x - s * 0.36f, y - s * 0.06f, s * 0.16f, s * 0.38f, s * 0.03f, p);
        shape::roundRect(c, x - s * 0.16f, y - s * 0.08f, s * 0.48f, s * 0.4f, s * 0.08f, p);
        // The thumb's lower corners lie 0.02 s to 0.04 s below the fist's top edge, so thumb and
        // fist read as one shape, while a 0.04 s gap sets the cuff apart.
        shape::polygon(c, {{x - s * 0.16f, y - s * 0.04f}, {x - s * 0.02f, y - s * 0.38f}, {x + s * 0.1f, y - s * 0.36f},
                           {x + s * 0.06f, y - s * 0.06f}},
                       p);
    });
}

} // namespace glyph

} // namespace ui
} // namespace assetgen
