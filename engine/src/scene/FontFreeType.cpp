/*
 * Reads a font file into memory, opens it as a FreeType face at a fixed pixel size and hands out
 * metrics, kerning and glyph bitmaps. init must succeed before the rest gives useful results;
 * create sees to that and returns null otherwise. FreeType's fixed-point values are turned into
 * float pixels on the way out. The faces share one library, opened on first use.
 */
#include "engine/scene/FontFreeType.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/Log.h"

#include "engine/data/FileUtils.h"

namespace engine {

namespace {

constexpr const char* TAG = "Font";
// Sizes outside this range are programmer slips or corrupt data; FreeType would allocate huge bitmaps.
constexpr float MIN_FONT_SIZE = 1.f;
constexpr float MAX_FONT_SIZE = 512.f;

FT_Library sharedLibrary()
{
    // Lives for the whole process: faces may be released by the autorelease pool at exit.
    static FT_Library library = [] {
        // Runs once; a failure is remembered as null, so each later init fails as well.
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            ENGINE_LOGE(TAG, "FreeType failed to initialise");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

bool readFontFile(const std::string& fontFile, std::vector<uint8_t>* out)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fontFile);
    if (path.empty()) return false;
    return files->getContents(path, out);
}

// The low 6 bits are the fraction, so 800 stands for 800 / 64 = 12.5 pixels.
float fromFixed26_6(FT_Pos value) { return static_cast<float>(value) / 64.f; }

} // namespace

FontFreeType* FontFreeType::create(const std::string& fontFile, float fontSize)
{
    auto* font = new FontFreeType();
    if (!font->init(fontFile, fontSize)) {
        font->release();
        return nullptr;
    }
    font->autorelease();
    return font;
}

FontFreeType::~FontFreeType()
{
    // This body runs before the members are destroyed, so _fileData is still there while FreeType
    // closes the face that reads from it.
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

bool FontFreeType::init(const std::string& fontFile, float fontSize)
{
    _fontFile = fontFile;
    _fontSize = fontSize;
    // The negated form also turns away NaN.
    if (!(fontSize >= MIN_FONT_SIZE && fontSize <= MAX_FONT_SIZE)) {
        ENGINE_LOGE(TAG, "font '%s': size %g out of range", fontFile.c_str(), static_cast<double>(fontSize));
        return false;
    }
    FT_Library library = sharedLibrary();
    if (!library) return false;
    if (!readFontFile(fontFile, &_fileData) || _fileData.empty()) {
        ENGINE_LOGE(TAG, "font '%s': file not found or empty", fontFile.c_str());
        return false;
    }
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so _fileData has to stay unchanged for as long as the
    // face is open.
    const FT_Error error =
        FT_New_Memory_Face(library, _fileData.data(), static_cast<FT_Long>(_fileData.size()), 0, &face);
    if (error != 0 || !face) {
        ENGINE_LOGE(TAG, "font '%s': not a readable font (FreeType error %d)", fontFile.c_str(), error);
        return false;
    }
    // Kept at once, so that the destructor closes the face if one of the later steps fails.
    _face = face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        ENGINE_LOGE(TAG, "font '%s': no Unicode character map", fontFile.c_str());
        return false;
    }
    // Char size in 1/64 points at 72 dpi = pixels, so fractional sizes keep their meaning.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(fontSize * 64.f)), 72, 72) != 0) {
        ENGINE_LOGE(TAG, "font '%s': size %g not supported", fontFile.c_str(), static_cast<double>(fontSize));
        return false;
    }
    _ascender = fromFixed26_6(face->size->metrics.ascender);
    _descender = fromFixed26_6(face->size->metrics.descender);
    _lineHeight = fromFixed26_6(face->size->metrics.height);
    // The descender is normally negative, so subtracting it adds to the height: 19 - (-5) = 24.
    if (_lineHeight <= 0.f) _lineHeight = _ascender - _descender;
    return true;
}

bool FontFreeType::hasGlyph(char32_t code) const
{
    // Glyph index 0 means that the character map has no entry for the code.
    return _face && FT_Get_Char_Index(static_cast<FT_Face>(_face), code) != 0;
}

// The result tells whether the font has the code, not whether there is a bitmap: a missing code
// returns false with the box filled in, while a load failure or an unsupported format returns
// false with an empty result.
bool FontFreeType::renderGlyph(char32_t code, GlyphBitmap* out) const
{
    auto face = static_cast<FT_Face>(_face);
    *out = GlyphBitmap();
    if (!face) return false;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the face's missing-glyph box: drawn so a gap in the font shows instead of vanishing.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The row copy below relies on one byte per pixel. Blank glyphs such as a space have no width
    // and pass, since their advance is still needed.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0) {
        ENGINE_LOGW(TAG, "font '%s': glyph U+%04X has an unsupported pixel mode", _fontFile.c_str(),
                    static_cast<unsigned>(code));
        return false;
    }
    out->width = static_cast<int>(bitmap.width);
    out->height = static_cast<int>(bitmap.rows);
    out->bearingX = slot->bitmap_left;
    out->bearingY = slot->bitmap_top;
    out->advance = fromFixed26_6(slot->advance.x);
    out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    // The glyph slot is reused by the next load, so the rows are copied out here, without the
    // padding that pitch may include.
    for (int row = 0; row < out->height; ++row) {
        // pitch may be negative (bottom-up bitmaps); buffer points at the top row either way.
        const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        std::memcpy(out->pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(out->width), src,
                    static_cast<size_t>(out->width));
    }
    return index != 0;
}

float FontFreeType::getKerning(char32_t left, char32_t right) const
{
    auto face = static_cast<FT_Face>(_face);
    // Without kerning data a pair needs no adjustment, so 0 is a normal answer and not an error.
    if (!face || !FT_HAS_KERNING(face)) return 0.f;
    FT_Vector kerning{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &kerning) != 0) {
        return 0.f;
    }
    return fromFixed26_6(kerning.x);
}

} // namespace engine
