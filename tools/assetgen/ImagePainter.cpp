/*
 * Turns one catalogue row into a finished canvas. The specialised painters are asked first, in a
 * fixed order, and the first one that returns a canvas decides the picture; a row that none of
 * them takes is drawn by paintGeneric from its style, size and colour alone. Debugging marks, when
 * wanted, go on last so that they lie over the art. Nothing is kept between calls, so pictures can
 * be painted in any order.
 */
#include "ImagePainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "EnemyArt.h"
#include "PlayArt.h"
#include "Shapes.h"
#include "SoldierArt.h"
#include "UiPictures.h"
#include "WorldPictures.h"

namespace assetgen {

namespace {

std::string baseName(const std::string& path)
{
    // The directory is cut off before the dot is looked for, so a dot in a folder name can't
    // shorten the result: "Boss/boss_3a.png" gives "boss_3a".
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void label(Canvas& c, TextPainter& text, const std::string& s, int cx, int cy, int maxW, int maxSize, Rgba col)
{
    // A size of zero or less means the text gets no room, and the label is then left out.
    const int size = text.fitSize(s, maxW, maxSize);
    if (size > 0) text.drawCentered(c, s, cx, cy, size, col);
}

/// A figure that shifts from cell to cell, so a running animation is visible.
void paintSheet(Canvas& c, const ImageSpec& item)
{
    const int cols = item.width / item.cellWidth;
    for (int i = 0; i < item.cells; ++i) {
        const int x = (i % cols) * item.cellWidth;
        const int y = (i / cols) * item.cellHeight;
        // Multiplying before dividing keeps the steps even: cells 123 high move down by 0, 5, 10
        // and 15 pixels. The body below loses in height what its top gains, so its lower edge
        // stays at 103 and the figure seems to crouch on fixed feet.
        const int bob = (i % 4) * item.cellHeight / 24;
        // The shade repeats every 5 cells and the bob every 4, so two cells look alike only when
        // they are 20 apart.
        const Rgba body = shade(item.color, 0.8f + 0.05f * static_cast<float>(i % 5));
        c.fillRoundRect(x + item.cellWidth / 5, y + item.cellHeight / 4 + bob, item.cellWidth * 3 / 5,
                        item.cellHeight * 3 / 5 - bob, item.cellWidth / 8, body);
        c.fillEllipse(x + item.cellWidth / 2, y + item.cellHeight / 6 + bob, item.cellWidth / 6,
                      item.cellHeight / 9, shade(item.color, 1.2f));
    }
}

/// The debugging marks: the name in the middle, and on a sheet the grid and each cell's number.
void paintNameMarks(Canvas& c, const ImageSpec& item, TextPainter& text)
{
    const Rgba ink{255, 255, 255, 230};
    if (item.style == Style::Sheet && item.cellWidth > 0 && item.cellHeight > 0) {
        const int cols = item.width / item.cellWidth;
        for (int i = 0; i < item.cells; ++i) {
            const int x = (i % cols) * item.cellWidth, y = (i / cols) * item.cellHeight;
            c.strokeRect(x, y, item.cellWidth, item.cellHeight, 1, Rgba{255, 255, 255, 200});
            label(c, text, std::to_string(i), x + 10, y + 10, item.cellWidth / 3, 12, ink);
        }
    }
    const int w = item.width, h = item.height;
    // A quarter of the height, held between 8 and 40: a 24 pixel bullet asks for 8 and a 720 pixel
    // backdrop for 40.
    label(c, text, baseName(item.path), w / 2, h / 2, w * 9 / 10, std::max(8, std::min(40, h / 4)), ink);
}

Canvas paintGeneric(const ImageSpec& item)
{
    const int w = item.width, h = item.height;
    switch (item.style) {
    case Style::Backdrop: {
        Canvas c(w, h);
        c.verticalGradient(shade(item.color, 1.1f), shade(item.color, 0.45f));
        return c;
    }
    case Style::Strip: {
        Canvas c(w, h);
        // Rolling hills whose left and right ends meet, so the strip tiles side by side.
        for (int x = 0; x < w; ++x) {
            const double phase = 2.0 * 3.14159265358979 * 3.0 * x / w;
            // The sine term runs from 0 to 2, so at a height of 320 the crest moves between 106
            // and 212 and never leaves the canvas.
            const int crest = h / 3 + static_cast<int>((h / 6) * (1.0 + std::sin(phase)));
            c.fillRect(x, crest, 1, h - crest, shade(item.color, 0.7f));
        }
        return c;
    }
    case Style::Object: {
        Canvas c(w, h);
        const float r = static_cast<float>(std::min(w, h)) / 6.f;
        shape::roundRect(c, 1.f, 1.f, static_cast<float>(w - 2), static_cast<float>(h - 2), r,
                         Paint::flat(shade(item.color, 0.6f)));
        // Inset by 3 pixels from the border shape, with the radius cut by the same 3 so that both
        // corners share a centre.
        shape::roundRect(c, 4.f, 4.f, static_cast<float>(w - 8), static_cast<float>(h - 8), r - 3.f,
                         Paint::vertical(shade(item.color, 1.2f), shade(item.color, 0.85f), 0.f, static_cast<float>(h)));
        return c;
    }
    case Style::Round: { // the effects left to this painter: a glowing orb of the picture's colour
        Canvas c(w, h);
        const float cx = static_cast<float>(w) / 2.f, cy = static_cast<float>(h) / 2.f;
        shape::glow(c, cx, cy, cx, cy, withAlpha(item.color, 230));
        shape::ellipse(c, cx, cy, cx * 0.5f, cy * 0.5f, Paint::flat(withAlpha(shade(item.color, 1.3f), 220)));
        shape::glow(c, cx, cy, cx * 0.45f, cy * 0.45f, Rgba{255, 255, 255, 230});
        return c;
    }
    case Style::Panel: {
        Canvas c(w, h);
        const float r = static_cast<float>(std::max(2, std::min(w, h) / 8));
        shape::roundRect(c, 0.f, 0.f, static_cast<float>(w), static_cast<float>(h), r, Paint::flat(shade(item.color, 0.5f)));
        shape::roundRect(c, 3.f, 3.f, static_cast<float>(w - 6), static_cast<float>(h - 6), r - 3.f, Paint::flat(item.color));
        return c;
    }
    case Style::Bullet: {
        Canvas c(w, h);
        c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, Rgba{item.color.r, item.color.g, item.color.b, 110});
        c.fillEllipse(w / 2 + w / 8, h / 2, w / 3, h / 4, item.color);
        c.fillEllipse(w / 2 + w / 5, h / 2, w / 6, h / 8, Rgba{255, 255, 255, 255});
        return c;
    }
    case Style::Particle: {
        Canvas c(w, h);
        for (int ring = w / 2; ring > 0; --ring) {
            // Rings shrink from the rim inwards while alpha rises: at 32 pixels wide, from 5 on
            // the outermost disc to 85 on the innermost. Large discs must come first, or they
            // would cover the brighter ones. If w / 2 is 0 the loop does not run, so the division
            // is never reached.
            const uint8_t a = static_cast<uint8_t>(255 * (w / 2 - ring + 1) / (w / 2) / 3);
            c.fillEllipse(w / 2, h / 2, ring, ring, Rgba{255, 255, 255, a});
        }
        return c;
    }
    case Style::Bar: {
        Canvas c(w, h);
        c.fillRoundRect(0, 0, w, h, h / 2, Rgba{30, 30, 30, 230});
        c.fillRoundRect(3, 3, w - 6, h - 6, h / 2 - 3, item.color);
        c.fillRoundRect(6, 5, w - 12, (h - 10) / 3, (h - 10) / 6, Rgba{255, 255, 255, 70});
        return c;
    }
    case Style::Clear:
        return Canvas(w, h);
    case Style::Sheet: {
        Canvas c(w, h);
        paintSheet(c, item);
        return c;
    }
    }
    // Reached only by a style value outside the enumerators; the result is then a blank canvas of
    // the right size.
    return Canvas(w, h);
}

} // namespace

Canvas paintImage(const ImageSpec& item, TextPainter& text, bool paintNames)
{
    // If two painters know the same picture, the earlier one wins, so changing this order can
    // change the art.
    std::optional<Canvas> art = paintUiPicture(item);
    if (!art) art = paintUiScene(item);
    if (!art) art = paintEnemyArt(item);
    if (!art) art = paintWorldPicture(item);
    if (!art) art = paintSoldierArt(item);
    if (!art) art = paintPlayArt(item);
    Canvas c = art ? std::move(*art) : paintGeneric(item);
    if (paintNames) paintNameMarks(c, item, text);
    return c;
}

} // namespace assetgen
