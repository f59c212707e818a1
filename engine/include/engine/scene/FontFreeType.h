#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// One TrueType face at one pixel size, read through FileUtils and rasterised with FreeType.
///
/// Owns the FreeType face and the file bytes the face reads from; both live as long as this object.
/// FontAtlas holds one per atlas; labels never touch it directly. Main thread only (the FreeType
/// library instance is shared and not locked).
class FontFreeType : public Ref {
public:
    /// An 8-bit coverage bitmap of one glyph, rows top to bottom, with its metrics in pixels.
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        /// From the pen position to the bitmap's left column.
        int bearingX = 0;
        /// From the baseline up to the bitmap's top row.
        int bearingY = 0;
        float advance = 0.f;
        std::vector<uint8_t> pixels;
    };

    /// Autoreleased face, or null (logged with the file name) when the file is missing or not a font.
    static FontFreeType* create(const std::string& fontFile, float fontSize);
    ~FontFreeType() override;

    /// Rasterises `code`. A code point the face lacks renders the face's missing-glyph box and
    /// returns false (the bitmap is still usable).
    bool renderGlyph(char32_t code, GlyphBitmap* out) const;
    /// Horizontal kerning in pixels between two code points (0 when the face has no kerning table).
    float getKerning(char32_t left, char32_t right) const;
    bool hasGlyph(char32_t code) const;

    /// Baseline-to-baseline distance in pixels.
    float getLineHeight() const { return _lineHeight; }
    /// Above the baseline, positive.
    float getAscender() const { return _ascender; }
    /// Below the baseline, negative.
    float getDescender() const { return _descender; }
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }

private:
    FontFreeType() = default;
    bool init(const std::string& fontFile, float fontSize);

    void* _face = nullptr; // FT_Face; kept opaque so FreeType headers stay out of the public API
    std::vector<uint8_t> _fileData;
    std::string _fontFile;
    float _fontSize = 0.f;
    float _lineHeight = 0.f;
    float _ascender = 0.f;
    float _descender = 0.f;
};

} // namespace engine
