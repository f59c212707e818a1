#include "WorldPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979;

Rgba shade(Rgba c, float k)
{
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Rgba alpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

/// A floating platform in one cell: a stone slab with a grass top, hovering on a jet whose flame
/// flickers from cell to cell (cell 0 is the still picture, 1 to 3 the animation).
void platformCell(Canvas& c, int x0, int cw, int ch, int cell)
{
    const Rgba stone{120, 104, 92, 255};
    const int slabH = ch * 45 / 100;
    c.fillRoundRect(x0 + 2, 2, cw - 4, slabH, ch / 10, shade(stone, 0.6f));
    c.fillRoundRect(x0 + 4, 4, cw - 8, slabH - 4, ch / 10, stone);
    for (int bx = x0 + 6; bx < x0 + cw - 8; bx += cw / 5) c.fillRect(bx, 6 + slabH / 3, 2, slabH / 2, shade(stone, 0.7f));
    c.fillRoundRect(x0 + 2, 0, cw - 4, ch / 8, ch / 16, Rgba{90, 180, 70, 255}); // grass
    // Jet under the middle, with a flame of changing length.
    const int jetW = cw / 5;
    const int jx = x0 + cw / 2 - jetW / 2;
    c.fillRect(jx, slabH, jetW, ch / 8, Rgba{70, 70, 80, 255});
    const int flame = ch * (18 + 8 * (cell % 3)) / 100;
    const int fy = slabH + ch / 8;
    c.fillTriangle(jx, fy, jx + jetW, fy, jx + jetW / 2, std::min(ch - 1, fy + flame), Rgba{250, 150, 30, 230});
    c.fillTriangle(jx + jetW / 4, fy, jx + jetW * 3 / 4, fy, jx + jetW / 2, std::min(ch - 1, fy + flame * 2 / 3),
                   Rgba{255, 240, 120, 240});
}

Canvas movingLand(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    for (int i = 0; i < item.cells; ++i) platformCell(c, i * item.cellWidth, item.cellWidth, item.cellHeight, i);
    return c;
}

/// A steel girder platform: deck planks on top, a truss of diagonals below, hazard stripes on the deck's edge.
Canvas bridge(const ImageSpec& item, bool second)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    const Rgba steel = second ? Rgba{90, 120, 150, 255} : Rgba{150, 110, 70, 255};
    c.fillRect(0, 0, w, h, shade(steel, 0.55f));
    c.fillRect(4, 4, w - 8, h - 8, shade(steel, 0.8f));
    for (int y = 4; y < h / 4; y += 10) c.fillRect(4, y, w - 8, 7, steel); // deck planks
    for (int x = 0; x < w; x += 20) c.fillTriangle(x, h / 4, x + 10, h / 4, x, h / 4 + 10, Rgba{250, 200, 40, 255});
    for (int x = 0; x < w; x += w / 4) {
        c.fillTriangle(x, h - 4, x + 6, h - 4, x + w / 4, h / 4 + 12, shade(steel, 0.5f));
        c.fillTriangle(x + w / 4, h - 4, x + w / 4 - 6, h - 4, x, h / 4 + 12, shade(steel, 0.5f));
    }
    for (int x = 10; x < w; x += 30) c.fillEllipse(x, h / 4 + 4, 3, 3, Rgba{220, 220, 220, 255}); // rivets
    return c;
}

/// A circular saw: a toothed steel disc with a red hub; the teeth lean one way so the spin shows.
Canvas saw(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    const int cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    const int teeth = 16;
    for (int i = 0; i < teeth; ++i) {
        const double a = 2.0 * kPi * i / teeth, b = 2.0 * kPi * (i + 0.7) / teeth;
        c.fillTriangle(cx + static_cast<int>(std::cos(a) * r * 0.78), cy + static_cast<int>(std::sin(a) * r * 0.78),
                       cx + static_cast<int>(std::cos(b) * r * 0.78), cy + static_cast<int>(std::sin(b) * r * 0.78),
                       cx + static_cast<int>(std::cos(a) * r), cy + static_cast<int>(std::sin(a) * r),
                       Rgba{200, 200, 210, 255});
    }
    c.fillEllipse(cx, cy, r * 80 / 100, r * 80 / 100, Rgba{150, 150, 160, 255});
    c.fillEllipse(cx, cy, r * 70 / 100, r * 70 / 100, Rgba{185, 185, 195, 255});
    for (int i = 0; i < 4; ++i) {
        const double a = kPi * i / 2;
        c.fillEllipse(cx + static_cast<int>(std::cos(a) * r * 0.45), cy + static_cast<int>(std::sin(a) * r * 0.45),
                      r / 10, r / 10, Rgba{120, 120, 130, 255});
    }
    c.fillEllipse(cx, cy, r / 4, r / 4, Rgba{200, 40, 40, 255});
    c.fillEllipse(cx, cy, r / 10, r / 10, Rgba{60, 20, 20, 255});
    return c;
}

/// The laser emitter: a dark armoured housing bolted above the beam, its red lens at the bottom.
Canvas emitter(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    c.fillRoundRect(2, 2, w - 4, h - 4, w / 8, Rgba{40, 40, 50, 255});
    c.fillRoundRect(8, 8, w - 16, h - 24, w / 10, Rgba{80, 80, 95, 255});
    for (int x = 10; x < w - 10; x += 12) c.fillTriangle(x, 8, x + 6, 8, x, 14, Rgba{250, 200, 40, 255});
    c.fillRect(w / 2 - w / 5, h - 24, w * 2 / 5, 16, Rgba{60, 60, 70, 255});
    c.fillEllipse(w / 2, h - 10, w / 6, 8, Rgba{255, 40, 30, 255});
    c.fillEllipse(w / 2, h - 11, w / 14, 4, Rgba{255, 210, 200, 255});
    for (int x : {12, w - 12}) c.fillEllipse(x, h / 2, 4, 4, Rgba{170, 170, 180, 255});
    return c;
}

/// The laser beam: a vertical glow with a white-hot core fading to red at its edges, and spark rings.
Canvas beam(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    for (int x = 0; x < w; ++x) {
        const double d = std::fabs(x - (w - 1) / 2.0) / (w / 2.0);
        const uint8_t a = static_cast<uint8_t>(std::clamp(255.0 * (1.0 - d * d), 0.0, 255.0));
        const Rgba col = d < 0.25 ? Rgba{255, 240, 230, a} : Rgba{255, 40, 30, a};
        c.fillRect(x, 0, 1, h, col);
    }
    for (int y = 20; y < h; y += 45) c.fillEllipse(w / 2, y, w / 2 - 2, 3, Rgba{255, 200, 180, 160});
    return c;
}

/// A wooden crate: frame planks, a diagonal brace and nail heads.
Canvas crate(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    const Rgba wood{170, 115, 60, 255};
    const int t = std::max(6, w / 9);
    c.fillRect(0, 0, w, h, shade(wood, 0.5f));
    c.fillRect(2, 2, w - 4, h - 4, shade(wood, 0.85f));
    for (int y = t; y < h - t; y += std::max(8, h / 6)) c.fillRect(t, y, w - 2 * t, 1, shade(wood, 0.6f));
    c.fillRect(2, 2, w - 4, t, wood);
    c.fillRect(2, h - 2 - t, w - 4, t, wood);
    c.fillRect(2, 2, t, h - 4, wood);
    c.fillRect(w - 2 - t, 2, t, h - 4, wood);
    c.fillTriangle(t, h - t, t + t, h - t, w - t, t, wood);
    c.fillTriangle(t, h - t, w - t, t + 0, w - t, t + t, wood);
    for (int x : {t / 2 + 2, w - t / 2 - 2})
        for (int y : {t / 2 + 2, h - t / 2 - 2}) c.fillEllipse(x, y, 2, 2, Rgba{60, 50, 40, 255});
    return c;
}

/// The emblem of a weapon pick-up, white on its capsule: a flame (F), a beam (L), three shots (M), a cross-hair
/// (A), a rocket (R), a bomb (B).
void weaponMark(Canvas& c, int cx, int cy, int s, char kind)
{
    const Rgba ink{255, 255, 255, 255};
    const Rgba hot{255, 210, 90, 255};
    switch (kind) {
    case 'F':
        c.fillTriangle(cx - s / 3, cy + s / 3, cx + s / 3, cy + s / 3, cx, cy - s / 2, ink);
        c.fillTriangle(cx - s / 6, cy + s / 3, cx + s / 6, cy + s / 3, cx, cy - s / 8, hot);
        break;
    case 'L':
        c.fillRoundRect(cx - s / 2, cy - s / 10, s, s / 5, s / 10, ink);
        c.fillEllipse(cx + s / 2, cy, s / 6, s / 6, hot);
        break;
    case 'M':
        for (int k = -1; k <= 1; ++k) c.fillEllipse(cx + k * s / 3, cy, s / 7, s / 7, ink);
        break;
    case 'A':
        c.fillEllipse(cx, cy, s / 8, s / 8, ink);
        c.fillRect(cx - s / 2, cy - 1, s / 3, 3, ink);
        c.fillRect(cx + s / 6, cy - 1, s / 3, 3, ink);
        c.fillRect(cx - 1, cy - s / 2, 3, s / 3, ink);
        c.fillRect(cx - 1, cy + s / 6, 3, s / 3, ink);
        break;
    case 'R':
        c.fillRoundRect(cx - s / 3, cy - s / 8, s * 2 / 3, s / 4, 2, ink);
        c.fillTriangle(cx + s / 3, cy - s / 8, cx + s / 3, cy + s / 8, cx + s / 2, cy, ink);
        c.fillTriangle(cx - s / 3, cy - s / 8, cx - s / 2, cy - s / 3, cx - s / 5, cy - s / 8, ink);
        c.fillTriangle(cx - s / 3, cy + s / 8, cx - s / 2, cy + s / 3, cx - s / 5, cy + s / 8, ink);
        break;
    default:
        c.fillEllipse(cx - s / 10, cy + s / 10, s / 3, s / 3, ink);
        c.fillRect(cx + s / 8, cy - s / 3, 3, s / 4, ink);
        c.fillEllipse(cx + s / 8 + 1, cy - s / 3, 3, 3, hot);
        break;
    }
}

/// A weapon pick-up: a glowing capsule with the weapon's emblem.
Canvas weaponItem(const ImageSpec& item, char kind)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, alpha(item.color, 90)); // glow
    c.fillRoundRect(6, 10, w - 12, h - 20, (h - 20) / 2, shade(item.color, 0.55f));
    c.fillRoundRect(9, 13, w - 18, h - 26, (h - 26) / 2, item.color);
    c.fillRoundRect(14, 15, w - 28, 5, 2, Rgba{255, 255, 255, 150}); // shine
    weaponMark(c, w / 2, h / 2, h / 2, kind);
    return c;
}

void heartShape(Canvas& c, int cx, int cy, int r, Rgba col)
{
    c.fillEllipse(cx - r / 2, cy - r / 4, r / 2 + 1, r / 2 + 1, col);
    c.fillEllipse(cx + r / 2, cy - r / 4, r / 2 + 1, r / 2 + 1, col);
    c.fillTriangle(cx - r, cy - r / 6, cx + r, cy - r / 6, cx, cy + r, col);
}

/// The extra life: a red heart with a white rim.
Canvas lifeItem(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    heartShape(c, w / 2, h / 2, w / 2 - 3, Rgba{255, 255, 255, 255});
    heartShape(c, w / 2, h / 2, w / 2 - 7, Rgba{220, 30, 50, 255});
    c.fillEllipse(w / 2 - w / 7, h / 2 - h / 7, w / 12, h / 16, Rgba{255, 255, 255, 170}); // shine
    return c;
}

/// A coin spinning over six cells: the disc narrows and widens; cell 0 is the still, face-on coin.
Canvas coin(const ImageSpec& item, bool gold)
{
    Canvas c(item.width, item.height);
    const Rgba face = gold ? Rgba{250, 205, 50, 255} : Rgba{200, 205, 215, 255};
    const int cw = item.cellWidth, ch = item.cellHeight;
    for (int i = 0; i < item.cells; ++i) {
        const int cx = i * cw + cw / 2, cy = ch / 2;
        const int r = std::min(cw, ch) / 2 - 3;
        const int rx = std::max(3, static_cast<int>(r * std::fabs(std::cos(kPi * i / item.cells))));
        c.fillEllipse(cx, cy, rx, r, shade(face, 0.6f));
        c.fillEllipse(cx, cy, std::max(2, rx - 3), r - 3, face);
        if (rx > r / 2) {
            c.fillEllipse(cx, cy, std::max(1, rx * 45 / 100), r * 45 / 100, shade(face, 0.8f)); // stamped centre
            c.fillEllipse(cx - rx / 3, cy - r / 3, std::max(1, rx / 6), r / 6, Rgba{255, 255, 255, 200}); // shine
        }
    }
    return c;
}

/// The supply carrier: a small helicopter drone carrying a crate marked with a cross, its rotor turning
/// over the cells.
Canvas carrier(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const int cw = item.cellWidth, ch = item.cellHeight;
    for (int i = 0; i < item.cells; ++i) {
        const int x0 = i * cw, cx = x0 + cw / 2;
        const int rotor = cw / 2 - 4 - (i % 2) * cw / 6; // blades seen at different angles
        c.fillRect(cx - rotor, 6, rotor * 2, 4, Rgba{40, 40, 40, 255});
        c.fillRect(cx - 2, 8, 4, 10, Rgba{60, 60, 60, 255});
        c.fillEllipse(cx, 30, cw / 3, 14, Rgba{40, 150, 170, 255});  // body
        c.fillEllipse(cx + cw / 8, 26, cw / 9, 6, Rgba{200, 240, 255, 255}); // window
        c.fillRect(cx - cw / 4, 44, 3, 14, Rgba{60, 60, 60, 255});   // ropes
        c.fillRect(cx + cw / 4 - 3, 44, 3, 14, Rgba{60, 60, 60, 255});
        c.fillRect(cx - cw / 3, 58, cw * 2 / 3, ch - 62, Rgba{150, 100, 50, 255}); // crate
        c.fillRect(cx - cw / 3 + 3, 61, cw * 2 / 3 - 6, ch - 68, Rgba{190, 135, 70, 255});
        c.fillRect(cx - 4, 64, 8, ch - 74, Rgba{240, 240, 240, 255}); // supply cross
        c.fillRect(cx - 14, 58 + (ch - 62) / 2 - 4, 28, 8, Rgba{240, 240, 240, 255});
    }
    return c;
}

/// The sparkle of an eaten item: a four-pointed yellow star with a white heart.
Canvas sparkle(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    const int cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1, k = r / 5;
    const Rgba gold{255, 220, 60, 255};
    c.fillTriangle(cx - k, cy, cx + k, cy, cx, cy - r, gold);
    c.fillTriangle(cx - k, cy, cx + k, cy, cx, cy + r, gold);
    c.fillTriangle(cx, cy - k, cx, cy + k, cx - r, cy, gold);
    c.fillTriangle(cx, cy - k, cx, cy + k, cx + r, cy, gold);
    c.fillEllipse(cx, cy, k + 2, k + 2, Rgba{255, 255, 255, 255});
    return c;
}
} // namespace

std::optional<Canvas> paintWorldPicture(const ImageSpec& item)
{
    switch (item.id) {
    case 58:
    case 59: return crate(item);
    case 78: return coin(item, true);
    case 87: return lifeItem(item);
    case 88: return weaponItem(item, 'A');
    case 89: return weaponItem(item, 'B');
    case 90: return weaponItem(item, 'F');
    case 91: return weaponItem(item, 'L');
    case 92: return weaponItem(item, 'M');
    case 93: return weaponItem(item, 'R');
    case 95:
    case 106: return movingLand(item);
    case 100: return bridge(item, false);
    case 101: return bridge(item, true);
    case 105: return carrier(item);
    case 107: return coin(item, false);
    case 119: return sparkle(item);
    case 120: return saw(item);
    case 121: return emitter(item);
    case 122: return beam(item);
    default: return std::nullopt;
    }
}

} // namespace assetgen
