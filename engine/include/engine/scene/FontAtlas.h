#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class FontFreeType;
class Texture2D;

/// Where one glyph sits in an atlas page and how to place it, in pixels.
struct FontLetterDefinition {
    /// Top-left corner of the glyph's cell in its page (y down, like the page's rows).
    int pageX = 0;
    int pageY = 0;
    int width = 0;
    int height = 0;
    /// From the pen position to the bitmap's left edge, and from the baseline up to its top edge.
    float offsetX = 0.f;
    float offsetY = 0.f;
    float advance = 0.f;
    int page = 0;
    /// False when the face has no glyph for the code point (the missing-glyph box is stored instead).
    bool inFont = true;
};

/// Glyphs of one font file at one size, packed into 8-bit coverage pages of PAGE_SIZE x PAGE_SIZE.
///
/// Shared: FontAtlasCache keeps one per (file, size) and every label of that font retains it.
/// Glyphs are rasterised on demand (prepareLetters) and never evicted. Pages live in memory; their
/// A8 textures are created or refreshed on the main thread the first time getTexture() is asked after
/// a change, so layout works with no GL context. Owns its FontFreeType and textures.
class FontAtlas : public Ref {
public:
    static constexpr int PAGE_SIZE = 1024;
    /// Empty pixels around each glyph so linear filtering never samples a neighbour.
    static constexpr int PADDING = 2;

    /// Autoreleased atlas over `font` (retained).
    static FontAtlas* create(FontFreeType* font);
    ~FontAtlas() override;

    /// Rasterises every code point of `text` not in the atlas yet. Returns false when some code point
    /// had no glyph in the face (each is logged once).
    bool prepareLetters(const std::u32string& text);
    /// Null when the code point was never prepared.
    const FontLetterDefinition* getLetterDefinition(char32_t code) const;
    float getKerning(char32_t left, char32_t right) const;

    float getLineHeight() const;
    float getAscender() const;
    FontFreeType* getFont() const { return _font; }
    size_t getPageCount() const { return _pages.size(); }
    /// Coverage bytes of a page, rows top to bottom (PAGE_SIZE x PAGE_SIZE).
    const std::vector<uint8_t>& getPagePixels(size_t page) const { return _pages.at(page).pixels; }
    /// The page's texture, uploaded if the page changed since the last call. Needs a current GL context.
    Texture2D* getTexture(size_t page);
    /// Drops the GL textures (e.g. before the context goes away); they are rebuilt on demand.
    void releaseTextures();

private:
    struct Page {
        std::vector<uint8_t> pixels;
        Texture2D* texture = nullptr;
        bool dirty = true;
    };

    FontAtlas() = default;
    bool addLetter(char32_t code);
    bool reserveCell(int width, int height, int* page, int* x, int* y);

    FontFreeType* _font = nullptr;
    std::unordered_map<char32_t, FontLetterDefinition> _letters;
    std::vector<Page> _pages;
    // Shelf packing: the current row's top, height and next free x, in the last page.
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _shelfX = 0;
};

} // namespace engine
