/*
 * Renders the glyphs of one font on demand and packs them into square pages of one byte per pixel.
 * prepareLetters has to run before getLetterDefinition can find a letter; it passes new codes to
 * addLetter, which gets space from reserveCell and copies the pixels in. Pages keep their pixels
 * in memory, and textures are made or refreshed when getTexture asks for them. Placed glyphs never
 * move, so positions handed out earlier stay valid.
 */
#include "engine/scene/FontAtlas.h"

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/FontFreeType.h"

namespace engine {

namespace {
constexpr const char* TAG = "FontAtlas";
} // namespace

FontAtlas* FontAtlas::create(FontFreeType* font)
{
    // Rejecting a null font here is what lets the metric getters use _font without a check.
    if (!font) return nullptr;
    auto* atlas = new FontAtlas();
    assignRetained(atlas->_font, font);
    atlas->autorelease();
    return atlas;
}

FontAtlas::~FontAtlas()
{
    releaseTextures();
    if (_font) _font->release();
}

float FontAtlas::getLineHeight() const { return _font->getLineHeight(); }

float FontAtlas::getAscender() const { return _font->getAscender(); }

float FontAtlas::getKerning(char32_t left, char32_t right) const { return _font->getKerning(left, right); }

const FontLetterDefinition* FontAtlas::getLetterDefinition(char32_t code) const
{
    // Gives null for codes not yet prepared and for control characters, which prepareLetters
    // skips.
    auto it = _letters.find(code);
    return it == _letters.end() ? nullptr : &it->second;
}

bool FontAtlas::prepareLetters(const std::u32string& text)
{
    bool allFound = true;
    for (char32_t code : text) {
        // Control characters (line breaks, tabs, carriage returns) take no glyph and no space.
        if (code < 0x20 || _letters.count(code) != 0) continue;
        if (!addLetter(code)) allFound = false;
    }
    return allFound;
}

// Shelf packing: cells fill a row from left to right, the tallest cell sets the row's height, and
// only the last page takes new glyphs.
bool FontAtlas::reserveCell(int width, int height, int* page, int* x, int* y)
{
    const int cellW = width + PADDING;
    const int cellH = height + PADDING;
    // Needs room for padding on both sides. Refusing here, before any state changes, also
    // guarantees that a fresh page can hold whatever gets past this point.
    if (cellW + PADDING > PAGE_SIZE || cellH + PADDING > PAGE_SIZE) return false;
    if (_pages.empty()) {
        _pages.emplace_back();
        _pages.back().pixels.assign(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0);
        _shelfX = _shelfY = PADDING;
        _shelfHeight = 0;
    }
    // The row test must come before the page test, because closing a row moves _shelfY down and
    // may push the cell off the page.
    if (_shelfX + cellW > PAGE_SIZE) {
        _shelfY += _shelfHeight;
        _shelfX = PADDING;
        _shelfHeight = 0;
    }
    if (_shelfY + cellH > PAGE_SIZE) {
        _pages.emplace_back();
        _pages.back().pixels.assign(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0);
        _shelfX = _shelfY = PADDING;
        _shelfHeight = 0;
    }
    *page = static_cast<int>(_pages.size()) - 1;
    *x = _shelfX;
    *y = _shelfY;
    _shelfX += cellW;
    if (cellH > _shelfHeight) _shelfHeight = cellH;
    return true;
}

bool FontAtlas::addLetter(char32_t code)
{
    FontFreeType::GlyphBitmap bitmap;
    const bool inFont = _font->renderGlyph(code, &bitmap);
    if (!inFont) {
        ENGINE_LOGW(TAG, "font '%s' size %g: no glyph for U+%04X", _font->getFontFile().c_str(),
                    static_cast<double>(_font->getFontSize()), static_cast<unsigned>(code));
    }
    FontLetterDefinition def;
    def.width = bitmap.width;
    def.height = bitmap.height;
    def.offsetX = static_cast<float>(bitmap.bearingX);
    def.offsetY = static_cast<float>(bitmap.bearingY);
    def.advance = bitmap.advance;
    def.inFont = inFont;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int page = 0, x = 0, y = 0;
        if (!reserveCell(bitmap.width, bitmap.height, &page, &x, &y)) {
            ENGINE_LOGE(TAG, "font '%s' size %g: glyph U+%04X (%dx%d) does not fit a page",
                        _font->getFontFile().c_str(), static_cast<double>(_font->getFontSize()),
                        static_cast<unsigned>(code), bitmap.width, bitmap.height);
            // Zero size makes the glyph draw nothing, while its advance is kept, so the text shows
            // a gap of the right width.
            def.width = def.height = 0;
        } else {
            Page& target = _pages[static_cast<size_t>(page)];
            for (int row = 0; row < bitmap.height; ++row) {
                // Source rows are packed without gaps, page rows lie PAGE_SIZE apart: row 2 of a
                // glyph 10 wide is read from byte 20.
                std::memcpy(target.pixels.data() + static_cast<size_t>(y + row) * PAGE_SIZE + static_cast<size_t>(x),
                            bitmap.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(bitmap.width),
                            static_cast<size_t>(bitmap.width));
            }
            target.dirty = true;
            def.page = page;
            def.pageX = x;
            def.pageY = y;
        }
    }
    // Stored even when the glyph is missing or too big, so the same code is not rendered and
    // logged again at the next layout.
    _letters.emplace(code, def);
    return inFont;
}

Texture2D* FontAtlas::getTexture(size_t pageIndex)
{
    if (pageIndex >= _pages.size()) return nullptr;
    Page& page = _pages[pageIndex];
    if (!page.texture) {
        Texture2D* texture =
            Texture2D::createWithData(page.pixels.data(), Texture2D::PixelFormat::A8, PAGE_SIZE, PAGE_SIZE, false);
        if (!texture) {
            ENGINE_LOGE(TAG, "font '%s' size %g: page %zu texture upload failed", _font->getFontFile().c_str(),
                        static_cast<double>(_font->getFontSize()), pageIndex);
            return nullptr;
        }
        assignRetained(page.texture, texture);
        page.dirty = false;
    } else if (page.dirty) {
        // The whole page is sent again, however few glyphs were added since the last upload.
        page.texture->updateWithData(page.pixels.data(), 0, 0, PAGE_SIZE, PAGE_SIZE);
        page.dirty = false;
    }
    return page.texture;
}

// The pixels stay, so the next getTexture rebuilds the texture from them and no glyph has to be
// rendered again.
void FontAtlas::releaseTextures()
{
    for (Page& page : _pages) {
        if (page.texture) {
            page.texture->release();
            page.texture = nullptr;
        }
        page.dirty = true;
    }
}

} // namespace engine
