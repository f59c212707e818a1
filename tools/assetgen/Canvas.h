#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// An RGBA picture in memory with the few drawing operations placeholder art needs.
/// Row 0 is the top of the picture, as image files store it.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {});

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    /// Source-over blend of one pixel; outside the canvas is ignored.
    void blend(int x, int y, Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void strokeRect(int x, int y, int w, int h, int thickness, Rgba c);
    void fillRoundRect(int x, int y, int w, int h, int radius, Rgba c);
    void fillEllipse(int cx, int cy, int rx, int ry, Rgba c);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgba c);
    void verticalGradient(Rgba top, Rgba bottom);

    bool writePng(const std::string& path) const;
    bool writeJpeg(const std::string& path, int quality) const;

private:
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
};

/// Draws text with FreeType; one face for the whole run. Made with an empty path it has no face and draws nothing.
class TextPainter {
public:
    explicit TextPainter(const std::string& fontPath);
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;
    ~TextPainter();
    bool ok() const { return _face != nullptr; }
    /// Width in pixels of `text` at `pixelSize`.
    int measure(const std::string& text, int pixelSize);
    /// Draws `text` with its baseline box centred on (cx, cy).
    void drawCentered(Canvas& canvas, const std::string& text, int cx, int cy, int pixelSize, Rgba color);
    /// Largest size not above `maxSize` at which `text` fits in `maxWidth` (0 when none >= 6 fits).
    int fitSize(const std::string& text, int maxWidth, int maxSize);

private:
    void* _library = nullptr;
    FT_FaceRec_* _face = nullptr;
};

} // namespace assetgen
