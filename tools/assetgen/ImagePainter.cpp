#include "ImagePainter.h"

#include "EnemyArt.h"
#include "PlayArt.h"
#include "SoldierArt.h"
#include "WorldPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {
Rgba shade(Rgba c, float k)
{
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void label(Canvas& c, TextPainter& text, const std::string& s, int cx, int cy, int maxW, int maxSize, Rgba col)
{
    const int size = text.fitSize(s, maxW, maxSize);
    if (size > 0) text.drawCentered(c, s, cx, cy, size, col);
}

void paintSheet(Canvas& c, const ImageSpec& item, TextPainter& text)
{
    const int cols = item.width / item.cellWidth;
    for (int i = 0; i < item.cells; ++i) {
        const int x = (i % cols) * item.cellWidth;
        const int y = (i / cols) * item.cellHeight;
        // A figure that shifts from cell to cell, so a running animation is visible.
        const int bob = (i % 4) * item.cellHeight / 24;
        const Rgba body = shade(item.color, 0.8f + 0.05f * static_cast<float>(i % 5));
        c.fillRoundRect(x + item.cellWidth / 5, y + item.cellHeight / 4 + bob, item.cellWidth * 3 / 5,
                        item.cellHeight * 3 / 5 - bob, item.cellWidth / 8, body);
        c.fillEllipse(x + item.cellWidth / 2, y + item.cellHeight / 6 + bob, item.cellWidth / 6,
                      item.cellHeight / 9, shade(item.color, 1.2f));
        c.strokeRect(x, y, item.cellWidth, item.cellHeight, 1, Rgba{255, 255, 255, 200});
        label(c, text, std::to_string(i), x + item.cellWidth / 2, y + item.cellHeight / 2, item.cellWidth - 4,
              std::min(28, item.cellHeight / 3), Rgba{255, 255, 255, 255});
    }
    label(c, text, baseName(item.path), item.width / 2, item.height - 8, item.width - 4, 12, Rgba{255, 255, 255, 230});
}
} // namespace

Canvas paintImage(const ImageSpec& item, TextPainter& text)
{
    if (std::optional<Canvas> art = paintEnemyArt(item, text)) return *art;
    if (std::optional<Canvas> world = paintWorldPicture(item, text)) return *world;
    if (std::optional<Canvas> soldier = paintSoldierArt(item, text)) return *soldier;
    if (std::optional<Canvas> play = paintPlayArt(item, text)) return *play;
    const int w = item.width, h = item.height;
    const std::string name = baseName(item.path);
    const Rgba ink{255, 255, 255, 255};
    switch (item.style) {
    case Style::Backdrop: {
        Canvas c(w, h);
        c.verticalGradient(shade(item.color, 1.1f), shade(item.color, 0.45f));
        for (int x = 0; x < w; x += std::max(8, w / 12)) c.fillRect(x, 0, 2, h, Rgba{255, 255, 255, 24});
        label(c, text, name, w / 2, h / 2, w * 3 / 4, std::min(64, h / 4), Rgba{255, 255, 255, 200});
        return c;
    }
    case Style::Strip: {
        Canvas c(w, h);
        // Rolling hills whose left and right ends meet, so the strip tiles side by side.
        for (int x = 0; x < w; ++x) {
            const double phase = 2.0 * 3.14159265358979 * 3.0 * x / w;
            const int crest = h / 3 + static_cast<int>((h / 6) * (1.0 + std::sin(phase)));
            c.fillRect(x, crest, 1, h - crest, shade(item.color, 0.7f));
        }
        label(c, text, name, w / 2, h * 3 / 4, w / 2, 40, ink);
        return c;
    }
    case Style::Object: {
        Canvas c(w, h);
        c.fillRoundRect(1, 1, w - 2, h - 2, std::min(w, h) / 6, shade(item.color, 0.6f));
        c.fillRoundRect(4, 4, w - 8, h - 8, std::min(w, h) / 6, item.color);
        label(c, text, name, w / 2, h / 2, w - 8, std::min(40, h / 3), ink);
        return c;
    }
    case Style::Round: {
        Canvas c(w, h);
        c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, shade(item.color, 0.6f));
        c.fillEllipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, item.color);
        label(c, text, name, w / 2, h / 2, w * 4 / 5, std::min(32, h / 3), ink);
        return c;
    }
    case Style::Panel: {
        Canvas c(w, h);
        const int r = std::max(2, std::min(w, h) / 8);
        c.fillRoundRect(0, 0, w, h, r, shade(item.color, 0.5f));
        c.fillRoundRect(3, 3, w - 6, h - 6, r, item.color);
        // Corner marks show whether a stretched nine-slice kept its corners.
        const int m = std::max(2, r / 2);
        c.fillRect(2, 2, m, m, ink);
        c.fillRect(w - 2 - m, 2, m, m, ink);
        c.fillRect(2, h - 2 - m, m, m, ink);
        c.fillRect(w - 2 - m, h - 2 - m, m, m, ink);
        if (h >= 40) label(c, text, name, w / 2, h / 2, w - 2 * r, std::min(28, h / 4), Rgba{255, 255, 255, 160});
        return c;
    }
    case Style::Bullet: {
        Canvas c(w, h);
        c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, Rgba{item.color.r, item.color.g, item.color.b, 110});
        c.fillEllipse(w / 2 + w / 8, h / 2, w / 3, h / 4, item.color);
        c.fillEllipse(w / 2 + w / 5, h / 2, w / 6, h / 8, ink);
        return c;
    }
    case Style::Particle: {
        Canvas c(w, h);
        for (int ring = w / 2; ring > 0; --ring) {
            const uint8_t a = static_cast<uint8_t>(255 * (w / 2 - ring + 1) / (w / 2) / 3);
            c.fillEllipse(w / 2, h / 2, ring, ring, Rgba{255, 255, 255, a});
        }
        return c;
    }
    case Style::Bar: {
        Canvas c(w, h);
        c.fillRoundRect(0, 0, w, h, h / 2, Rgba{30, 30, 30, 230});
        c.fillRoundRect(3, 3, w - 6, h - 6, h / 2 - 3, item.color);
        label(c, text, name, w / 2, h / 2, w - 10, h - 8, ink);
        return c;
    }
    case Style::Clear:
        return Canvas(w, h);
    case Style::Sheet: {
        Canvas c(w, h);
        paintSheet(c, item, text);
        return c;
    }
    }
    return Canvas(w, h);
}

} // namespace assetgen
