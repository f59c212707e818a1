/*
 * Paints the enemies, bosses, turrets and two effects out of simple Canvas shapes. paintEnemyArt
 * is the one entry point: it picks a painter by the item's id, and the painter fills a canvas that
 * starts fully transparent. Sheets are painted cell by cell, with the cell number driving the
 * pose. Positions are mostly fractions of the cell or picture, so the art scales with the size in
 * the ImageSpec. Later shapes cover earlier ones, so the order of the calls is the depth order and
 * must be kept when parts are moved.
 */
#include "EnemyArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979;

// Factors above 1 brighten, and the clamp keeps them from wrapping round: 220 * 1.25 = 275 becomes
// 255. Alpha is left as it was.
Rgba shade(Rgba c, float k)
{
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}
// Replaces the alpha rather than scaling it, so the old alpha of the colour has no effect.
Rgba alpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

constexpr Rgba kSkin{226, 180, 140, 255};
constexpr Rgba kSteel{90, 96, 108, 255};
constexpr Rgba kBlack{24, 24, 30, 255};
constexpr Rgba kFlash{255, 236, 120, 255};
constexpr Rgba kFire{255, 150, 40, 255};

// Rounds to the nearest pixel instead of cutting off, so parts computed from the same fraction
// meet on the same pixel.
int ri(double v) { return static_cast<int>(std::lround(v)); }

// A thick stroke: discs stamped along the segment.
void line(Canvas& c, double x0, double y0, double x1, double y1, double t, Rgba col)
{
    // The discs sit about 0.3 of the thickness apart and so overlap into a smooth stroke. A
    // segment 100 long and 10 thick gets 33 steps, that is 34 discs of radius 5. A translucent
    // colour builds up where they overlap. At least one step is taken, so a segment of length 0
    // does not divide by zero.
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len / std::max(1.0, t * 0.3)));
    // Radius 0 would make fillEllipse paint nothing, so a very thin stroke still gets radius 1.
    const int r = std::max(1, ri(t / 2));
    for (int i = 0; i <= steps; ++i) {
        const double k = static_cast<double>(i) / steps;
        c.fillEllipse(ri(x0 + (x1 - x0) * k), ri(y0 + (y1 - y0) * k), r, r, col);
    }
}

// A convex polygon as a triangle fan.
void poly(Canvas& c, const std::vector<std::pair<double, double>>& p, Rgba col)
{
    // Four points give the triangles 0-1-2 and 0-2-3. The points must go round the outline in
    // order, in either direction. Writing the test as i + 1 < size keeps it right for an empty
    // list, where size - 1 would wrap; fewer than three points paint nothing.
    for (size_t i = 1; i + 1 < p.size(); ++i)
        c.fillTriangle(ri(p[0].first), ri(p[0].second), ri(p[i].first), ri(p[i].second), ri(p[i + 1].first),
                       ri(p[i + 1].second), col);
}

// A cell of a humanoid sheet: origin (ox, oy) top-left, size w x h, facing right.
struct Cell {
    // All four are in pixels of the whole sheet, so a painter needs no knowledge of where its cell
    // lies.
    double ox, oy, w, h;
    // Turns a fraction of the cell into a sheet position: in a cell 100 wide that starts at 200,
    // 0.5 gives 250. Nothing clips at the cell's border, so fractions outside 0..1 land in a
    // neighbouring cell.
    double x(double f) const { return ox + w * f; }
    double y(double f) const { return oy + h * f; }
    // The shorter side is the measure for stroke widths and round parts, so they keep their
    // proportions in cells that are much wider or taller than square.
    double u() const { return std::min(w, h); }
};

// Two legs from the hip to the ground, swinging with the walk phase (0..6; negative: standing).
void legs(Canvas& c, const Cell& k, double hipX, double hipY, int phase, double t, Rgba col)
{
    // Seven phases make one full swing, so phase 6 leads back into phase 0 without a jump. At
    // phase 2 the sine is about 0.97, which in a cell 100 wide puts the near foot some 16 pixels
    // ahead of the hip and the far foot as much behind. A standing figure has both legs on one
    // line.
    const double s = phase < 0 ? 0.0 : std::sin(2.0 * kPi * phase / 7.0);
    const double ground = k.y(0.97);
    const double stride = k.w * 0.16;
    const double kneeY = (hipY + ground) / 2;
    // The far leg comes first and darker, so that the near leg passes in front of it. Both knees
    // are pushed 3% of the width forward, which bends them the way the figure faces.
    line(c, hipX, hipY, hipX - s * stride * 0.5 + k.w * 0.03, kneeY, t, shade(col, 0.75f));
    line(c, hipX - s * stride * 0.5 + k.w * 0.03, kneeY, hipX - s * stride, ground, t, shade(col, 0.75f));
    line(c, hipX, hipY, hipX + s * stride * 0.5 + k.w * 0.03, kneeY, t, col);
    line(c, hipX + s * stride * 0.5 + k.w * 0.03, kneeY, hipX + s * stride, ground, t, col);
    // Only the near leg gets a boot. It reaches 0.6 of the leg's thickness behind the foot and 1.2
    // ahead, so it points forward.
    c.fillRoundRect(ri(hipX + s * stride - t * 0.6), ri(ground - t * 0.5), ri(t * 1.8), ri(t * 0.7), 2, kBlack);
}

// The radius r scales every part, and the helmet is painted over the face. The figure faces right,
// so parts meant for the front are shifted toward larger x.
void head(Canvas& c, double cx, double cy, double r, Rgba helmet)
{
    c.fillEllipse(ri(cx), ri(cy), ri(r), ri(r), kSkin);
    c.fillEllipse(ri(cx + r * 0.45), ri(cy - r * 0.05), ri(std::max(1.0, r * 0.15)), ri(std::max(1.0, r * 0.15)), kBlack);
    // helmet: the upper half, brim toward the front
    c.fillEllipse(ri(cx - r * 0.05), ri(cy - r * 0.35), ri(r * 1.1), ri(r * 0.75), helmet);
    // The brim runs from r behind the centre to 1.3 r in front, so it juts out past the face: for
    // r = 10, 23 pixels from -10 to +13.
    c.fillRect(ri(cx - r), ri(cy - r * 0.3), ri(r * 2.3), ri(std::max(2.0, r * 0.25)), shade(helmet, 0.7f));
}

// Kind 0: a heavy shield bearer, wide and low.
void brute(Canvas& c, const Cell& k, int phase, Rgba col)
{
    // The hip is left of the middle to leave room for the shield, which takes 0.64 to 0.84 of the
    // width. The body, painted after the legs, reaches down to 0.7 of the height and hides where
    // they join at 0.66.
    const double hipX = k.x(0.42), hipY = k.y(0.66);
    legs(c, k, hipX, hipY, phase, k.u() * 0.13, shade(col, 0.6f));
    c.fillRoundRect(ri(k.x(0.22)), ri(k.y(0.3)), ri(k.w * 0.42), ri(k.h * 0.4), ri(k.u() * 0.1), col);
    head(c, k.x(0.45), k.y(0.2), k.u() * 0.12, shade(col, 0.55f));
    // spikes on the helmet
    for (int i = 0; i < 3; ++i)
        c.fillTriangle(ri(k.x(0.37 + i * 0.07)), ri(k.y(0.12)), ri(k.x(0.4 + i * 0.07)), ri(k.y(0.03)),
                       ri(k.x(0.43 + i * 0.07)), ri(k.y(0.12)), kSteel);
    // the shield in front
    c.fillRoundRect(ri(k.x(0.64)), ri(k.y(0.2)), ri(k.w * 0.2), ri(k.h * 0.66), ri(k.w * 0.06), kSteel);
    // The coloured panel is inset by 0.03 of the width and 0.05 of the height on each side, so the
    // steel beneath remains as a rim.
    c.fillRoundRect(ri(k.x(0.67)), ri(k.y(0.25)), ri(k.w * 0.14), ri(k.h * 0.56), ri(k.w * 0.05), shade(col, 1.25f));
    c.fillEllipse(ri(k.x(0.74)), ri(k.y(0.52)), ri(k.w * 0.04), ri(k.w * 0.04), kSteel);
}

// Kind 1: a runner leaning forward with a long blade.
void runner(Canvas& c, const Cell& k, int phase, Rgba col)
{
    const double hipX = k.x(0.38), hipY = k.y(0.62);
    legs(c, k, hipX, hipY, phase, k.u() * 0.1, shade(col, 0.55f));
    // The top edge is shifted about 0.12 of the width ahead of the bottom edge, which makes the
    // lean. The corners are listed round the outline, as poly needs.
    poly(c, {{k.x(0.3), k.y(0.64)}, {k.x(0.47), k.y(0.64)}, {k.x(0.58), k.y(0.32)}, {k.x(0.42), k.y(0.28)}}, col);
    head(c, k.x(0.58), k.y(0.2), k.u() * 0.1, Rgba{200, 40, 40, 255}); // red bandana
    // trailing bandana tails
    line(c, k.x(0.5), k.y(0.15), k.x(0.34), k.y(0.2 + 0.02 * (phase % 3)), k.u() * 0.04, Rgba{200, 40, 40, 255});
    // arm and blade reaching forward
    line(c, k.x(0.52), k.y(0.36), k.x(0.7), k.y(0.46), k.u() * 0.07, kSkin);
    // The blade starts at the point where the arm ends, (0.7, 0.46), so the two have to be moved
    // together.
    line(c, k.x(0.7), k.y(0.46), k.x(0.97), k.y(0.3), k.u() * 0.05, Rgba{220, 225, 235, 255});
}

// Kinds 2 and 3: a rifleman; cells 8..10 show the shot's flash.
void rifleman(Canvas& c, const Cell& k, int phase, int flash, Rgba col)
{
    // flash is 0 for no shot and grows with the strength of the flash; it also lifts the rifle by
    // 1% of the cell height per step, like a recoil.
    const double hipX = k.x(0.42), hipY = k.y(0.62);
    legs(c, k, hipX, hipY, phase, k.u() * 0.1, shade(col, 0.6f));
    c.fillRoundRect(ri(k.x(0.3)), ri(k.y(0.3)), ri(k.w * 0.26), ri(k.h * 0.34), ri(k.u() * 0.06), col);
    c.fillRect(ri(k.x(0.3)), ri(k.y(0.5)), ri(k.w * 0.26), ri(k.h * 0.04), shade(col, 0.6f)); // belt
    head(c, k.x(0.44), k.y(0.2), k.u() * 0.1, shade(col, 0.7f));
    // the rifle at the shoulder, pointing ahead
    const double gy = k.y(0.4) + (flash > 0 ? -k.h * 0.01 * flash : 0.0);
    line(c, k.x(0.3), gy + k.h * 0.03, k.x(0.9), gy, k.u() * 0.06, kBlack);
    line(c, k.x(0.46), gy + k.h * 0.02, k.x(0.5), gy + k.h * 0.1, k.u() * 0.05, kBlack);
    // The hand end hangs on gy, so the arm follows the rifle when the recoil lifts it, while the
    // shoulder end stays put.
    line(c, k.x(0.5), k.y(0.36), k.x(0.62), gy + k.h * 0.02, k.u() * 0.06, kSkin);
    if (flash > 0) {
        // The flash swells with each step: its base radius is 0.08 of the cell's shorter side at
        // step 1 and 0.14 at step 3. The smaller yellow ellipse goes on top of the orange one as
        // its hot core.
        const double r = k.u() * (0.05 + 0.03 * flash);
        c.fillEllipse(ri(k.x(0.93)), ri(gy), ri(r * 1.4), ri(r), kFire);
        c.fillEllipse(ri(k.x(0.93)), ri(gy), ri(r * 0.8), ri(r * 0.55), kFlash);
    }
}

// Kind 4: a tall grenadier with a grenade held high.
void grenadier(Canvas& c, const Cell& k, int phase, Rgba col)
{
    const double hipX = k.x(0.45), hipY = k.y(0.64);
    legs(c, k, hipX, hipY, phase, k.u() * 0.13, shade(col, 0.6f));
    c.fillRoundRect(ri(k.x(0.28)), ri(k.y(0.3)), ri(k.w * 0.36), ri(k.h * 0.36), ri(k.u() * 0.08), col);
    line(c, k.x(0.3), k.y(0.32), k.x(0.62), k.y(0.6), k.u() * 0.08, Rgba{150, 110, 50, 255}); // bandolier
    head(c, k.x(0.46), k.y(0.22), k.u() * 0.16, shade(col, 0.6f));
    // throwing arm up and back, the grenade swinging with the phase
    const double swing = phase < 0 ? 0.0 : 0.05 * std::sin(2.0 * kPi * phase / 7.0);
    // The swing moves the hand between about 0.65 and 0.75 of the width. Arm and grenade both use
    // gx and gy, so the grenade stays in the hand.
    const double gx = k.x(0.7 + swing), gy = k.y(0.1);
    line(c, k.x(0.56), k.y(0.33), gx, gy + k.h * 0.04, k.u() * 0.1, kSkin);
    c.fillEllipse(ri(gx), ri(gy), ri(k.u() * 0.13), ri(k.u() * 0.13), Rgba{60, 80, 40, 255});
    // The cap's lower edge lies at 0.12 above the grenade's centre and the grenade's top at 0.13,
    // so the two overlap slightly and no gap shows.
    c.fillRect(ri(gx - k.u() * 0.04), ri(gy - k.u() * 0.2), ri(k.u() * 0.08), ri(k.u() * 0.08), kSteel);
}

// Kind 5: a jet-pack flyer hanging under a spinning rotor.
void flyer(Canvas& c, const Cell& k, int phase, Rgba col)
{
    // Half the rotor's length, from 0.2 to 0.38 of the cell width. The absolute cosine makes it
    // shrink and grow as a turning rotor does when seen from the side, and it repeats after seven
    // phases.
    const double blade = k.w * (0.2 + 0.18 * std::fabs(std::cos(2.0 * kPi * phase / 7.0)));
    c.fillRect(ri(k.x(0.5) - blade), ri(k.y(0.05)), ri(blade * 2), ri(std::max(3.0, k.h * 0.03)), kSteel);
    c.fillRect(ri(k.x(0.49)), ri(k.y(0.05)), ri(k.w * 0.03), ri(k.h * 0.12), kSteel);
    // jet pack with its flame
    c.fillRoundRect(ri(k.x(0.25)), ri(k.y(0.25)), ri(k.w * 0.14), ri(k.h * 0.34), 4, kSteel);
    // The flame flickers through three lengths, 0.12, 0.16 and 0.2 of the height. The phase is the
    // plain cell number here and so is not negative.
    const double flame = k.h * (0.12 + 0.04 * (phase % 3));
    c.fillTriangle(ri(k.x(0.26)), ri(k.y(0.59)), ri(k.x(0.38)), ri(k.y(0.59)), ri(k.x(0.32)), ri(k.y(0.59) + flame), kFire);
    c.fillRoundRect(ri(k.x(0.37)), ri(k.y(0.27)), ri(k.w * 0.24), ri(k.h * 0.32), ri(k.u() * 0.06), col);
    // The head comes after the body and the rotor's mast, so it covers the parts they share with
    // it.
    head(c, k.x(0.5), k.y(0.2), k.u() * 0.09, shade(col, 0.6f));
    // dangling legs
    line(c, k.x(0.44), k.y(0.58), k.x(0.4), k.y(0.8), k.u() * 0.07, shade(col, 0.6f));
    line(c, k.x(0.52), k.y(0.58), k.x(0.56), k.y(0.8), k.u() * 0.07, shade(col, 0.6f));
    // gun pointing ahead and down
    line(c, k.x(0.55), k.y(0.42), k.x(0.85), k.y(0.5), k.u() * 0.06, kBlack);
}

// Cells are numbered row by row from the top left. The cell width must be above 0 and no larger
// than the picture's width, as the column count is used as a divisor.
void humanoidSheet(Canvas& c, const ImageSpec& item)
{
    const int cols = item.width / item.cellWidth;
    for (int i = 0; i < item.cells; ++i) {
        // With four columns, cell 5 is in column 1 of row 1, so it starts one cell width in and
        // one cell height down.
        const Cell k{static_cast<double>((i % cols) * item.cellWidth), static_cast<double>((i / cols) * item.cellHeight),
                     static_cast<double>(item.cellWidth), static_cast<double>(item.cellHeight)};
        // The first seven cells are the walk; the others get -1, which the painters take as
        // standing.
        const int phase = i < 7 ? i : -1;
        switch (item.id) {
        case 115: brute(c, k, phase, item.color); break;
        case 114: runner(c, k, phase, item.color); break;
        // Cell 7 stands without a flash, and cells 8, 9 and 10 give flash steps 1, 2 and 3.
        case 113: rifleman(c, k, phase, i >= 8 ? i - 7 : 0, item.color); break;
        case 117: grenadier(c, k, phase, item.color); break;
        // From paintEnemyArt only id 116 ends up here. It gets the cell number itself, not the
        // walk phase, so its rotor keeps turning in the cells after the seventh.
        default: flyer(c, k, i, item.color); break;
        }
    }
}

// Turret base: a sandbagged bunker.
Canvas turretBase(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    poly(c, {{w * 0.12, h * 0.98}, {w * 0.88, h * 0.98}, {w * 0.74, h * 0.42}, {w * 0.26, h * 0.42}}, shade(item.color, 0.8f));
    // Rows of 4, 4 and 3 bags from the bottom up. Each row is shifted by 0.1 of the width, half a
    // bag, so the bags lie like bricks; the top row would run out of the picture with a fourth
    // one, at 1.0.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 - (row == 2); ++i)
            c.fillEllipse(ri(w * (0.2 + 0.2 * i + 0.1 * row)), ri(h * (0.9 - 0.14 * row)), ri(w * 0.1), ri(h * 0.06),
                          Rgba{170, 150, 100, 255});
    c.fillEllipse(w / 2, ri(h * 0.45), ri(w * 0.18), ri(h * 0.12), kSteel);
    return c;
}

// Turret guns pivot at a quarter of their width and point right (anchor (0.25, 0.5)).
Canvas turretGun(const ImageSpec& item, bool gatling)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    // The barrels and the hub are laid out from this point, which has to agree with the anchor
    // named above or the gun would swing off its centre when turned.
    const double px = w * 0.25, py = h * 0.5;
    if (gatling) {
        // Three parallel barrels around the pivot's height: in a picture 100 high they lie at 42,
        // 50 and 58.
        for (int b = -1; b <= 1; ++b) line(c, px, py + b * h * 0.08, w * 0.96, py + b * h * 0.08, h * 0.07, kBlack);
        c.fillRect(ri(w * 0.6), ri(py - h * 0.14), ri(w * 0.06), ri(h * 0.28), kSteel);
        // The hub comes after the barrels to hide their inner ends. Both of its radii come from
        // the height, which keeps it round.
        c.fillEllipse(ri(px), ri(py), ri(h * 0.2), ri(h * 0.2), item.color);
        c.fillEllipse(ri(px), ri(py), ri(h * 0.1), ri(h * 0.1), Rgba{220, 60, 50, 255});
    } else {
        line(c, px, py, w * 0.97, py, h * 0.13, kBlack);
        c.fillRoundRect(ri(w * 0.4), ri(py - h * 0.2), ri(w * 0.2), ri(h * 0.1), 3, Rgba{60, 140, 220, 255}); // scope
        c.fillEllipse(ri(px), ri(py), ri(h * 0.2), ri(h * 0.2), item.color);
        c.fillEllipse(ri(px), ri(py), ri(h * 0.08), ri(h * 0.08), Rgba{60, 140, 220, 255});
    }
    return c;
}

// Boss 1's gun pivots at three quarters of its width and points left (anchor (0.75, 0.5)).
Canvas bossGun(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    Canvas c(w, h);
    line(c, w * 0.75, h * 0.5, w * 0.04, h * 0.5, h * 0.3, kBlack);
    c.fillRect(ri(w * 0.02), ri(h * 0.25), ri(w * 0.06), ri(h * 0.5), kSteel);
    // The hub is centred on the pivot and covers the barrel's right end; its radius of 0.45 of the
    // height nearly fills the picture from top to bottom.
    c.fillEllipse(ri(w * 0.75), ri(h * 0.5), ri(h * 0.45), ri(h * 0.45), shade(item.color, 0.7f));
    c.fillEllipse(ri(w * 0.75), ri(h * 0.5), ri(h * 0.2), ri(h * 0.2), Rgba{220, 60, 50, 255});
    return c;
}

// Boss 1: a red tank with a turret ring on top (the gun is a separate picture).
void boss1(Canvas& c, int w, int h, Rgba col)
{
    c.fillRoundRect(ri(w * 0.05), ri(h * 0.75), ri(w * 0.9), ri(h * 0.22), ri(h * 0.1), kBlack); // tracks
    // The six wheels run from 0.13 to 0.87 of the width, evenly spaced and the same distance from
    // both ends.
    for (int i = 0; i < 6; ++i) c.fillEllipse(ri(w * (0.13 + 0.148 * i)), ri(h * 0.86), ri(h * 0.06), ri(h * 0.06), kSteel);
    // The hull starts at 0.76 of the height, just below the top of the tracks at 0.75, so no gap
    // shows between them.
    poly(c, {{w * 0.08, h * 0.76}, {w * 0.92, h * 0.76}, {w * 0.8, h * 0.45}, {w * 0.2, h * 0.45}}, col);
    c.fillRoundRect(ri(w * 0.28), ri(h * 0.2), ri(w * 0.44), ri(h * 0.3), ri(h * 0.08), shade(col, 0.75f));
    c.fillEllipse(ri(w * 0.5), ri(h * 0.3), ri(w * 0.14), ri(h * 0.1), shade(col, 0.55f));
    c.fillRect(ri(w * 0.3), ri(h * 0.55), ri(w * 0.4), ri(h * 0.05), kFlash);
}

// Boss 2: a purple tower with cannons at its top, both sides and its foot.
void boss2(Canvas& c, int w, int h, Rgba col)
{
    c.fillRoundRect(ri(w * 0.15), ri(h * 0.9), ri(w * 0.7), ri(h * 0.1), 6, kBlack);
    // The tower narrows from 0.76 of the width at its foot to 0.44 at its top. The cannons come
    // later and lie over it.
    poly(c, {{w * 0.12, h * 0.92}, {w * 0.88, h * 0.92}, {w * 0.72, h * 0.12}, {w * 0.28, h * 0.12}}, col);
    c.fillEllipse(ri(w * 0.3), ri(h * 0.05), ri(w * 0.12), ri(h * 0.06), shade(col, 0.7f));          // top cannon
    c.fillRect(ri(w * 0.0), ri(h * 0.2), ri(w * 0.3), ri(h * 0.06), kBlack);                         // left cannon
    c.fillRect(ri(w * 0.7), ri(h * 0.22), ri(w * 0.3), ri(h * 0.06), kBlack);                        // right cannon
    c.fillRect(ri(w * 0.3), ri(h * 0.7), ri(w * 0.12), ri(h * 0.06), kBlack);                        // foot cannon
    // Four lights down the middle, at 0.3, 0.44, 0.58 and 0.72 of the height. Both radii use the
    // width, so they are round in a tall picture.
    for (int i = 0; i < 4; ++i) c.fillEllipse(ri(w * 0.5), ri(h * (0.3 + 0.14 * i)), ri(w * 0.07), ri(w * 0.07), kFlash);
}

// Boss 3: a brown fortress wall with turrets and a rocket bay.
void boss3(Canvas& c, int w, int h, Rgba col)
{
    c.fillRect(ri(w * 0.05), ri(h * 0.05), ri(w * 0.9), ri(h * 0.95), col);
    // Each crenel reaches from the top edge down to 0.06, slightly past the wall's top at 0.05, so
    // they join without a seam. The spacing of 0.19 less the width of 0.1 leaves gaps of 0.09.
    for (int i = 0; i < 5; ++i) c.fillRect(ri(w * (0.05 + 0.19 * i)), 0, ri(w * 0.1), ri(h * 0.06), col); // crenels
    for (int row = 0; row < 6; ++row)
        c.fillRect(ri(w * 0.05), ri(h * (0.15 + 0.14 * row)), ri(w * 0.9), 2, shade(col, 0.6f));
    c.fillEllipse(ri(w * 0.1), ri(h * 0.08), ri(w * 0.1), ri(h * 0.06), kSteel);  // top-left gun
    // Centred at 0.02 with a radius of 0.06 of the height, so its upper part falls above the
    // picture and is cut off by Canvas.
    c.fillEllipse(ri(w * 0.9), ri(h * 0.02), ri(w * 0.1), ri(h * 0.06), kSteel);  // top-right gun
    c.fillEllipse(ri(w * 0.1), ri(h * 0.6), ri(w * 0.1), ri(h * 0.06), kSteel);   // low guns
    c.fillEllipse(ri(w * 0.8), ri(h * 0.58), ri(w * 0.1), ri(h * 0.06), kSteel);
    c.fillRoundRect(ri(w * 0.35), ri(h * 0.42), ri(w * 0.3), ri(h * 0.14), 6, kBlack); // rocket bay
    c.fillTriangle(ri(w * 0.38), ri(h * 0.49), ri(w * 0.5), ri(h * 0.45), ri(w * 0.5), ri(h * 0.53), kFire);
}

// Boss 4: a teal walking mech, arm cannon low on the left, shoulder mortar high on the right.
void boss4Cell(Canvas& c, const Cell& k, int cell, Rgba col)
{
    // One step cycle takes five cells. The feet move against each other: in cell 1 the sine is
    // 0.95 and they close in to about 0.43 and 0.62 of the width, in cell 4 they spread to about
    // 0.27 and 0.78.
    const double s = std::sin(2.0 * kPi * cell / 5.0);
    line(c, k.x(0.45), k.y(0.62), k.x(0.35 + 0.08 * s), k.y(0.95), k.u() * 0.09, shade(col, 0.6f));
    line(c, k.x(0.6), k.y(0.62), k.x(0.7 - 0.08 * s), k.y(0.95), k.u() * 0.09, shade(col, 0.75f));
    // The body comes after the legs and reaches down to 0.65, which hides their upper ends at
    // 0.62.
    c.fillRoundRect(ri(k.x(0.3)), ri(k.y(0.2)), ri(k.w * 0.45), ri(k.h * 0.45), ri(k.u() * 0.08), col);
    c.fillRoundRect(ri(k.x(0.42)), ri(k.y(0.08)), ri(k.w * 0.2), ri(k.h * 0.14), 8, shade(col, 0.7f)); // cockpit
    c.fillRect(ri(k.x(0.5)), ri(k.y(0.11)), ri(k.w * 0.1), ri(k.h * 0.04), kFlash);
    line(c, k.x(0.35), k.y(0.38), k.x(0.02), k.y(0.4), k.u() * 0.08, kBlack);                  // arm cannon
    line(c, k.x(0.7), k.y(0.24), k.x(0.85), k.y(0.2), k.u() * 0.1, kSteel);                    // mortar
}

// Boss 5: an orange crab walker with a claw gun and a rocket pod low in front.
void boss5Cell(Canvas& c, const Cell& k, int cell, Rgba col)
{
    const double s = std::sin(2.0 * kPi * cell / 5.0);
    for (int i = 0; i < 3; ++i) {
        const double x0 = k.x(0.4 + 0.15 * i);
        // The middle leg swings against the two outer ones. The feet move between 0.03 and 0.09 of
        // the width ahead of their hips, while the hips stay fixed.
        line(c, x0, k.y(0.6), x0 + k.w * (0.06 + 0.03 * s * (i % 2 ? 1 : -1)), k.y(0.97), k.u() * 0.05, shade(col, 0.6f));
    }
    // The shell reaches from 0.26 to 0.7 of the height and, painted after the legs, hides their
    // upper ends at 0.6.
    c.fillEllipse(ri(k.x(0.6)), ri(k.y(0.48)), ri(k.w * 0.3), ri(k.h * 0.22), col);
    c.fillEllipse(ri(k.x(0.7)), ri(k.y(0.3)), ri(k.w * 0.12), ri(k.h * 0.1), shade(col, 0.7f));
    c.fillEllipse(ri(k.x(0.66)), ri(k.y(0.28)), ri(k.u() * 0.03), ri(k.u() * 0.03), kBlack);
    c.fillEllipse(ri(k.x(0.75)), ri(k.y(0.28)), ri(k.u() * 0.03), ri(k.u() * 0.03), kBlack);
    line(c, k.x(0.35), k.y(0.5), k.x(0.2), k.y(0.58), k.u() * 0.08, kSteel); // claw gun (85, 160)
    // The triangle's tip at 0.24 overlaps the end of the arm at 0.2, so the claw opens to the left
    // without a gap behind it.
    c.fillTriangle(ri(k.x(0.12)), ri(k.y(0.52)), ri(k.x(0.24)), ri(k.y(0.58)), ri(k.x(0.12)), ri(k.y(0.64)), kSteel);
    c.fillRoundRect(ri(k.x(0.26)), ri(k.y(0.78)), ri(k.w * 0.14), ri(k.h * 0.1), 4, kBlack); // rocket pod (130, 60)
}

// Boss 6: a dark floating skull; its eyes and crown burn with particles drawn by the game.
void boss6(Canvas& c, int w, int h, Rgba col)
{
    c.fillEllipse(w / 2, ri(h * 0.42), ri(w * 0.42), ri(h * 0.38), col);
    // The jaw has the skull's colour and begins at 0.6, well above the skull's lower edge at 0.8,
    // so the two read as one shape.
    c.fillRoundRect(ri(w * 0.3), ri(h * 0.6), ri(w * 0.4), ri(h * 0.28), ri(w * 0.05), col); // jaw
    c.fillEllipse(ri(w * 0.4), ri(h * 0.5), ri(w * 0.08), ri(h * 0.08), kBlack);
    c.fillEllipse(ri(w * 0.57), ri(h * 0.5), ri(w * 0.08), ri(h * 0.08), kBlack);
    // The glowing pupils share the centres of the dark sockets and must come after them, or the
    // sockets would cover them.
    c.fillEllipse(ri(w * 0.4), ri(h * 0.5), ri(w * 0.03), ri(h * 0.03), kFlash);
    c.fillEllipse(ri(w * 0.57), ri(h * 0.5), ri(w * 0.03), ri(h * 0.03), kFlash);
    c.fillRoundRect(ri(w * 0.4), ri(h * 0.66), ri(w * 0.2), ri(h * 0.08), 4, kBlack); // mouth at (175, 95) up
    // Five teeth, each 0.05 of the width and 0.08 apart, so 0.03 of the jaw shows between them.
    for (int i = 0; i < 5; ++i) c.fillRect(ri(w * (0.32 + 0.08 * i)), ri(h * 0.78), ri(w * 0.05), ri(h * 0.07), Rgba{210, 210, 200, 255});
    // The alpha of 180 lets the skull show through the glow on its crown.
    c.fillEllipse(ri(w * 0.55), ri(h * 0.12), ri(w * 0.12), ri(h * 0.06), alpha(kFire, 180));
}

Canvas bossSheet(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    for (int i = 0; i < item.cells; ++i) {
        // The cells lie in a single row, so the top is 0 for each of them.
        const Cell k{static_cast<double>(i * item.cellWidth), 0.0, static_cast<double>(item.cellWidth),
                     static_cast<double>(item.cellHeight)};
        if (item.id == 3)
            boss4Cell(c, k, i, item.color);
        else
            boss5Cell(c, k, i, item.color);
    }
    return c;
}

// Explosion: a fireball that grows, whitens and thins out over its cells.
Canvas explosion(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    for (int i = 0; i < item.cells; ++i) {
        // Progress runs from 1 / cells up to 1, so even the first cell shows a fireball.
        const double k = static_cast<double>(i + 1) / item.cells;
        const int cx = i * item.cellWidth + item.cellWidth / 2, cy = item.cellHeight / 2;
        // With five cells the radius goes from 0.216 of the cell width in the first to 0.48 in the
        // last, just under half a cell.
        const int r = ri(item.cellWidth * (0.15 + 0.33 * k));
        // Over the same five cells the alpha drops from 219 to 76, so the ball fades while it
        // grows but does not vanish.
        const uint8_t a = static_cast<uint8_t>(255 * (1.0 - 0.7 * k));
        c.fillEllipse(cx, cy, r, r, Rgba{120, 60, 40, static_cast<uint8_t>(a / 2)});
        c.fillEllipse(cx, cy, ri(r * 0.8), ri(r * 0.8), alpha(kFire, a));
        // The core shrinks relative to the ball, from 0.4 of its radius in the first of five cells
        // to 0.18 in the last.
        c.fillEllipse(cx, cy, ri(r * 0.45 * (1.0 - k * 0.6)), ri(r * 0.45 * (1.0 - k * 0.6)), alpha(kFlash, a));
        for (int j = 0; j < 6; ++j) {
            // Six puffs of smoke 60 degrees apart; the 0.4 radians added per cell turn the ring so
            // that the smoke seems to roll.
            const double ang = j * kPi / 3 + i * 0.4;
            c.fillEllipse(ri(cx + std::cos(ang) * r * 0.9), ri(cy + std::sin(ang) * r * 0.9), ri(r * 0.2), ri(r * 0.2),
                          Rgba{90, 80, 80, a});
        }
    }
    return c;
}

// Charge-up: a ring of light that tightens cell by cell.
Canvas chargeUp(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    for (int i = 0; i < item.cells; ++i) {
        const int cx = i * item.cellWidth + item.cellWidth / 2, cy = item.cellHeight / 2;
        // The radius falls by 0.08 of the cell width per cell, from 0.45 in cell 0 to 0.21 in cell
        // 3.
        const int r = ri(item.cellWidth * (0.45 - 0.08 * i));
        c.fillEllipse(cx, cy, r, r, alpha(item.color, 90));
        // Blended over the larger disc, this raises the alpha from 90 to 115 inside three quarters
        // of the radius, leaving a fainter rim.
        c.fillEllipse(cx, cy, ri(r * 0.75), ri(r * 0.75), alpha(item.color, 40));
        // The core keeps its size in every cell, so the light around it appears to be drawn in.
        c.fillEllipse(cx, cy, ri(item.cellWidth * 0.12), ri(item.cellWidth * 0.12), alpha(kFlash, 230));
        for (int j = 0; j < 8; ++j) {
            // Eight rays 45 degrees apart, each from the rim in to 0.6 of the radius, turning by
            // 0.3 radians per cell.
            const double ang = j * kPi / 4 + i * 0.3;
            line(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r, cx + std::cos(ang) * r * 0.6,
                 cy + std::sin(ang) * r * 0.6, 4, alpha(kFlash, 200));
        }
    }
    return c;
}
} // namespace

// An empty result means the id has no painter here, which the caller can tell apart from a picture
// that was painted.
std::optional<Canvas> paintEnemyArt(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    switch (item.id) {
    // Ids count from 0 and the boss functions from 1, so id 0 is boss1 and id 5 is boss6. These
    // four are single pictures; ids 3 and 4 are sheets of cells.
    case 0: case 1: case 2: case 5: {
        Canvas c(w, h);
        if (item.id == 0) boss1(c, w, h, item.color);
        if (item.id == 1) boss2(c, w, h, item.color);
        if (item.id == 2) boss3(c, w, h, item.color);
        if (item.id == 5) boss6(c, w, h, item.color);
        return c;
    }
    case 3: case 4: return bossSheet(item);
    case 8: case 9: return chargeUp(item);
    case 11: return bossGun(item);
    case 75: return explosion(item);
    case 96: return turretBase(item);
    case 97: return turretGun(item, true);
    case 98: return turretGun(item, false);
    // A new humanoid id needs a case both here and in humanoidSheet, where an unlisted id is
    // painted as the flyer.
    case 113: case 114: case 115: case 116: case 117: {
        Canvas c(w, h);
        humanoidSheet(c, item);
        return c;
    }
    default: return std::nullopt;
    }
}

} // namespace assetgen
