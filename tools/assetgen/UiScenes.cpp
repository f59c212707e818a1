/*
 * Paints the large menu pictures from code: backdrops, splash, emblem, map cards and upgrade guns.
 * The public entry at the end picks a painter by image id; the painter makes a canvas of the asked
 * size, fills it back to front, and returns it by value. Layers are never sorted, so the order of
 * the calls decides what covers what. Nothing is shared between pictures: where chance is needed,
 * a painter seeds its own number source and passes it by reference to its helpers. Each helper
 * moves that source on, so adding, removing or reordering a random step changes the shapes drawn
 * after it in the same picture.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Shapes.h"
#include "UiKit.h"
#include "UiPictures.h"

namespace assetgen {

namespace {

/// A small deterministic random source: the same picture every run.
class Dice {
public:
    // Any seed works, zero included, because the step below adds a non-zero constant.
    explicit Dice(uint32_t seed) : mState(seed) {}
    float next()
    {
        // The unsigned product wraps at 32 bits, which the language defines, so the sequence
        // depends on nothing but the seed.
        mState = mState * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1: the
        // largest is 16777215 / 16777216. Callers rely on this to keep their ranges.
        return static_cast<float>(mState >> 8) / 16777216.f;
    }

private:
    uint32_t mState;
};

// Fills the whole canvas, blending from `top` at row `y0` to `bottom` at row `y1`. The two rows
// may span less than the height, as when a sky has to reach its last colour at the horizon.
void gradient(Canvas& c, Rgba top, Rgba bottom, float y0, float y1)
{
    // The rectangle starts two pixels outside the canvas on every side, so its own edges never
    // show as a border.
    shape::roundRect(c, -2.f, -2.f, static_cast<float>(c.width()) + 4.f, static_cast<float>(c.height()) + 4.f, 0.f,
                     Paint::vertical(top, bottom, y0, y1));
}

/// Darkens the edges and corners, drawing the eye to the middle.
void vignette(Canvas& c, float strength)
{
    // Half sizes turn pixel positions into -1 to 1 on both axes, so the shading is an ellipse that
    // follows the picture's proportions. `strength` must stay within 0 to 1, or the alpha below
    // leaves the range of a byte.
    const float cx = static_cast<float>(c.width()) / 2.f, cy = static_cast<float>(c.height()) / 2.f;
    for (int j = 0; j < c.height(); ++j)
        for (int i = 0; i < c.width(); ++i) {
            const float dx = (static_cast<float>(i) - cx) / cx, dy = (static_cast<float>(j) - cy) / cy;
            // Nothing darkens until the squared distance passes 0.35. The middle of an edge gives
            // (1 - 0.35) / 1.4 = 0.46, and a corner gives 1.18, clamped to 1; at strength 0.6
            // those are alphas of about 71 and 153.
            const float d = std::clamp((dx * dx + dy * dy - 0.35f) / 1.4f, 0.f, 1.f);
            if (d > 0.f) c.blend(i, j, Rgba{0, 0, 0, static_cast<uint8_t>(255.f * strength * d)});
        }
}

/// A ridge line across the picture: peaks between `low` and `high` (rows), filled down to the bottom.
void ridge(Canvas& c, Dice& dice, float low, float high, int peaks, const Paint& paint)
{
    // Rows grow downwards, so `low` is the larger number. `peaks` must be above zero because it
    // divides the width; it counts the gaps, and peaks + 1 summits are drawn, the first and last
    // on the picture's sides.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The outline starts and ends beyond the sides and below the bottom, which leaves the ridge
    // line as the visible edge.
    std::vector<Pt> outline = {{-10.f, h + 2.f}, {-10.f, low}};
    for (int k = 0; k <= peaks; ++k) {
        const float x = w * static_cast<float>(k) / static_cast<float>(peaks);
        // A valley point half a step before each summit, raised by up to a quarter of the range.
        // With low 200 and high 100, valleys fall in rows 175 to 200 and summits in rows 100 to
        // 140, so the two never swap.
        outline.push_back({x - w / static_cast<float>(peaks) * 0.5f, low - (low - high) * 0.25f * dice.next()});
        outline.push_back({x, high + (low - high) * 0.4f * dice.next()});
    }
    outline.push_back({w + 10.f, low});
    outline.push_back({w + 10.f, h + 2.f});
    shape::polygon(c, outline, paint);
}

// Scatters `count` white dots between the top and row `maxY`. Each star takes four numbers from
// `dice`: x, y, radius and opacity. The opacity stays below 250 and so fits its byte.
void stars(Canvas& c, Dice& dice, int count, float maxY)
{
    for (int k = 0; k < count; ++k) {
        const float x = dice.next() * static_cast<float>(c.width()), y = dice.next() * maxY;
        const float r = 0.8f + dice.next() * 1.6f;
        shape::ellipse(c, x, y, r, r, Paint::flat(Rgba{255, 255, 255, static_cast<uint8_t>(120 + dice.next() * 130)}));
    }
}

// A tree standing on row `base`: a trunk and three overlapping triangles, each lower and wider
// than the one before. For a height of 100 the tips are 100, 78 and 56 above the base and the
// lowest skirt ends at 14, so that much of the 25-high trunk shows.
void pine(Canvas& c, float x, float base, float height, Rgba colour)
{
    const Paint p = Paint::flat(colour);
    shape::roundRect(c, x - height * 0.04f, base - height * 0.25f, height * 0.08f, height * 0.25f, 1.f, p);
    for (int k = 0; k < 3; ++k) {
        const float top = base - height * (1.f - static_cast<float>(k) * 0.22f);
        const float half = height * (0.2f + static_cast<float>(k) * 0.08f);
        shape::polygon(c, {{x, top}, {x + half, top + height * 0.42f}, {x - half, top + height * 0.42f}}, p);
    }
}

/// The menu's backdrop: a dusk sky over mountains, a glowing horizon, a dark ground where the buttons stand.
Canvas menuBackdrop(int w, int h, uint32_t seed)
{
    Canvas c(w, h);
    const float fh = static_cast<float>(h), fw = static_cast<float>(w);
    Dice dice(seed);
    // The sky reaches its warm colour at 0.68 of the height, about where the far ridge begins, so
    // the brightest part lies behind the summits.
    gradient(c, Rgba{14, 20, 58, 255}, Rgba{242, 128, 66, 255}, 0.f, fh * 0.68f);
    stars(c, dice, 90, fh * 0.4f);
    shape::glow(c, fw * 0.5f, fh * 0.66f, fw * 0.42f, fh * 0.4f, Rgba{255, 200, 120, 110});
    shape::ellipse(c, fw * 0.5f, fh * 0.64f, fh * 0.09f, fh * 0.09f, Paint::flat(Rgba{255, 236, 190, 230}));
    // The far ridge is lighter and taller, the near one darker and lower. The near one must come
    // second to overlap it and give depth.
    ridge(c, dice, fh * 0.66f, fh * 0.42f, 7, Paint::flat(Rgba{96, 52, 96, 255}));
    ridge(c, dice, fh * 0.72f, fh * 0.55f, 11, Paint::flat(Rgba{58, 30, 66, 255}));
    shape::roundRect(c, -2.f, fh * 0.74f, fw + 4.f, fh * 0.3f, 0.f,
                     Paint::vertical(Rgba{34, 22, 44, 255}, Rgba{12, 8, 18, 255}, fh * 0.74f, fh));
    for (int k = 0; k < 14; ++k) {
        // Each pine has its own fourteenth of the width and moves by at most 0.6 of it, so the
        // trees look irregular but keep their order and cannot land on the same spot.
        const float x = fw * (static_cast<float>(k) + dice.next() * 0.6f) / 14.f;
        // The base lies at 0.76 of the height, a little below the ground's upper edge at 0.74, so
        // the trunks stand in the ground instead of floating above it.
        pine(c, x, fh * 0.76f, fh * (0.1f + dice.next() * 0.08f), Rgba{22, 14, 30, 255});
    }
    // Comes last so that it darkens the ground and trees along with the sky.
    vignette(c, 0.55f);
    return c;
}

/// The upgrade and shop screens' backdrop: an armoury wall of steel plates with rivets under a cool light.
Canvas armouryBackdrop(int w, int h)
{
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    gradient(c, Rgba{52, 60, 86, 255}, Rgba{18, 20, 32, 255}, 0.f, fh);
    const float pw = fw / 6.f, ph = fh / 4.f;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            // Odd rows move half a plate to the right, which staggers the joints like brickwork.
            // With plates 100 wide, even rows start at -25, 75, 175 and odd rows at 25, 125, 225.
            const float x = static_cast<float>(col) * pw + (row % 2 ? pw * 0.5f : 0.f) - pw * 0.25f;
            const float y = static_cast<float>(row) * ph;
            // A dark frame for the seam and a faint white one two pixels further in, which
            // together read as a bevelled edge.
            shape::roundRectFrame(c, x + 4.f, y + 4.f, pw - 8.f, ph - 8.f, 10.f, 3.f, Paint::flat(Rgba{0, 0, 0, 60}));
            shape::roundRectFrame(c, x + 6.f, y + 6.f, pw - 12.f, ph - 12.f, 8.f, 1.5f,
                                  Paint::flat(Rgba{255, 255, 255, 18}));
            for (float rx : {x + 18.f, x + pw - 18.f})
                for (float ry : {y + 18.f, y + ph - 18.f})
                    shape::ellipse(c, rx, ry, 4.f, 4.f, Paint::flat(Rgba{150, 160, 190, 70}));
        }
    // A light from the top, fading out smoothly, and hazard stripes along the floor.
    shape::glow(c, fw / 2.f, 0.f, fw * 0.55f, fh * 0.6f, Rgba{150, 190, 255, 60});
    // Each stripe is 30 wide with a gap of 30, and leans 24 to the right over its height of 24.
    // Starting at -40 lets the top of the first one reach into the left corner.
    for (float x = -40.f; x < fw + 40.f; x += 60.f)
        shape::polygon(c, {{x, fh}, {x + 30.f, fh}, {x + 54.f, fh - 24.f}, {x + 24.f, fh - 24.f}},
                       Paint::flat(Rgba{230, 180, 40, 110}));
    vignette(c, 0.6f);
    return c;
}

/// The game's emblem: a shield with a star, crossed rifles behind it and wings to both sides.
void emblem(Canvas& c, float cx, float cy, float scale)
{
    // The gradient is tied to the emblem's centre and scale, not to each shape, so the feathers
    // and the shield's rim share one fall of light.
    const Paint gold = Paint::vertical(Rgba{255, 232, 130, 255}, Rgba{214, 130, 24, 255}, cy - 80.f * scale,
                                       cy + 80.f * scale);
    const Paint dark = Paint::flat(ui::kOutline);
    // Wings: five feathers a side, longest at the top.
    for (float side : {-1.f, 1.f}) {
        for (int k = 0; k < 5; ++k) {
            // In units of `scale` the feathers are 250, 214, 178, 142 and 106 long. They begin 60
            // from the centre, inside the shield's half-width of 78, so the shield drawn later
            // hides their roots. The wing tips therefore reach 310 to each side.
            const float len = (250.f - static_cast<float>(k) * 36.f) * scale;
            const float y = cy - 40.f * scale + static_cast<float>(k) * 22.f * scale;
            const float x0 = cx + side * 60.f * scale, x1 = x0 + side * len;
            const float droop = static_cast<float>(k) * 8.f * scale;
            shape::polygon(c, {{x0, y - 14.f * scale}, {x1, y - 8.f * scale + droop}, {x1 - side * 14.f * scale, y + 10.f * scale + droop},
                               {x0, y + 14.f * scale}},
                           dark);
            // The same feather slightly smaller on top of the dark one, which leaves a dark
            // outline around it.
            shape::polygon(c, {{x0, y - 10.f * scale}, {x1 - side * 6.f * scale, y - 6.f * scale + droop},
                               {x1 - side * 16.f * scale, y + 6.f * scale + droop}, {x0, y + 10.f * scale}},
                           gold);
        }
    }
    // Crossed rifles.
    for (float side : {-1.f, 1.f}) {
        // `a` is the butt at the lower end and `b` the muzzle at the upper end on the other side;
        // flipping `side` mirrors the rifle and makes the cross.
        const Pt a{cx - side * 110.f * scale, cy + 70.f * scale}, b{cx + side * 110.f * scale, cy - 70.f * scale};
        shape::line(c, a, b, 20.f * scale, dark);
        shape::line(c, a, b, 12.f * scale, Paint::flat(Rgba{110, 114, 130, 255}));
        // The first quarter of the line, wider than the barrel but narrower than the dark line
        // beneath, forms the wooden stock and keeps an outline.
        shape::line(c, a, {a.x + (b.x - a.x) * 0.25f, a.y + (b.y - a.y) * 0.25f}, 16.f * scale,
                    Paint::flat(Rgba{130, 84, 44, 255}));
    }
    // The shield.
    const float sw = 78.f * scale, sh = 92.f * scale;
    const std::vector<Pt> outline = {{cx - sw, cy - sh}, {cx + sw, cy - sh}, {cx + sw, cy + sh * 0.2f},
                                     {cx, cy + sh * 1.05f}, {cx - sw, cy + sh * 0.2f}};
    shape::polygon(c, outline, dark);
    std::vector<Pt> inner;
    // Shrinks the outline towards the emblem's centre and lifts it a little. At scale 1 the gold
    // rim leaves about 7 dark units at the top and nearly 12 at the lower tip, so the border is
    // heavier below.
    for (const Pt& p : outline) inner.push_back({cx + (p.x - cx) * 0.9f, cy + (p.y - cy) * 0.9f - 2.f * scale});
    shape::polygon(c, inner, gold);
    std::vector<Pt> field;
    for (const Pt& p : outline) field.push_back({cx + (p.x - cx) * 0.76f, cy + (p.y - cy) * 0.76f - 4.f * scale});
    shape::polygon(c, field, Paint::vertical(Rgba{200, 50, 40, 255}, Rgba{110, 20, 24, 255}, cy - sh, cy + sh));
    shape::star(c, cx, cy - 6.f * scale, 46.f * scale, 19.f * scale, 5, Paint::flat(ui::kOutline));
    shape::star(c, cx, cy - 6.f * scale, 40.f * scale, 16.f * scale, 5, Paint::flat(Rgba{255, 244, 210, 255}));
}

// The emblem alone on an otherwise unpainted canvas. Its size follows the height: 220 units fit
// from top to bottom, while the wings span 620, so the picture must be about 2.8 times as wide as
// high to hold them whole.
Canvas logo(int w, int h)
{
    Canvas c(w, h);
    emblem(c, static_cast<float>(w) / 2.f, static_cast<float>(h) / 2.f - 4.f, static_cast<float>(h) / 220.f);
    return c;
}

// The start picture: the emblem before a warm glow, with a gold bar below. The glow and the emblem
// share one centre and must move together. The emblem's scale is fixed, so its wings take about
// 806 pixels whatever the picture's size.
Canvas splash(int w, int h)
{
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    gradient(c, Rgba{30, 34, 60, 255}, Rgba{8, 8, 16, 255}, 0.f, fh);
    shape::glow(c, fw / 2.f, fh * 0.47f, fw * 0.45f, fh * 0.55f, Rgba{255, 170, 60, 90});
    emblem(c, fw / 2.f, fh * 0.47f, 1.3f);
    shape::roundRect(c, fw * 0.3f, fh * 0.8f, fw * 0.4f, 6.f, 3.f, Paint::flat(Rgba{250, 196, 54, 200}));
    vignette(c, 0.6f);
    return c;
}

/// Draws `src` into `dst` at (x, y) through a rounded-rectangle mask.
void blitRounded(Canvas& dst, const Canvas& src, int x, int y, float radius)
{
    const float w = static_cast<float>(src.width()), h = static_cast<float>(src.height());
    const std::vector<uint8_t>& px = src.pixels();
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) {
            // Distance from the pixel's centre to the rounded outline, negative inside. `qx` and
            // `qy` are positive beyond the straight part of a side; where both are, the corner's
            // circle decides.
            const float qx = std::fabs(static_cast<float>(i) + 0.5f - w / 2.f) - (w / 2.f - radius);
            const float qy = std::fabs(static_cast<float>(j) + 0.5f - h / 2.f) - (h / 2.f - radius);
            const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
            // Turns the distance into coverage with an edge one pixel wide. At width 100 and
            // radius 18, the first pixel of a middle row has d = -0.5 and is kept whole; the
            // corner pixel has d of about 6.7 and is skipped.
            const float cover = std::clamp(0.5f - d, 0.f, 1.f);
            if (cover <= 0.f) continue;
            // Pixels are four bytes each, row after row without padding. The widening to `size_t`
            // comes before the multiplication, so a large picture cannot overflow an int.
            const size_t k = (static_cast<size_t>(j) * static_cast<size_t>(src.width()) + static_cast<size_t>(i)) * 4;
            // Coverage scales the source's own alpha, so pixels that were already translucent stay
            // so.
            dst.blend(x + i, y + j, Rgba{px[k], px[k + 1], px[k + 2], static_cast<uint8_t>(px[k + 3] * cover)});
        }
}

// The colours of one map. `near` paints the front ridge or the city's buildings, and for most maps
// a lighter shade of it also edges the ground.
struct MapTheme {
    Rgba skyTop, skyBottom, far, near, ground;
};

/// A landscape of the map's kind: meadow, desert, jungle, city at night, snow, volcano.
Canvas landscape(int w, int h, int map)
{
    static const MapTheme themes[] = {
        {{90, 170, 240, 255}, {200, 236, 255, 255}, {110, 170, 120, 255}, {60, 140, 60, 255}, {110, 76, 44, 255}},
        {{240, 150, 60, 255}, {255, 224, 150, 255}, {214, 150, 80, 255}, {190, 120, 60, 255}, {150, 96, 50, 255}},
        {{30, 90, 90, 255}, {120, 200, 170, 255}, {30, 110, 80, 255}, {20, 80, 50, 255}, {60, 44, 30, 255}},
        {{20, 16, 60, 255}, {90, 50, 130, 255}, {50, 40, 90, 255}, {30, 26, 60, 255}, {40, 40, 50, 255}},
        {{120, 160, 220, 255}, {230, 240, 255, 255}, {200, 214, 236, 255}, {240, 246, 255, 255}, {150, 170, 200, 255}},
        {{60, 10, 10, 255}, {220, 90, 30, 255}, {90, 30, 24, 255}, {50, 16, 14, 255}, {30, 10, 10, 255}},
    };
    // `map` counts from 1; zero would give a negative index. A number above 6 reuses a theme's
    // colours but gets none of the extras below, since those compare `map` itself.
    const MapTheme& t = themes[(map - 1) % 6];
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Each map has its own seed, so the ridges differ in shape as well as colour.
    Dice dice(static_cast<uint32_t>(map) * 7919u);
    gradient(c, t.skyTop, t.skyBottom, 0.f, fh * 0.7f);
    switch (map) {
    case 1: // meadow: sun and clouds
        shape::ellipse(c, fw * 0.75f, fh * 0.2f, fh * 0.09f, fh * 0.09f, Paint::flat(Rgba{255, 246, 180, 255}));
        // Each cloud is three overlapping puffs, the outer two set 7.2 pixels lower than the
        // middle one.
        for (float x : {fw * 0.22f, fw * 0.55f})
            for (float dx : {-24.f, 0.f, 24.f})
                shape::ellipse(c, x + dx, fh * 0.28f + std::fabs(dx) * 0.3f, 26.f, 16.f,
                               Paint::flat(Rgba{255, 255, 255, 220}));
        break;
    case 4: // night: moon and stars
        stars(c, dice, 40, fh * 0.5f);
        shape::ellipse(c, fw * 0.72f, fh * 0.2f, fh * 0.08f, fh * 0.08f, Paint::flat(Rgba{240, 240, 210, 255}));
        break;
    case 6: // volcano: glowing ash
        for (int k = 0; k < 30; ++k)
            shape::ellipse(c, dice.next() * fw, dice.next() * fh * 0.6f, 2.f, 2.f, Paint::flat(Rgba{255, 170, 60, 200}));
        break;
    default: shape::ellipse(c, fw * 0.7f, fh * 0.24f, fh * 0.1f, fh * 0.1f, Paint::flat(Rgba{255, 250, 220, 160}));
    }
    ridge(c, dice, fh * 0.66f, fh * 0.34f, 4, Paint::flat(t.far));
    if (map == 4) { // a skyline
        for (int k = 0; k < 9; ++k) {
            // Nine buildings of equal width, 0.2 to 0.5 of the picture's height, all standing on
            // the same row.
            const float bw = fw / 9.f, bh = fh * (0.2f + dice.next() * 0.3f);
            const float x = static_cast<float>(k) * bw;
            shape::roundRect(c, x + 2.f, fh * 0.74f - bh, bw - 4.f, bh + 4.f, 2.f, Paint::flat(t.near));
            // Every window position takes one number and about six in ten are lit. Taller
            // buildings use more numbers, so a change of picture height also alters the buildings
            // that follow.
            for (float wy = fh * 0.74f - bh + 10.f; wy < fh * 0.7f; wy += 14.f)
                if (dice.next() > 0.4f)
                    shape::roundRect(c, x + bw * 0.35f, wy, 6.f, 6.f, 1.f, Paint::flat(Rgba{255, 220, 120, 230}));
        }
    } else {
        ridge(c, dice, fh * 0.76f, fh * 0.55f, 6, Paint::flat(t.near));
    }
    if (map == 6) {
        // A cone with a flat top, then the lava, which shares the two crater corners and narrows
        // as it runs down. The lava has to follow the cone or it would be hidden.
        shape::polygon(c, {{fw * 0.3f, fh * 0.74f}, {fw * 0.46f, fh * 0.32f}, {fw * 0.56f, fh * 0.32f}, {fw * 0.72f, fh * 0.74f}},
                       Paint::flat(Rgba{40, 14, 12, 255}));
        shape::polygon(c, {{fw * 0.46f, fh * 0.32f}, {fw * 0.56f, fh * 0.32f}, {fw * 0.53f, fh * 0.5f}, {fw * 0.49f, fh * 0.46f}},
                       Paint::flat(Rgba{255, 120, 30, 255}));
    }
    // The trunks end at 0.8 of the height, below the ground's top at 0.78; the ground is painted
    // later and covers their feet.
    if (map == 3)
        for (int k = 0; k < 6; ++k) pine(c, fw * (0.08f + 0.17f * static_cast<float>(k)), fh * 0.8f, fh * 0.26f, Rgba{14, 60, 34, 255});
    if (map == 2) { // a cactus
        const Paint green = Paint::flat(Rgba{60, 130, 60, 255});
        shape::roundRect(c, fw * 0.7f, fh * 0.5f, 14.f, fh * 0.28f, 7.f, green);
        shape::roundRect(c, fw * 0.7f - 16.f, fh * 0.58f, 10.f, 30.f, 5.f, green);
        shape::roundRect(c, fw * 0.7f + 20.f, fh * 0.55f, 10.f, 34.f, 5.f, green);
    }
    // The ground the soldier runs on, a pit in it.
    const float gy = fh * 0.78f;
    // The pit is simply the space between two slabs, with the layers behind showing through. For a
    // width of 300 the left slab ends at 134 and the right one starts at 180. The edging below
    // repeats the same numbers and must change with them.
    shape::roundRect(c, -4.f, gy, fw * 0.46f, fh - gy + 4.f, 0.f, Paint::flat(t.ground));
    shape::roundRect(c, fw * 0.6f, gy, fw * 0.44f, fh - gy + 4.f, 0.f, Paint::flat(t.ground));
    // The ground's edge is white for snow, glowing orange for the volcano, and otherwise a lighter
    // tone of the near ridge.
    const Rgba top = map == 5 ? Rgba{255, 255, 255, 255} : map == 6 ? Rgba{255, 110, 30, 255} : shade(t.near, 1.3f);
    shape::roundRect(c, -4.f, gy, fw * 0.46f, 8.f, 0.f, Paint::flat(top));
    shape::roundRect(c, fw * 0.6f, gy, fw * 0.44f, 8.f, 0.f, Paint::flat(top));
    return c;
}

/// A map's card: its landscape in a gold frame, its place in the campaign as a row of stars along the bottom.
Canvas mapCard(const ImageSpec& item, int map)
{
    Canvas c(item.width, item.height);
    const float w = static_cast<float>(item.width), h = static_cast<float>(item.height);
    shape::roundRect(c, 0.f, 0.f, w, h, 30.f, Paint::flat(ui::kOutline));
    // Three pixels in, with a radius three smaller, so the dark outline keeps an even width round
    // the corners.
    shape::roundRect(c, 3.f, 3.f, w - 6.f, h - 6.f, 27.f, Paint::vertical(shade(ui::kGold, 1.2f), ui::kGoldDark, 0.f, h));
    const int inset = 14;
    // The landscape is painted at the size of the opening, not scaled down to it. The temporary
    // canvas lives until the call returns, long enough for its pixels to be read.
    blitRounded(c, landscape(item.width - 2 * inset, item.height - 2 * inset, map), inset, inset, 18.f);
    const float band = 54.f;
    shape::roundRect(c, static_cast<float>(inset), h - static_cast<float>(inset) - band, w - 2.f * inset, band, 0.f,
                     Paint::flat(Rgba{0, 0, 0, 110}));
    // Centres the row for any count: one star sits at w / 2, and three sit at w / 2 - 40, w / 2
    // and w / 2 + 40.
    const float step = 40.f, x0 = w / 2.f - step * static_cast<float>(map - 1) / 2.f;
    for (int k = 0; k < map; ++k)
        ui::glyph::star(c, x0 + step * static_cast<float>(k), h - static_cast<float>(inset) - band / 2.f, 36.f);
    shape::roundRectFrame(c, static_cast<float>(inset), static_cast<float>(inset), w - 2.f * inset, h - 2.f * inset,
                          18.f, 2.f, Paint::flat(Rgba{0, 0, 0, 120}));
    return c;
}

/// One of the six guns of the upgrade screen, side on, barrel to the right, in a picture of any size.
Canvas upgradeGun(const ImageSpec& item, char kind, Rgba band)
{
    Canvas c(item.width, item.height);
    // The guns are laid out in a box of 240 by 120 units, scaled by the picture's height and
    // centred. A 400 by 120 picture gives s = 1 and ox = 80. Width does not affect the scale, so a
    // picture narrower than twice its height cuts off the ends.
    const float s = static_cast<float>(item.height) / 120.f;
    const float ox = static_cast<float>(item.width) / 2.f - 120.f * s, oy = static_cast<float>(item.height) / 2.f - 60.f * s;
    auto X = [&](float x) { return ox + x * s; };
    auto Y = [&](float y) { return oy + y * s; };
    const Paint dark = Paint::flat(ui::kOutline);
    const Paint metal = Paint::vertical(Rgba{190, 196, 210, 255}, Rgba{88, 92, 108, 255}, Y(40.f), Y(80.f));
    const Paint wood = Paint::vertical(Rgba{170, 110, 60, 255}, Rgba{100, 60, 30, 255}, Y(50.f), Y(90.f));
    const Paint colour = Paint::vertical(shade(band, 1.25f), shade(band, 0.75f), Y(40.f), Y(80.f));
    // Draws a rounded box in layout units with a dark border of 3 around it. Each border also
    // covers what is already there, so the order of the parts decides which one appears in front.
    auto part = [&](float x, float y, float w, float h, float r, const Paint& p) {
        shape::roundRect(c, X(x) - 3.f * s, Y(y) - 3.f * s, (w + 6.f) * s, (h + 6.f) * s, (r + 3.f) * s, dark);
        shape::roundRect(c, X(x), Y(y), w * s, h * s, r * s, p);
    };
    // Stock and grip, common to all.
    shape::polygon(c, {{X(14.f), Y(50.f)}, {X(70.f), Y(52.f)}, {X(70.f), Y(72.f)}, {X(20.f), Y(86.f)}, {X(8.f), Y(82.f)}}, dark);
    shape::polygon(c, {{X(18.f), Y(54.f)}, {X(68.f), Y(56.f)}, {X(68.f), Y(69.f)}, {X(22.f), Y(82.f)}, {X(13.f), Y(79.f)}}, wood);
    shape::polygon(c, {{X(92.f), Y(66.f)}, {X(110.f), Y(66.f)}, {X(104.f), Y(100.f)}, {X(86.f), Y(100.f)}}, dark);
    shape::polygon(c, {{X(95.f), Y(68.f)}, {X(107.f), Y(68.f)}, {X(102.f), Y(96.f)}, {X(89.f), Y(96.f)}}, wood);
    switch (kind) {
    case 'L': // a long laser rifle with a glowing tip
        part(64.f, 46.f, 90.f, 24.f, 8.f, metal);
        part(150.f, 52.f, 70.f, 10.f, 4.f, colour);
        shape::ellipse(c, X(222.f), Y(57.f), 10.f * s, 10.f * s, Paint::flat(Rgba{140, 220, 255, 200}));
        shape::ellipse(c, X(222.f), Y(57.f), 5.f * s, 5.f * s, Paint::flat(ui::kInk));
        break;
    case 'M': // a machine gun with a drum
        part(64.f, 44.f, 100.f, 26.f, 6.f, metal);
        part(160.f, 50.f, 52.f, 12.f, 3.f, metal);
        shape::ellipse(c, X(122.f), Y(86.f), 24.f * s, 24.f * s, dark);
        shape::ellipse(c, X(122.f), Y(86.f), 20.f * s, 20.f * s, colour);
        shape::ellipse(c, X(122.f), Y(86.f), 7.f * s, 7.f * s, dark);
        break;
    case 'A': // an assault rifle with a scope
        part(64.f, 46.f, 96.f, 22.f, 6.f, metal);
        part(156.f, 52.f, 56.f, 9.f, 3.f, metal);
        part(86.f, 26.f, 58.f, 14.f, 6.f, colour);
        part(118.f, 66.f, 16.f, 30.f, 3.f, Paint::flat(Rgba{70, 74, 86, 255}));
        break;
    case 'R': // a rocket tube
        part(50.f, 36.f, 160.f, 34.f, 14.f, colour);
        shape::ellipse(c, X(210.f), Y(53.f), 16.f * s, 17.f * s, dark);
        shape::ellipse(c, X(210.f), Y(53.f), 10.f * s, 11.f * s, Paint::flat(Rgba{40, 40, 50, 255}));
        part(96.f, 24.f, 30.f, 10.f, 4.f, metal);
        break;
    case 'B': // a twin-barrelled blaster
        part(64.f, 42.f, 90.f, 30.f, 8.f, metal);
        part(150.f, 44.f, 64.f, 9.f, 4.f, colour);
        part(150.f, 60.f, 64.f, 9.f, 4.f, colour);
        break;
    default: // F: a heavy flame-thrower with its tank
        part(64.f, 44.f, 92.f, 28.f, 8.f, metal);
        part(152.f, 48.f, 48.f, 18.f, 6.f, metal);
        part(196.f, 44.f, 22.f, 26.f, 6.f, colour);
        part(72.f, 74.f, 40.f, 22.f, 10.f, colour);
    }
    // The weapon's colour band on the body and a glint.
    part(72.f, 50.f, 14.f, 14.f, 3.f, colour);
    shape::roundRect(c, X(70.f), Y(47.f), 80.f * s, 4.f * s, 2.f * s, Paint::flat(Rgba{255, 255, 255, 90}));
    return c;
}

} // namespace

std::optional<Canvas> paintUiScene(const ImageSpec& item)
{
    switch (item.id) {
    case 39: return splash(item.width, item.height);
    // The image's id doubles as the seed: the three menu screens share one composition but differ
    // in stars, ridges and trees.
    case 130: return menuBackdrop(item.width, item.height, 130);
    case 140: return menuBackdrop(item.width, item.height, 140);
    case 160: return menuBackdrop(item.width, item.height, 160);
    case 170: return armouryBackdrop(item.width, item.height);
    case 139: return logo(item.width, item.height);
    // Ids 154 to 159 become maps 1 to 6, the range the landscape's theme table needs.
    case 154: case 155: case 156: case 157: case 158: case 159: return mapCard(item, item.id - 153);
    // The letter selects the gun's shape, and the colour paints its accents and band. A letter
    // without its own case would be drawn as the flame-thrower.
    case 174: return upgradeGun(item, 'A', ui::kOrange);
    case 175: return upgradeGun(item, 'B', ui::kPurple);
    case 176: return upgradeGun(item, 'F', ui::kRed);
    case 177: return upgradeGun(item, 'L', ui::kBlue);
    case 178: return upgradeGun(item, 'M', ui::kGreen);
    case 179: return upgradeGun(item, 'R', Rgba{40, 170, 170, 255});
    default: return std::nullopt;
    }
}

} // namespace assetgen
