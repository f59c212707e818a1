/*
 * Draws the play screen's backdrops, parallax strips and touch buttons, choosing the picture by
 * catalogue id. Backdrops and strips take their tones from the row's colour, whereas the buttons
 * use fixed colours of their own: a translucent disc first, then a white symbol on top. All
 * measures are fractions of the row's width and height, apart from a few fixed pixel widths.
 */
#include "PlayArt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979;
const Rgba kInk{255, 255, 255, 255};

Rgba shade(Rgba c, float k)
{
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

/// A translucent disc with a rim: the touch buttons sit over the world, which must show through.
Canvas disc(int w, int h, Rgba colour)
{
    Canvas c(w, h);
    c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, Rgba{20, 20, 20, 150});
    c.fillEllipse(w / 2, h / 2, w / 2 - 6, h / 2 - 6, Rgba{colour.r, colour.g, colour.b, 170});
    return c;
}

void arrow(Canvas& c, int w, int h, bool right)
{
    // Head and shaft are each `s` long and meet at the centre, so the arrow stays centred
    // whichever way it points. On a 130 pixel button `s` is 32 and the arrow 64 long.
    const int cx = w / 2, cy = h / 2, s = w / 4;
    if (right) {
        c.fillRect(cx - s, cy - s / 3, s, 2 * s / 3, kInk);
        c.fillTriangle(cx, cy - s, cx, cy + s, cx + s, cy, kInk);
    } else {
        c.fillRect(cx, cy - s / 3, s, 2 * s / 3, kInk);
        c.fillTriangle(cx, cy - s, cx, cy + s, cx - s, cy, kInk);
    }
}

/// Hills across the whole width, their outline periodic so the strip joins its neighbour.
void hills(Canvas& c, int w, int h, int top, int waves, Rgba colour)
{
    for (int x = 0; x < w; ++x) {
        const double phase = 2.0 * kPi * waves * x / w;
        // For a strip 320 high, the back hills (top 106) swing between 106 and 212 and the front
        // ones (top 160) between 160 and 240. A whole number of waves is what makes the two ends
        // meet.
        const int crest = top + static_cast<int>((h - top) / 4 * (1.0 + std::sin(phase)));
        c.fillRect(x, crest, 1, h - crest, colour);
    }
}

} // namespace

std::optional<Canvas> paintPlayArt(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    switch (item.id) {
    case 42: case 44: case 46: case 48: case 50: case 52: { // backdrops: sky, sun, far mountains
        Canvas c(w, h);
        c.verticalGradient(shade(item.color, 1.25f), shade(item.color, 0.55f));
        c.fillEllipse(w * 4 / 5, h / 5, h / 12, h / 12, Rgba{255, 240, 190, 230});
        for (int i = 0; i < 5; ++i) {
            // Peaks sit at 0, 300, 600, 900 and 1200 on a 1200 wide backdrop, so the outer two are
            // cut by the edges. Each is 400 wide and overlaps its neighbour, which leaves no gaps
            // along the base; odd ones rise a tenth of the height further.
            const int px = i * w / 4, base = h * 3 / 5;
            c.fillTriangle(px - w / 6, base, px + w / 6, base, px, base - h / 4 - (i % 2) * h / 10,
                           shade(item.color, 0.5f));
        }
        return c;
    }
    case 43: case 45: case 47: case 49: case 51: case 53: { // parallax strips: hills that tile
        Canvas c(w, h);
        hills(c, w, h, h / 3, 3, shade(item.color, 0.75f));
        hills(c, w, h, h / 2, 5, shade(item.color, 0.55f));
        return c;
    }
    case 63: case 65: { // walk buttons
        Canvas c = disc(w, h, Rgba{110, 110, 120, 255});
        arrow(c, w, h, item.id == 65);
        return c;
    }
    case 62: { // jump: an arrow up over a bar
        Canvas c = disc(w, h, Rgba{40, 110, 220, 255});
        const int s = w / 4;
        c.fillTriangle(w / 2 - s, h / 2, w / 2 + s, h / 2, w / 2, h / 2 - s, kInk);
        c.fillRect(w / 2 - s / 3, h / 2, 2 * s / 3, s, kInk);
        return c;
    }
    case 66: { // shoot: a cross-hair
        Canvas c = disc(w, h, Rgba{210, 50, 40, 255});
        const int r = w / 4;
        c.fillEllipse(w / 2, h / 2, r, r, kInk);
        // Painting the button's colour back over the white disc leaves a ring 5 pixels wide. The
        // cross lines have to follow, or this disc would wipe out their middle.
        c.fillEllipse(w / 2, h / 2, r - 5, r - 5, Rgba{210, 50, 40, 255});
        c.fillRect(w / 2 - r - 8, h / 2 - 2, 2 * r + 16, 4, kInk);
        c.fillRect(w / 2 - 2, h / 2 - r - 8, 4, 2 * r + 16, kInk);
        return c;
    }
    case 64: { // pause: two bars
        Canvas c = disc(w, h, Rgba{90, 90, 100, 255});
        c.fillRect(w / 2 - w / 6, h / 3, w / 9, h / 3, kInk);
        // Mirrors the first bar: on an 80 pixel button they cover 27 to 35 and 45 to 53.
        c.fillRect(w / 2 + w / 6 - w / 9, h / 3, w / 9, h / 3, kInk);
        return c;
    }
    default: return std::nullopt;
    }
}

} // namespace assetgen
