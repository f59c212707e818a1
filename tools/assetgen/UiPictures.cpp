#include "UiPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Shapes.h"
#include "UiKit.h"

namespace assetgen {

namespace {

using Glyph = std::function<void(Canvas&, float cx, float cy, float s)>;

/// The title plates' colour: white and gold titles both read on it.
constexpr Rgba kCrimson{168, 36, 44, 255};

float fw(const ImageSpec& item) { return static_cast<float>(item.width); }
float fh(const ImageSpec& item) { return static_cast<float>(item.height); }

/// A round button filling the picture with a glyph in its middle.
Canvas roundIcon(const ImageSpec& item, Rgba base, const Glyph& glyph)
{
    Canvas c(item.width, item.height);
    const float r = std::min(fw(item), fh(item)) / 2.f - 1.f;
    ui::roundButton(c, fw(item) / 2.f, fh(item) / 2.f, r, base);
    if (glyph) glyph(c, fw(item) / 2.f, fh(item) / 2.f - r * 0.04f, r * 1.15f);
    return c;
}

/// A glossy button filling the picture, with an optional glyph centred on it.
Canvas pillButton(const ImageSpec& item, Rgba base, const Glyph& glyph = nullptr)
{
    Canvas c(item.width, item.height);
    ui::button(c, 0.f, 0.f, fw(item), fh(item), fh(item) * 0.32f, base);
    if (glyph) glyph(c, fw(item) / 2.f, fh(item) * 0.46f, fh(item) * 0.78f);
    return c;
}

/// The counters' panel: an icon at the left end, the rest plain for the count the game writes from x = 70.
Canvas counterPanel(const ImageSpec& item, bool coin)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item);
    shape::roundRect(c, 0.f, 0.f, w, h, h / 2.f, Paint::flat(Rgba{14, 12, 28, 210}));
    shape::roundRect(c, 3.f, 3.f, w - 6.f, h - 6.f, h / 2.f - 3.f,
                     Paint::vertical(Rgba{70, 70, 110, 220}, Rgba{36, 34, 66, 220}, 3.f, h - 3.f));
    shape::roundRectFrame(c, 3.f, 3.f, w - 6.f, h - 6.f, h / 2.f - 3.f, 2.f, Paint::flat(Rgba{250, 196, 54, 160}));
    const float r = h / 2.f - 9.f;
    if (coin)
        ui::coin(c, h / 2.f, h / 2.f, r);
    else
        ui::heart(c, h / 2.f, h / 2.f + 2.f, r * 2.f, ui::kRed);
    return c;
}

/// The dialogs' board: a gold-rimmed navy panel with rivets in its corners.
Canvas board(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item);
    ui::panel(c, 0.f, 0.f, w, h, 34.f, 12.f, ui::kGold, Rgba{50, 78, 150, 250}, Rgba{24, 36, 82, 250});
    // A faint inner field frames the dialog's content.
    shape::roundRect(c, 30.f, 30.f, w - 60.f, h - 60.f, 22.f, Paint::flat(Rgba{255, 255, 255, 14}));
    for (float x : {24.f, w - 24.f})
        for (float y : {24.f, h - 24.f}) {
            shape::ellipse(c, x, y, 6.f, 6.f, Paint::flat(ui::kGoldDark));
            shape::ellipse(c, x - 1.f, y - 1.f, 3.f, 3.f, Paint::flat(Rgba{255, 240, 180, 255}));
        }
    return c;
}

/// A title ribbon: a plate with folded tails at both ends; its middle stays plain for the title.
void ribbon(Canvas& c, float w, float h, Rgba base)
{
    const float tail = h * 0.42f, top = h * 0.16f;
    for (float side : {0.f, 1.f}) {
        const float x0 = side == 0.f ? 0.f : w, dir = side == 0.f ? 1.f : -1.f;
        shape::polygon(c, {{x0, top + h * 0.14f}, {x0 + dir * tail * 1.4f, top + h * 0.14f},
                           {x0 + dir * tail * 1.4f, h - 2.f}, {x0, h - 2.f}, {x0 + dir * tail * 0.5f, (top + h) * 0.58f}},
                       Paint::flat(ui::kOutline));
        shape::polygon(c, {{x0 + dir * 4.f, top + h * 0.14f + 4.f}, {x0 + dir * tail * 1.4f, top + h * 0.14f + 4.f},
                           {x0 + dir * tail * 1.4f, h - 6.f}, {x0 + dir * 4.f, h - 6.f},
                           {x0 + dir * (tail * 0.5f + 3.f), (top + h) * 0.58f}},
                       Paint::flat(shade(base, 0.62f)));
    }
    const float px = tail * 0.9f;
    shape::roundRect(c, px, 0.f, w - 2.f * px, h - top, h * 0.2f, Paint::flat(ui::kOutline));
    shape::roundRect(c, px + 3.f, 3.f, w - 2.f * px - 6.f, h - top - 6.f, h * 0.2f - 3.f,
                     Paint::vertical(shade(base, 1.25f), shade(base, 0.8f), 3.f, h - top - 3.f));
    shape::roundRectFrame(c, px + 7.f, 7.f, w - 2.f * px - 14.f, h - top - 14.f, h * 0.2f - 7.f, 2.f,
                          Paint::flat(Rgba{255, 236, 170, 170}));
    shape::roundRect(c, px + 12.f, 9.f, w - 2.f * px - 24.f, (h - top) * 0.3f, h * 0.1f,
                     Paint::flat(Rgba{255, 255, 255, 45}));
}

Canvas titleRibbon(const ImageSpec& item, Rgba base, bool emblem)
{
    Canvas c(item.width, item.height);
    ribbon(c, fw(item), fh(item), base);
    if (emblem) {
        // No title is written on it: three stars stand in the middle.
        const float cy = (fh(item) - fh(item) * 0.16f) / 2.f, s = fh(item) * 0.62f;
        ui::glyph::star(c, fw(item) / 2.f - s * 1.05f, cy + s * 0.08f, s * 0.7f);
        ui::glyph::star(c, fw(item) / 2.f + s * 1.05f, cy + s * 0.08f, s * 0.7f);
        ui::glyph::star(c, fw(item) / 2.f, cy, s);
    }
    return c;
}

/// The upgrade and shop screens' header: a band across the top edge, with a tab in its middle.
Canvas headerBar(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item), band = h * 0.82f;
    shape::roundRect(c, -20.f, -20.f, w + 40.f, band + 20.f, 18.f,
                     Paint::vertical(Rgba{20, 26, 56, 235}, Rgba{38, 50, 100, 235}, 0.f, band));
    const float tab = w * 0.17f;
    shape::polygon(c, {{w / 2.f - tab - 30.f, band - 1.f}, {w / 2.f + tab + 30.f, band - 1.f}, {w / 2.f + tab, h - 2.f},
                       {w / 2.f - tab, h - 2.f}},
                   Paint::flat(Rgba{38, 50, 100, 235}));
    shape::line(c, {0.f, band}, {w / 2.f - tab - 30.f, band}, 4.f, Paint::flat(ui::kGold));
    shape::line(c, {w / 2.f + tab + 30.f, band}, {w, band}, 4.f, Paint::flat(ui::kGold));
    shape::line(c, {w / 2.f - tab - 30.f, band}, {w / 2.f - tab, h - 3.f}, 4.f, Paint::flat(ui::kGold));
    shape::line(c, {w / 2.f + tab + 30.f, band}, {w / 2.f + tab, h - 3.f}, 4.f, Paint::flat(ui::kGold));
    shape::line(c, {w / 2.f - tab, h - 3.f}, {w / 2.f + tab, h - 3.f}, 4.f, Paint::flat(ui::kGold));
    const float s = h * 0.5f;
    ui::glyph::star(c, w / 2.f - s * 1.1f, h * 0.52f, s * 0.7f);
    ui::glyph::star(c, w / 2.f, h * 0.48f, s);
    ui::glyph::star(c, w / 2.f + s * 1.1f, h * 0.52f, s * 0.7f);
    return c;
}

/// A card of the shop or the upgrade screen: a header band where the game writes the name, a framed field below.
Canvas card(const ImageSpec& item, float headerShare, Rgba top, Rgba bottom)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item);
    ui::panel(c, 0.f, 0.f, w, h, 22.f, 6.f, ui::kGold, top, bottom);
    const float header = h * headerShare;
    shape::roundRect(c, 10.f, 10.f, w - 20.f, header - 12.f, 14.f, Paint::flat(Rgba{0, 0, 0, 70}));
    shape::line(c, {18.f, header}, {w - 18.f, header}, 2.f, Paint::flat(Rgba{250, 196, 54, 140}));
    // A soft light behind the card's picture.
    shape::glow(c, w / 2.f, header + (h - header) * 0.42f, w * 0.45f, (h - header) * 0.45f,
                Rgba{255, 255, 255, 60});
    return c;
}

/// A heap of `coins` coins on a picture of the given size (the shop's packs), a bag behind the largest.
Canvas coinPile(const ImageSpec& item, int coins, bool bag)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item), r = h * (coins <= 3 ? 0.3f : 0.22f);
    if (bag) {
        const float bx = w / 2.f, by = h * 0.45f;
        shape::ellipse(c, bx, by + h * 0.05f, h * 0.36f, h * 0.38f, Paint::flat(ui::kOutline));
        shape::ellipse(c, bx, by + h * 0.05f, h * 0.33f, h * 0.35f,
                       Paint::vertical(Rgba{196, 150, 90, 255}, Rgba{120, 82, 40, 255}, 0.f, h));
        shape::roundRect(c, bx - h * 0.12f, by - h * 0.38f, h * 0.24f, h * 0.12f, 4.f,
                         Paint::flat(Rgba{150, 104, 54, 255}));
        shape::line(c, {bx - h * 0.14f, by - h * 0.24f}, {bx + h * 0.14f, by - h * 0.24f}, 4.f,
                    Paint::flat(ui::kGold));
    }
    // Layers from the bottom up, each one coin narrower than the one below: 2 + 1 for three coins, 3 + 2 + 1
    // for six.
    const int base = coins <= 3 ? 2 : 3;
    int drawn = 0;
    for (int layer = 0; drawn < coins && layer < base; ++layer) {
        const int inLayer = std::min(coins - drawn, base - layer);
        const float y = h - r - 3.f - static_cast<float>(layer) * r * 0.95f;
        const float step = r * 1.7f;
        const float span = static_cast<float>(inLayer - 1) * step;
        for (int k = 0; k < inLayer; ++k) ui::coin(c, w / 2.f - span / 2.f + static_cast<float>(k) * step, y, r);
        drawn += inLayer;
    }
    return c;
}

/// The free pack: one large coin with a play badge (it is paid for by a video).
Canvas videoCoin(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item), r = h * 0.44f;
    ui::coin(c, w / 2.f, h / 2.f, r);
    shape::ellipse(c, w / 2.f + r * 0.9f, h / 2.f + r * 0.45f, r * 0.42f, r * 0.42f, Paint::flat(ui::kOutline));
    shape::ellipse(c, w / 2.f + r * 0.9f, h / 2.f + r * 0.45f, r * 0.36f, r * 0.36f, Paint::flat(ui::kPurple));
    ui::glyph::play(c, w / 2.f + r * 0.94f, h / 2.f + r * 0.45f, r * 0.5f);
    return c;
}

/// The upgrade button: light, so its dark price reads; an up chevron at each end.
Canvas upgradeButton(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item);
    ui::button(c, 0.f, 0.f, w, h, h * 0.3f, Rgba{236, 214, 92, 255});
    for (float x : {h * 0.42f, w - h * 0.42f}) {
        for (float k : {0.f, 1.f}) {
            const float y = h * 0.52f - k * h * 0.16f;
            shape::line(c, {x - h * 0.14f, y + h * 0.08f}, {x, y - h * 0.06f}, h * 0.08f,
                        Paint::flat(Rgba{44, 110, 40, 255}));
            shape::line(c, {x, y - h * 0.06f}, {x + h * 0.14f, y + h * 0.08f}, h * 0.08f,
                        Paint::flat(Rgba{44, 110, 40, 255}));
        }
    }
    return c;
}

/// The continue-for-coins button: a coin at the left; the price is written from 30 % of its width on.
Canvas buyLifeButton(const ImageSpec& item)
{
    Canvas c = pillButton(item, Rgba{232, 160, 30, 255});
    ui::coin(c, fw(item) * 0.16f, fh(item) * 0.46f, fh(item) * 0.27f);
    return c;
}

Canvas lifePicture(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    shape::ellipse(c, fw(item) / 2.f, fh(item) / 2.f, fw(item) / 2.f - 1.f, fh(item) / 2.f - 1.f,
                   Paint::flat(Rgba{255, 255, 255, 40}));
    ui::heart(c, fw(item) / 2.f, fh(item) / 2.f + 2.f, fw(item) * 0.8f, ui::kRed);
    return c;
}

Canvas lockPicture(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    shape::ellipse(c, fw(item) / 2.f, fh(item) / 2.f, fw(item) / 2.f - 1.f, fh(item) / 2.f - 1.f,
                   Paint::flat(Rgba{10, 10, 20, 170}));
    ui::glyph::padlock(c, fw(item) / 2.f, fh(item) / 2.f - 4.f, fw(item) * 0.72f);
    return c;
}

/// A plain panel that keeps its look when stretched as a nine-slice: its rim lies within `rim` pixels of each edge
/// and its inside is even.
Canvas sliceablePanel(const ImageSpec& item, float rim, float radius, Rgba edge, Rgba inside)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item);
    shape::roundRect(c, 0.f, 0.f, w, h, radius, Paint::flat(ui::kOutline));
    shape::roundRect(c, 2.f, 2.f, w - 4.f, h - 4.f, radius - 2.f, Paint::flat(edge));
    shape::roundRect(c, rim, rim, w - 2.f * rim, h - 2.f * rim, std::max(1.f, radius - rim), Paint::flat(inside));
    return c;
}

/// A button for nine-slice stretching with insets of 10: its corners lie within 10 pixels of the edges.
Canvas sliceButton(const ImageSpec& item, Rgba base)
{
    Canvas c(item.width, item.height);
    ui::button(c, 0.f, 0.f, fw(item), fh(item), 10.f, base);
    return c;
}

/// The kit's message box: a framed panel, lit from the top, its rim within 20 pixels of the edges.
Canvas messagePanel(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float w = fw(item), h = fh(item);
    ui::panel(c, 0.f, 0.f, w, h, 26.f, 10.f, ui::kGold, Rgba{70, 124, 200, 250}, Rgba{44, 84, 156, 250});
    return c;
}

/// The busy indicator: nine frames of a ring of dots whose bright dot goes round.
Canvas spinner(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float cw = static_cast<float>(item.cellWidth), ch = static_cast<float>(item.cellHeight);
    const int cols = item.width / item.cellWidth;
    for (int i = 0; i < item.cells; ++i) {
        const float ox = static_cast<float>(i % cols) * cw, oy = static_cast<float>(i / cols) * ch;
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 4.f;
            const int age = (k - i + 16) % 8;
            const uint8_t alpha = static_cast<uint8_t>(255 - age * 26);
            const float r = cw * (0.1f - static_cast<float>(age) * 0.007f);
            shape::ellipse(c, ox + cw / 2.f + std::cos(a) * cw * 0.3f, oy + ch / 2.f + std::sin(a) * ch * 0.3f, r, r,
                           Paint::flat(Rgba{255, 255, 255, alpha}));
        }
    }
    return c;
}

/// A starburst badge (the sale mark).
Canvas saleBadge(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    const float r = fw(item) / 2.f - 1.f;
    shape::star(c, fw(item) / 2.f, fh(item) / 2.f, r, r * 0.8f, 14, Paint::flat(ui::kOutline));
    shape::star(c, fw(item) / 2.f, fh(item) / 2.f, r - 3.f, r * 0.8f - 3.f, 14, Paint::flat(ui::kRed));
    ui::glyph::star(c, fw(item) / 2.f, fh(item) / 2.f, r);
    return c;
}

/// A text field: white, with a thin border.
Canvas textField(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    shape::roundRect(c, 0.f, 0.f, fw(item), fh(item), 10.f, Paint::flat(Rgba{90, 96, 120, 255}));
    shape::roundRect(c, 2.f, 2.f, fw(item) - 4.f, fh(item) - 4.f, 8.f,
                     Paint::vertical(Rgba{228, 230, 236, 255}, Rgba{255, 255, 255, 255}, 0.f, fh(item)));
    return c;
}

/// A screen with a play mark: the stand-in for a video's still.
Canvas videoStill(const ImageSpec& item)
{
    Canvas c(item.width, item.height);
    shape::roundRect(c, 0.f, 0.f, fw(item), fh(item), 12.f,
                     Paint::vertical(Rgba{50, 56, 80, 255}, Rgba{20, 22, 34, 255}, 0.f, fh(item)));
    ui::roundButton(c, fw(item) / 2.f, fh(item) / 2.f, fh(item) * 0.26f, ui::kRed);
    ui::glyph::play(c, fw(item) / 2.f + 2.f, fh(item) / 2.f, fh(item) * 0.3f);
    return c;
}

Canvas tile(const ImageSpec& item, Rgba base, const Glyph& glyph)
{
    Canvas c(item.width, item.height);
    ui::panel(c, 0.f, 0.f, fw(item), fh(item), fw(item) * 0.18f, 5.f, shade(base, 0.7f), shade(base, 1.2f),
              shade(base, 0.8f));
    glyph(c, fw(item) / 2.f, fh(item) / 2.f, fw(item) * 0.7f);
    return c;
}

} // namespace

std::optional<Canvas> paintUiPicture(const ImageSpec& item)
{
    using namespace ui;
    namespace g = ui::glyph;
    switch (item.id) {
    // The kit's dialogs, toasts and indicator.
    case 20: {
        Canvas c(item.width, item.height);
        g::play(c, fw(item) / 2.f, fh(item) / 2.f, fw(item) * 0.9f);
        return c;
    }
    case 21: return sliceablePanel(item, 2.f, 5.f, Rgba{0, 0, 0, 200}, Rgba{0, 0, 0, 200});
    case 22: return textField(item);
    case 23: return sliceablePanel(item, 12.f, 12.f, kGold, Rgba{30, 46, 96, 250});
    case 26: return pillButton(item, kGreen);
    case 27: return sliceButton(item, kOrange);
    case 28: return sliceButton(item, kYellow);
    case 29: return roundIcon(item, kRed, g::cross);
    case 30: return pillButton(item, kGreen, g::download);
    case 31: return pillButton(item, Rgba{40, 170, 170, 255}, g::download);
    case 32: return pillButton(item, kRed);
    case 33: return pillButton(item, Rgba{60, 90, 180, 255}, g::thumbUp);
    case 34: return roundIcon(item, Rgba{40, 170, 170, 255}, g::refresh);
    case 35: return tile(item, kPurple, g::gamepad);
    case 36: return spinner(item);
    case 37: return messagePanel(item);
    case 38: return saleBadge(item);
    case 40: return videoStill(item);
    // Menu buttons.
    case 131: return roundIcon(item, kPurple, g::gamepad);
    case 132: return pillButton(item, kGreen, g::play);
    case 133: return roundIcon(item, kYellow, g::cart);
    case 134: return roundIcon(item, kOrange, g::star);
    case 135: return roundIcon(item, kBlue, g::share);
    case 136: return roundIcon(item, kGreen, [](Canvas& c, float x, float y, float s) { g::speaker(c, x, y, s, true); });
    case 137: return roundIcon(item, kGrey, [](Canvas& c, float x, float y, float s) { g::speaker(c, x, y, s, false); });
    case 138: return roundIcon(item, kRed, g::upArrow);
    // Pop-ups.
    case 141: return board(item);
    case 142: return pillButton(item, kGreen);
    case 143: return pillButton(item, kOrange);
    case 144: return pillButton(item, kRed);
    case 145: return buyLifeButton(item);
    case 146: return lifePicture(item);
    case 147: return titleRibbon(item, kCrimson, false);
    case 148: return pillButton(item, kPurple, g::video);
    // Map selection.
    case 54: case 149: return counterPanel(item, true);
    case 56: case 150: return counterPanel(item, false);
    case 151: return lockPicture(item);
    case 152: return titleRibbon(item, kCrimson, true);
    case 153: return roundIcon(item, kGreen, g::check);
    // Shop.
    case 161: return card(item, 0.27f, Rgba{96, 60, 160, 250}, Rgba{44, 26, 92, 250});
    case 162: return pillButton(item, kGreen);
    case 163: return videoCoin(item);
    case 164: return coinPile(item, 3, false);
    case 165: return coinPile(item, 6, false);
    case 166: return coinPile(item, 6, true);
    case 167: return titleRibbon(item, kCrimson, true);
    case 168: return pillButton(item, kPurple, g::video);
    // Upgrade.
    case 169: return card(item, 0.28f, Rgba{46, 64, 110, 250}, Rgba{22, 30, 60, 250});
    case 171: return headerBar(item);
    case 172: return upgradeButton(item);
    case 173: {
        Canvas c(item.width, item.height);
        ui::heart(c, fw(item) / 2.f, fh(item) / 2.f + 3.f, fw(item) * 0.9f, kRed);
        return c;
    }
    // The coin and hearts the dialogs and the HUD show beside their counts.
    case 83: {
        Canvas c(item.width, item.height);
        ui::coin(c, fw(item) / 2.f, fh(item) / 2.f, fw(item) / 2.f - 1.f);
        return c;
    }
    case 76: {
        Canvas c(item.width, item.height);
        shape::star(c, fw(item) / 2.f, fh(item) / 2.f + 1.f, fw(item) / 2.f - 1.f, fw(item) * 0.22f, 5,
                    Paint::flat(kGoldDark));
        shape::star(c, fw(item) / 2.f, fh(item) / 2.f + 1.f, fw(item) / 2.f - 4.f, fw(item) * 0.17f, 5,
                    Paint::vertical(Rgba{255, 240, 150, 255}, kGold, 0.f, fh(item)));
        return c;
    }
    case 80: case 84: {
        Canvas c(item.width, item.height);
        ui::heart(c, fw(item) / 2.f, fh(item) / 2.f + 2.f, fw(item) - 2.f, kRed);
        return c;
    }
    // The play screen's back and continue buttons (the pause and HUD pictures live with the play art).
    case 60: return roundIcon(item, kOrange, g::backArrow);
    case 61: return pillButton(item, kGreen, g::play);
    default: return std::nullopt;
    }
}

} // namespace assetgen
