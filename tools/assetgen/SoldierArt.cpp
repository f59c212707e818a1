#include "SoldierArt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr Rgba kOutline{28, 28, 36, 255};
constexpr Rgba kSkin{238, 188, 146, 255};
constexpr Rgba kHelmet{78, 104, 56, 255};
constexpr Rgba kPants{92, 112, 70, 255};
constexpr Rgba kBoot{52, 40, 34, 255};
constexpr Rgba kBandana{214, 60, 52, 255};
constexpr Rgba kBelt{120, 84, 48, 255};
constexpr Rgba kMetal{62, 64, 74, 255};
constexpr Rgba kMetalLight{110, 114, 128, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

Rgba tone(Rgba c, float k)
{
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Rgba alpha(Rgba c, int a) { return {c.r, c.g, c.b, static_cast<uint8_t>(std::clamp(a, 0, 255))}; }

/// A round-ended thick line from (x0, y0) to (x1, y1) of radius r.
void capsule(Canvas& c, double x0, double y0, double x1, double y1, int r, Rgba col)
{
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len));
    for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        c.fillEllipse(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)),
                      r, r, col);
    }
}

/// A limb: outline first, then the colour, through a joint.
void limb(Canvas& c, double ax, double ay, double jx, double jy, double bx, double by, int r, Rgba col)
{
    capsule(c, ax, ay, jx, jy, r + 1, kOutline);
    capsule(c, jx, jy, bx, by, r + 1, kOutline);
    capsule(c, ax, ay, jx, jy, r, col);
    capsule(c, jx, jy, bx, by, r, col);
}

struct Pose {
    // Cell-local points, y downwards. The hand stays where the gun sprite sits: (57, 80).
    double hipX, hipY;
    double frontKneeX, frontKneeY, frontFootX, frontFootY;
    double backKneeX, backKneeY, backFootX, backFootY;
    double headX, headY;
    double shoulderX, shoulderY;
    double elbowX, elbowY;
    double handX, handY;
};

Pose poseOf(int cell)
{
    Pose p{};
    p.handX = 57;
    p.handY = 80;
    if (cell == 13) {
        // Tucked for the somersault.
        p.hipX = 38, p.hipY = 78;
        p.frontKneeX = 56, p.frontKneeY = 70, p.frontFootX = 50, p.frontFootY = 96;
        p.backKneeX = 48, p.backKneeY = 84, p.backFootX = 36, p.backFootY = 100;
        p.headX = 44, p.headY = 36;
        p.shoulderX = 44, p.shoulderY = 54;
        p.elbowX = 50, p.elbowY = 70;
        return p;
    }
    if (cell <= 6) {
        // Run: the legs swing through one stride over the seven cells, the body bobs on the passing cells.
        const double phase = 2.0 * kPi * cell / 7.0;
        const double swing = 15.0 * std::sin(phase);
        const double lift = 7.0 * std::max(0.0, std::cos(phase));
        const double bob = std::fabs(std::cos(phase)) * 2.0;
        p.hipX = 38, p.hipY = 84 - bob;
        p.frontFootX = 38 + swing, p.frontFootY = 119 - lift;
        p.backFootX = 38 - swing, p.backFootY = 119 - 7.0 * std::max(0.0, -std::cos(phase));
        p.frontKneeX = (p.hipX + p.frontFootX) / 2 + 5, p.frontKneeY = (p.hipY + p.frontFootY) / 2;
        p.backKneeX = (p.hipX + p.backFootX) / 2 + 5, p.backKneeY = (p.hipY + p.backFootY) / 2;
        p.headX = 44, p.headY = 30 - bob;
        p.shoulderX = 44, p.shoulderY = 52 - bob;
        p.elbowX = 47, p.elbowY = 70 - bob / 2;
        return p;
    }
    // Idle (and the unused cells 7 and 12): feet apart, a one-pixel breath every other cell.
    const double breath = (cell % 2) * 1.5;
    p.hipX = 38, p.hipY = 84;
    p.frontFootX = 48, p.frontFootY = 119;
    p.backFootX = 28, p.backFootY = 119;
    p.frontKneeX = 45, p.frontKneeY = 102;
    p.backKneeX = 32, p.backKneeY = 102;
    p.headX = 43, p.headY = 30 + breath;
    p.shoulderX = 43, p.shoulderY = 52 + breath;
    p.elbowX = 46, p.elbowY = 70 + breath / 2;
    return p;
}

void paintSoldier(Canvas& c, int ox, int oy, int cell, Rgba vest)
{
    const Pose p = poseOf(cell);
    auto X = [ox](double x) { return ox + x; };
    auto Y = [oy](double y) { return oy + y; };
    // Back leg, darker, behind the body.
    limb(c, X(p.hipX - 3), Y(p.hipY), X(p.backKneeX), Y(p.backKneeY), X(p.backFootX), Y(p.backFootY - 3), 5,
         tone(kPants, 0.75f));
    c.fillRoundRect(static_cast<int>(X(p.backFootX - 6)), static_cast<int>(Y(p.backFootY - 5)), 14, 7, 3, kBoot);
    // Torso: the vest with a belt.
    const int torsoTop = static_cast<int>(Y(p.shoulderY - 8));
    const int torsoBottom = static_cast<int>(Y(p.hipY + 2));
    c.fillRoundRect(static_cast<int>(X(25)), torsoTop, 30, torsoBottom - torsoTop, 8, kOutline);
    c.fillRoundRect(static_cast<int>(X(27)), torsoTop + 2, 26, torsoBottom - torsoTop - 4, 7, vest);
    c.fillRect(static_cast<int>(X(27)), torsoBottom - 9, 26, 4, kBelt);
    // Front leg.
    limb(c, X(p.hipX + 3), Y(p.hipY), X(p.frontKneeX), Y(p.frontKneeY), X(p.frontFootX), Y(p.frontFootY - 3), 5,
         kPants);
    c.fillRoundRect(static_cast<int>(X(p.frontFootX - 6)), static_cast<int>(Y(p.frontFootY - 5)), 15, 7, 3, kBoot);
    // Head, bandana, helmet, eye.
    c.fillEllipse(static_cast<int>(X(p.headX)), static_cast<int>(Y(p.headY)), 13, 14, kOutline);
    c.fillEllipse(static_cast<int>(X(p.headX)), static_cast<int>(Y(p.headY)), 11, 12, kSkin);
    c.fillRect(static_cast<int>(X(p.headX - 12)), static_cast<int>(Y(p.headY - 4)), 24, 4, kBandana);
    capsule(c, X(p.headX - 12), Y(p.headY - 2), X(p.headX - 19), Y(p.headY + 4), 2, kBandana);
    c.fillEllipse(static_cast<int>(X(p.headX)), static_cast<int>(Y(p.headY - 8)), 14, 9, kOutline);
    c.fillEllipse(static_cast<int>(X(p.headX)), static_cast<int>(Y(p.headY - 9)), 12, 7, kHelmet);
    c.fillRect(static_cast<int>(X(p.headX - 14)), static_cast<int>(Y(p.headY - 7)), 28, 3, tone(kHelmet, 0.7f));
    c.fillRect(static_cast<int>(X(p.headX + 5)), static_cast<int>(Y(p.headY + 1)), 3, 3, kOutline);
    // The arm reaching for the gun at the hip.
    limb(c, X(p.shoulderX), Y(p.shoulderY), X(p.elbowX), Y(p.elbowY), X(p.handX), Y(p.handY), 4, kSkin);
}

/// The weapon's letter: the last character of the picture's base name ("Gameplay/weaponF.png" -> "F").
std::string weaponLetter(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return "?";
    return path.substr(dot - 1, 1);
}

/// Radial glow: colour `col` fading out from the centre of an ellipse.
void glow(Canvas& c, int cx, int cy, int rx, int ry, Rgba col, int peak)
{
    for (int j = cy - ry; j <= cy + ry; ++j) {
        for (int i = cx - rx; i <= cx + rx; ++i) {
            const double nx = double(i - cx) / rx, ny = double(j - cy) / ry;
            const double d = nx * nx + ny * ny;
            if (d <= 1.0) c.blend(i, j, alpha(col, static_cast<int>(peak * (1.0 - d))));
        }
    }
}
} // namespace

namespace {
Canvas paintSoldierSheet(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const int cols = item.width / item.cellWidth;
    for (int i = 0; i < item.cells; ++i) {
        const int ox = (i % cols) * item.cellWidth;
        const int oy = (i / cols) * item.cellHeight;
        paintSoldier(c, ox, oy, i, item.color);
    }
    return c;
}

Canvas paintGun(const ImageSpec& item)
{
    // The picture's centre is the hand on the grip; the barrel points along +x.
    Canvas c(item.width, item.height);
    const int cx = item.width / 2, cy = item.height / 2;
    const std::string letter = weaponLetter(item.path);
    const Rgba band = item.color;
    const char w = letter.empty() ? 'F' : letter[0];
    // Stock and grip.
    c.fillRoundRect(cx - 36, cy - 5, 22, 12, 3, kOutline);
    c.fillRoundRect(cx - 35, cy - 4, 20, 10, 3, tone(kBelt, 0.9f));
    c.fillRoundRect(cx - 3, cy, 8, 14, 2, kOutline);
    // Body.
    c.fillRoundRect(cx - 16, cy - 9, 40, 16, 3, kOutline);
    c.fillRoundRect(cx - 15, cy - 8, 38, 14, 3, kMetal);
    c.fillRect(cx - 15, cy - 8, 38, 3, kMetalLight);
    // Barrel by weapon: long and thin for L, a wide muzzle for M, a scope for A, a tube for R, twin for B.
    switch (w) {
    case 'L':
        c.fillRect(cx + 22, cy - 3, 26, 4, kOutline);
        c.fillRect(cx + 22, cy - 2, 25, 2, band);
        glow(c, cx + 47, cy - 1, 4, 4, band, 255);
        break;
    case 'M':
        c.fillRect(cx + 22, cy - 5, 16, 8, kOutline);
        c.fillRoundRect(cx + 34, cy - 9, 10, 16, 3, kOutline);
        c.fillRoundRect(cx + 35, cy - 8, 8, 14, 3, band);
        break;
    case 'A':
        c.fillRect(cx + 22, cy - 4, 24, 5, kOutline);
        c.fillRect(cx + 22, cy - 3, 23, 3, kMetalLight);
        c.fillRoundRect(cx - 8, cy - 17, 22, 8, 3, kOutline);
        c.fillRoundRect(cx - 7, cy - 16, 20, 6, 3, band);
        break;
    case 'R':
        c.fillRoundRect(cx - 10, cy - 14, 56, 14, 5, kOutline);
        c.fillRoundRect(cx - 9, cy - 13, 54, 12, 5, band);
        c.fillEllipse(cx + 44, cy - 7, 3, 5, kOutline);
        break;
    case 'B':
        c.fillRect(cx + 22, cy - 7, 18, 5, kOutline);
        c.fillRect(cx + 22, cy + 0, 18, 5, kOutline);
        c.fillRect(cx + 22, cy - 6, 17, 3, band);
        c.fillRect(cx + 22, cy + 1, 17, 3, band);
        break;
    default:
        c.fillRect(cx + 22, cy - 4, 20, 6, kOutline);
        c.fillRect(cx + 22, cy - 3, 19, 4, kMetalLight);
        break;
    }
    // Magazine, the weapon's colour band and a glint on it.
    c.fillRoundRect(cx + 7, cy + 5, 9, 13, 2, kOutline);
    c.fillRoundRect(cx + 8, cy + 6, 7, 11, 2, tone(band, 0.8f));
    c.fillRect(cx - 13, cy - 5, 10, 10, band);
    c.fillRect(cx - 11, cy - 3, 6, 2, kWhite);
    return c;
}

Canvas paintShield(const ImageSpec& item)
{
    // A bubble around the soldier: a bright rim, a faint inside and a highlight, so the soldier shows through.
    Canvas c(item.width, item.height);
    const double rx = item.width / 2.0 - 1, ry = item.height / 2.0 - 1;
    const double cx = item.width / 2.0, cy = item.height / 2.0;
    for (int j = 0; j < item.height; ++j) {
        for (int i = 0; i < item.width; ++i) {
            const double nx = (i + 0.5 - cx) / rx, ny = (j + 0.5 - cy) / ry;
            const double d = std::sqrt(nx * nx + ny * ny);
            if (d > 1.0) continue;
            const int a = d > 0.9 ? 220 : static_cast<int>(30 + 90 * d * d * d);
            c.blend(i, j, alpha(item.color, a));
        }
    }
    glow(c, static_cast<int>(cx - rx * 0.45), static_cast<int>(cy - ry * 0.5), static_cast<int>(rx * 0.25),
         static_cast<int>(ry * 0.15), kWhite, 170);
    return c;
}

Canvas paintShot(const ImageSpec& item)
{
    // Every shot points along +x; its physics body is a circle (or box) of the picture's size, so each look
    // fills its picture's height.
    const int w = item.width, h = item.height, cx = w / 2, cy = h / 2;
    Canvas c(w, h);
    const Rgba col = item.color;
    switch (item.id) {
    case 67: // F: a bright round bullet with a short flame tail
        for (int x = 2; x < cx; ++x)
            c.fillEllipse(x, cy, 1, std::max(1, (x * (h / 3)) / cx), alpha(tone(col, 0.9f), 40 + 150 * x / cx));
        c.fillEllipse(cx + 8, cy, h / 2 - 1, h / 2 - 1, tone(col, 0.7f));
        c.fillEllipse(cx + 8, cy, h / 2 - 3, h / 2 - 3, col);
        c.fillEllipse(cx + 11, cy - 2, h / 5, h / 5, kWhite);
        break;
    case 68: // L: a laser beam with a white core
        glow(c, cx, cy, w / 2 - 1, h / 2 - 1, col, 160);
        c.fillRoundRect(2, cy - 4, w - 4, 8, 4, col);
        c.fillRoundRect(6, cy - 1, w - 12, 3, 1, kWhite);
        break;
    case 69: // M: an orb that splits
        glow(c, cx, cy, w / 2 - 1, h / 2 - 1, col, 120);
        c.fillEllipse(cx, cy, h / 2 - 1, h / 2 - 1, tone(col, 0.6f));
        c.fillEllipse(cx, cy, h / 2 - 3, h / 2 - 3, col);
        c.fillEllipse(cx - 3, cy - 3, h / 6, h / 6, kWhite);
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3;
            c.fillEllipse(cx + static_cast<int>(std::cos(a) * (h / 2 - 4)), cy + static_cast<int>(std::sin(a) * (h / 2 - 4)),
                          2, 2, kWhite);
        }
        break;
    case 70: // A: a dart with an arrowhead
        c.fillRect(4, cy - 3, w - 20, 6, tone(col, 0.6f));
        c.fillRect(4, cy - 2, w - 20, 4, col);
        c.fillTriangle(w - 18, 1, w - 1, cy, w - 18, h - 2, tone(col, 0.6f));
        c.fillTriangle(w - 16, 4, w - 4, cy, w - 16, h - 5, col);
        c.fillTriangle(2, 2, 12, cy, 2, h - 3, tone(col, 0.8f));
        break;
    case 71: // R: a wave that passes through
        for (int k = 0; k < 3; ++k) {
            const int rx = w / 3 - k * 4, ry = h / 2 - 1 - k * 2;
            const int ox = cx + 6 - k * 9;
            for (int j = -ry; j <= ry; ++j) {
                for (int i = 0; i <= rx; ++i) {
                    const double nx = double(i) / rx, ny = double(j) / ry;
                    const double d = nx * nx + ny * ny;
                    if (d <= 1.0 && d >= 0.55) c.blend(ox + i, cy + j, alpha(k == 0 ? col : tone(col, 0.8f), 255 - k * 70));
                }
            }
        }
        break;
    case 72: // B: a pellet
        glow(c, cx, cy, h / 2, h / 2, col, 150);
        c.fillEllipse(cx, cy, h / 3, h / 3, tone(col, 0.6f));
        c.fillEllipse(cx, cy, h / 3 - 2, h / 3 - 2, col);
        c.fillEllipse(cx - 2, cy - 2, 2, 2, kWhite);
        break;
    default: { // enemy and boss shots: a hot orb with a dark rim; an elongated picture gets a trail behind it
        const bool round = w * 5 <= h * 6;
        const int ox = round ? cx : cx + w / 8;
        const int r = round ? std::min(w, h) * 3 / 8 : std::min(w, h) / 2 - 2;
        glow(c, cx, cy, w / 2 - 1, h / 2 - 1, tone(col, 1.1f), 140);
        c.fillEllipse(ox, cy, r, r, tone(col, 0.45f));
        c.fillEllipse(ox, cy, r - std::max(2, r / 8), r - std::max(2, r / 8), col);
        c.fillEllipse(ox, cy, r * 2 / 5, r * 2 / 5, Rgba{255, 240, 180, 255});
        break;
    }
    }
    return c;
}

Canvas paintGrenadeSheet(const ImageSpec& item)
{
    // The grenade turns a fifth of a circle per cell; the body reaches the cell's bottom, where it rolls.
    Canvas c(item.width, item.height);
    const int cols = item.width / item.cellWidth;
    const Rgba body{70, 96, 52, 255};
    for (int i = 0; i < item.cells; ++i) {
        const int cx = (i % cols) * item.cellWidth + item.cellWidth / 2;
        const int cy = (i / cols) * item.cellHeight + item.cellHeight / 2 + 2;
        const int r = item.cellHeight / 2 - 3;
        c.fillEllipse(cx, cy, r, r - 2, kOutline);
        c.fillEllipse(cx, cy, r - 2, r - 4, body);
        // Segment grooves that turn with it.
        const double a = -2.0 * kPi * i / item.cells;
        for (int k = -1; k <= 1; ++k) {
            const double g = a + k * 0.9;
            capsule(c, cx, cy, cx + std::cos(g) * (r - 4), cy + std::sin(g) * (r - 6), 1, tone(body, 0.6f));
        }
        // Cap, pin and a spark at the fuse.
        const double ax = std::cos(a - kPi / 2), ay = std::sin(a - kPi / 2);
        capsule(c, cx + ax * (r - 4), cy + ay * (r - 4), cx + ax * (r + 2), cy + ay * (r + 2), 4, kMetal);
        c.fillEllipse(static_cast<int>(cx + ax * (r + 2) + ay * 6), static_cast<int>(cy + ay * (r + 2) - ax * 6), 3, 3,
                      kMetalLight);
        glow(c, static_cast<int>(cx + ax * (r + 5)), static_cast<int>(cy + ay * (r + 5)), 5, 5, Rgba{255, 200, 60, 255},
             255);
        c.fillEllipse(cx - r / 3, cy - r / 3, r / 5, r / 6, Rgba{255, 255, 255, 90});
    }
    return c;
}

} // namespace

std::optional<Canvas> paintSoldierArt(const ImageSpec& item)
{
    switch (item.id) {
    case 99: return paintSoldierSheet(item);
    case 124: case 125: case 126: case 127: case 128: case 129: return paintGun(item);
    case 57: return paintShield(item);
    case 6: case 7: case 13: case 16: case 17: case 18:
    case 67: case 68: case 69: case 70: case 71: case 72: case 74: return paintShot(item);
    case 118: return paintGrenadeSheet(item);
    default: return std::nullopt;
    }
}

} // namespace assetgen
