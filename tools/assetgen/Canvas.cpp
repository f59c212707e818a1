/*
 * Keeps a picture as one flat RGBA byte array and paints into it. The shape and text calls work
 * out which pixels they cover and hand each one to blend, which drops what falls outside the
 * picture, while the constructor and the gradient write the bytes directly. TextPainter rasterises
 * glyphs through FreeType and blends them onto a canvas it is given, and without a face its calls
 * do nothing. The finished bytes go out through stb_image_write as PNG with alpha or as JPEG
 * without it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace assetgen {

Canvas::Canvas(int width, int height, Rgba fill)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height * 4)
{
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
}

void Canvas::blend(int x, int y, Rgba c)
{
    // This test is the bounds check for the shapes and the glyphs, so they may pass coordinates
    // outside the picture.
    if (x < 0 || y < 0 || x >= _width || y >= _height || c.a == 0) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    const int sa = c.a;
    const int da = p[3];
    // The old pixel counts only as far as the new one lets it through, and the colour sum is
    // divided by the resulting alpha because the stored colours are not premultiplied. Alpha 128
    // over an opaque pixel gives 128 + 127 = 255, and a channel of 200 over 100 becomes (25600 +
    // 12700) / 255 = 150.
    const int outA = sa + da * (255 - sa) / 255;
    if (outA == 0) return;
    for (int k = 0; k < 3; ++k) {
        const int s = (&c.r)[k];
        const int d = p[k];
        p[k] = static_cast<uint8_t>((s * sa + d * da * (255 - sa) / 255) / outA);
    }
    p[3] = static_cast<uint8_t>(outA);
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = std::max(0, y); j < std::min(_height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(_width, x + w); ++i) blend(i, j, c);
}

void Canvas::strokeRect(int x, int y, int w, int h, int t, Rgba c)
{
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    // The side strips start below the top strip and end above the bottom one, so a translucent
    // colour is not blended twice in the corners.
    fillRect(x, y + t, t, h - 2 * t, c);
    fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::fillRoundRect(int x, int y, int w, int h, int radius, Rgba c)
{
    radius = std::max(0, std::min(radius, std::min(w, h) / 2));
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            // Distance from the nearest corner centre decides the rounded corners.
            const int cx = std::clamp(i, x + radius, x + w - 1 - radius);
            // A pixel away from the corners clamps to itself and has distance 0. With x = y = 0, a
            // 10 by 10 size and radius 3, pixel (1, 1) is 4 + 4 = 8 from centre (3, 3), within 9,
            // and is painted; pixel (0, 0) is at 18 and stays out.
            const int cy = std::clamp(j, y + radius, y + h - 1 - radius);
            const int dx = i - cx, dy = j - cy;
            if (dx * dx + dy * dy <= radius * radius) blend(i, j, c);
        }
    }
}

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, Rgba c)
{
    // A radius of 0 would divide by zero below, so such an ellipse paints nothing; callers that
    // need a visible dot must pass at least 1.
    if (rx <= 0 || ry <= 0) return;
    for (int j = cy - ry; j <= cy + ry; ++j) {
        for (int i = cx - rx; i <= cx + rx; ++i) {
            const double nx = double(i - cx) / rx, ny = double(j - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) blend(i, j, c);
        }
    }
}

void Canvas::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgba c)
{
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int j = minY; j <= maxY; ++j) {
        for (int i = minX; i <= maxX; ++i) {
            const int e0 = edge(x0, y0, x1, y1, i, j);
            const int e1 = edge(x1, y1, x2, y2, i, j);
            const int e2 = edge(x2, y2, x0, y0, i, j);
            // Accepting all signs positive or all negative lets the corners come in either
            // winding. Zero counts as inside, so two triangles sharing an edge both paint it,
            // which shows only with translucent colours.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) blend(i, j, c);
        }
    }
}

void Canvas::verticalGradient(Rgba top, Rgba bottom)
{
    for (int j = 0; j < _height; ++j) {
        // Runs from 0 in the top row to 1 in the bottom row; a picture one row high takes the top
        // colour instead of dividing by zero.
        const float t = _height > 1 ? float(j) / float(_height - 1) : 0.f;
        Rgba c;
        c.r = static_cast<uint8_t>(top.r + (bottom.r - top.r) * t);
        c.g = static_cast<uint8_t>(top.g + (bottom.g - top.g) * t);
        c.b = static_cast<uint8_t>(top.b + (bottom.b - top.b) * t);
        c.a = static_cast<uint8_t>(top.a + (bottom.a - top.a) * t);
        for (int i = 0; i < _width; ++i) {
            // The gradient replaces the pixels, alpha included, so it has to come before whatever
            // is painted over it.
            uint8_t* p = &_pixels[(static_cast<size_t>(j) * _width + i) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

bool Canvas::writePng(const std::string& path) const
{
    return stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) != 0;
}

bool Canvas::writeJpeg(const std::string& path, int quality) const
{
    // JPEG has no alpha: flatten onto black.
    std::vector<uint8_t> rgb(static_cast<size_t>(_width) * _height * 3);
    // The two indexes advance at 4 and 3 bytes a pixel. A channel of 200 at alpha 128 is stored as
    // 100, and a fully transparent pixel becomes black.
    for (size_t i = 0, o = 0; i < _pixels.size(); i += 4, o += 3) {
        const int a = _pixels[i + 3];
        for (int k = 0; k < 3; ++k) rgb[o + k] = static_cast<uint8_t>(_pixels[i + k] * a / 255);
    }
    return stbi_write_jpg(path.c_str(), _width, _height, 3, rgb.data(), quality) != 0;
}

TextPainter::TextPainter(const std::string& fontPath)
{
    if (fontPath.empty()) return;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    // Stored before the face is opened, so that the destructor releases the library even when the
    // font cannot be read.
    _library = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", fontPath.c_str());
        return;
    }
    _face = face;
}

TextPainter::~TextPainter()
{
    // The face goes first, since closing the library also frees the faces that still belong to it.
    if (_face) FT_Done_Face(_face);
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

int TextPainter::measure(const std::string& text, int pixelSize)
{
    if (!_face) return 0;
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize));
    int width = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(_face, ch, FT_LOAD_DEFAULT) != 0) continue;
        // FreeType gives the advance in 64ths of a pixel, so 640 means 10 pixels. A glyph that
        // fails to load adds no width, and drawCentered skips it likewise.
        width += static_cast<int>(_face->glyph->advance.x >> 6);
    }
    return width;
}

int TextPainter::fitSize(const std::string& text, int maxWidth, int maxSize)
{
    // Without a face every text measures 0, so maxSize itself is returned when it is 6 or more.
    for (int size = maxSize; size >= 6; --size)
        if (measure(text, size) <= maxWidth) return size;
    return 0;
}

void TextPainter::drawCentered(Canvas& canvas, const std::string& text, int cx, int cy, int pixelSize, Rgba color)
{
    if (!_face || pixelSize <= 0) return;
    const int width = measure(text, pixelSize);
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize));
    int penX = cx - width / 2;
    // The baseline lies a third of the size below the centre, 8 pixels for size 24, so that
    // capitals look vertically centred.
    const int baseline = cy + pixelSize / 3;
    for (unsigned char ch : text) {
        if (FT_Load_Char(_face, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = _face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const uint8_t cov = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                if (!cov) continue;
                Rgba c = color;
                // Glyph coverage scales the colour's own alpha, which gives smooth edges and keeps
                // translucent text translucent.
                c.a = static_cast<uint8_t>(color.a * cov / 255);
                canvas.blend(penX + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row), c);
            }
        }
        penX += static_cast<int>(g->advance.x >> 6);
    }
}

} // namespace assetgen
