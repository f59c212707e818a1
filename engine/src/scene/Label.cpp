/*
 * Lays out UTF-8 text in lines and draws it as one textured quad per visible glyph. setString
 * decodes the text to code points; relayout splits these into lines through breakParagraph, sets
 * the content size and has buildQuads place the glyphs. Setters that affect the layout call
 * relayout, which discards lines and quads and starts over. Lines are index ranges into the
 * decoded text, so the two must change together. Colour and opacity are applied in draw, so
 * changing them costs no layout.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasCache.h"

namespace engine {

namespace {

constexpr const char* TAG = "Label";
constexpr char32_t REPLACEMENT = 0xFFFD;

// Strict UTF-8 (no overlongs, no surrogates, at most U+10FFFF); each bad sequence becomes U+FFFD.
// Returns false when something had to be replaced.
bool decodeUtf8(const std::string& text, std::u32string* out)
{
    out->clear();
    // Each code point uses up at least one byte, so this is enough for the result.
    out->reserve(text.size());
    bool clean = true;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out->push_back(c);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t code = 0;
        // Smallest code that needs this many bytes; a result below it is an overlong form, such as
        // C0 80 for 0.
        char32_t minimum = 0;
        // The lead byte gives the number of bytes to follow and the top bits of the code. Stray
        // continuation bytes (80 to BF) and bytes from F8 up match no pattern and are replaced one
        // at a time.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07, minimum = 0x10000;
        } else {
            out->push_back(REPLACEMENT);
            clean = false;
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= n || (s[i + j] & 0xC0) != 0x80) break;
            // Each byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and then 0x20AC.
            code = (code << 6) | (s[i + j] & 0x3F);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (j <= static_cast<size_t>(extra) || code < minimum || code > 0x10FFFF || surrogate) {
            out->push_back(REPLACEMENT);
            clean = false;
            // j counts the lead byte plus the valid continuation bytes, so the byte that broke the
            // sequence is read again: E2 82 41 gives U+FFFD and then the letter A.
            i += std::max<size_t>(1, j);
            continue;
        }
        out->push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return clean;
}

// Reverses the decoder, choosing the shortest form: 0x20AC falls in the three-byte range and gives
// E2 82 AC. The range is not checked here; codes from decodeUtf8 are already within it.
void appendUtf8(char32_t code, std::string* out)
{
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Line feeds don't count, as relayout has already split the text at them.
bool isBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Multiplies two channels where 255 stands for 1, rounded to nearest: 200 and 128 give 100, and
// 255 leaves the other value unchanged.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

} // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label::Label()
{
    addKind(Kind::Label);
    _anchorPoint = Vec2::anchorMiddle();
}

Label::~Label()
{
    if (_atlas) _atlas->release();
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init()) return false;
    // The pointer is borrowed from the cache; assignRetained below gives the label its own
    // reference, which the destructor releases.
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(fontFile, fontSize);
    if (!atlas) {
        ENGINE_LOGE(TAG, "cannot create a label in font '%s' size %g", fontFile.c_str(),
                    static_cast<double>(fontSize));
        return false;
    }
    assignRetained(_atlas, atlas);
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    setAnchorPoint(Vec2::anchorMiddle());
    // Comes last, because it runs the layout with the fields set above and needs the atlas for it.
    setString(text);
    return true;
}

void Label::setString(const std::string& text)
{
    _text = text;
    if (!decodeUtf8(text, &_codes)) {
        ENGINE_LOGW(TAG, "font '%s': text is not valid UTF-8; bad bytes shown as U+FFFD", _fontFile.c_str());
    }
    relayout();
}

// Needs no relayout, since draw reads the colour each time.
void Label::setTextColor(const Color4B& color) { _textColor = color; }

void Label::setDimensions(float width, float height)
{
    // Negative values become 0, which means that this side follows the text.
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    // 0 turns the limit off.
    _maxLineWidth = std::max(0.f, width);
    relayout();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    _lineBreakWithoutSpace = breakWithoutSpace;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment)
{
    _hAlignment = hAlignment;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
}

float Label::getLineHeight() const { return _atlas ? _atlas->getLineHeight() : 0.f; }

std::vector<float> Label::getLineWidths() const
{
    std::vector<float> widths;
    for (const Line& line : _lines) widths.push_back(line.width);
    return widths;
}

std::vector<std::string> Label::getLines() const
{
    std::vector<std::string> lines;
    for (const Line& line : _lines) {
        std::string text;
        // Built from the line's code range, so line feeds and spaces dropped at a wrap are left
        // out, and bad bytes come back as U+FFFD.
        for (size_t i = line.begin; i < line.end; ++i) appendUtf8(_codes[i], &text);
        lines.push_back(std::move(text));
    }
    return lines;
}

size_t Label::getQuadCount() const
{
    size_t count = 0;
    for (const PageQuads& page : _pageQuads) count += page.quads.size();
    return count;
}

float Label::advanceOf(size_t index) const
{
    const FontLetterDefinition* def = _atlas->getLetterDefinition(_codes[index]);
    // Codes without a definition, such as tabs, take no width.
    return def ? def->advance : 0.f;
}

// Splits the range from begin up to but not including end, which holds no line feed, into lines
// that fit wrapWidth where possible. With advances of 10, no kerning and a width of 35, "aa bb"
// would reach 40 at the first b, so the line ends at the space and the next one starts at that b.
// With _lineBreakWithoutSpace set, "aaaaa" is cut before the fourth a.
void Label::breakParagraph(size_t begin, size_t end, float wrapWidth)
{
    // Has to add up advances and kerning just as buildQuads does, or centred and right-aligned
    // lines would be placed off.
    auto measure = [this](size_t from, size_t to) {
        float pen = 0.f;
        for (size_t i = from; i < to; ++i) {
            if (i > from) pen += _atlas->getKerning(_codes[i - 1], _codes[i]);
            pen += advanceOf(i);
        }
        return pen;
    };
    auto pushLine = [&](size_t from, size_t to) {
        Line line;
        line.begin = from;
        line.end = to;
        line.width = measure(from, to);
        _lines.push_back(line);
    };

    if (wrapWidth <= 0.f) {
        pushLine(begin, end);
        return;
    }
    // Tolerance so a line that measures exactly the wrap width is not broken by rounding.
    const float limit = wrapWidth + 0.01f;
    size_t lineStart = begin;
    size_t lastSpace = end; // `end` = no space seen on this line yet
    float pen = 0.f;
    size_t i = begin;
    while (i < end) {
        const char32_t c = _codes[i];
        float advance = advanceOf(i);
        if (i > lineStart) advance += _atlas->getKerning(_codes[i - 1], c);
        // Spaces never trigger a wrap and may hang past the limit. Requiring i > lineStart leaves
        // at least one character on each line; without it, breaking without spaces would loop for
        // ever on a glyph wider than the limit.
        if (!isBreakSpace(c) && i > lineStart && pen + advance > limit) {
            size_t lineEnd = end;
            size_t next = end;
            if (lastSpace != end && !_lineBreakWithoutSpace) {
                lineEnd = lastSpace;
                next = lastSpace + 1;
            } else if (_lineBreakWithoutSpace) {
                lineEnd = i;
                next = i;
            }
            if (lineEnd != end) {
                while (lineEnd > lineStart && isBreakSpace(_codes[lineEnd - 1])) --lineEnd;
                while (next < end && isBreakSpace(_codes[next])) ++next;
                // Spaces on both sides of the break have been skipped and belong to neither line.
                pushLine(lineStart, lineEnd);
                lineStart = next;
                lastSpace = end;
                pen = 0.f;
                // Goes back to the start of the new line, as the characters since the last space
                // have to be measured again from there.
                i = lineStart;
                continue;
            }
            // A single word wider than the line in word mode stays whole and overflows.
        }
        // Lets a line break after an overlong word too: "aaaa b" at width 35 overflows with its
        // four letters and then wraps at the space.
        if (isBreakSpace(c)) lastSpace = i;
        pen += advance;
        ++i;
    }
    // An empty paragraph still gets a line, so blank lines keep their height.
    if (lineStart < end || begin == end) pushLine(lineStart, end);
}

void Label::relayout()
{
    _lines.clear();
    _pageQuads.clear();
    if (!_atlas) return;
    // Must come before measuring, since letters not yet in the atlas would count as zero wide.
    _atlas->prepareLetters(_codes);

    float wrapWidth = _dimensions.width;
    // The smaller limit wins when both are set: a box 200 wide with a maximum of 150 wraps at 150,
    // while the content size stays 200.
    if (_maxLineWidth > 0.f) wrapWidth = wrapWidth > 0.f ? std::min(wrapWidth, _maxLineWidth) : _maxLineWidth;

    if (!_codes.empty()) {
        size_t begin = 0;
        // Runs one step past the end to close the last paragraph, so an "a" followed by a line
        // feed gives two lines, the second empty. Empty text gives none.
        for (size_t i = 0; i <= _codes.size(); ++i) {
            if (i == _codes.size() || _codes[i] == U'\n') {
                breakParagraph(begin, i, wrapWidth);
                begin = i + 1;
            }
        }
    }

    float widest = 0.f;
    for (const Line& line : _lines) widest = std::max(widest, line.width);
    const float lineHeight = _atlas->getLineHeight();
    const float textHeight = lineHeight * static_cast<float>(_lines.size());
    // A side without a fixed size is rounded up from the text, so a width of 30.2 becomes 31.
    const Size size(_dimensions.width > 0.f ? _dimensions.width : std::ceil(widest),
                    _dimensions.height > 0.f ? _dimensions.height : std::ceil(textHeight));
    Node::setContentSize(size);
    // Reads the content size, so it has to follow setContentSize.
    buildQuads();
}

void Label::buildQuads()
{
    const Size& size = getContentSize();
    const float lineHeight = _atlas->getLineHeight();
    const float textHeight = lineHeight * static_cast<float>(_lines.size());
    // y grows upwards and top is the upper edge of the text block: in a box 100 high, text 40 high
    // starts at 100, 70 or 40 for top, centre and bottom.
    float top = size.height;
    if (_vAlignment == TextVAlignment::CENTER) top = (size.height + textHeight) * 0.5f;
    else if (_vAlignment == TextVAlignment::BOTTOM) top = textHeight;
    const float inv = 1.f / static_cast<float>(FontAtlas::PAGE_SIZE);

    for (size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        // Whole-pixel baselines and glyph origins keep the coverage bitmaps unfiltered on screen.
        const float baseline = std::round(top - lineHeight * static_cast<float>(li) - _atlas->getAscender());
        float x = 0.f;
        if (_hAlignment == TextHAlignment::CENTER) x = (size.width - line.width) * 0.5f;
        else if (_hAlignment == TextHAlignment::RIGHT) x = size.width - line.width;
        float pen = 0.f;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += _atlas->getKerning(_codes[i - 1], _codes[i]);
            const FontLetterDefinition* def = _atlas->getLetterDefinition(_codes[i]);
            if (!def) continue;
            if (def->width > 0 && def->height > 0) {
                const float left = std::round(x + pen + def->offsetX);
                const float right = left + static_cast<float>(def->width);
                // offsetY is the distance from the baseline up to the glyph's top; it holds a
                // whole number, so the edges stay on whole pixels.
                const float glyphTop = baseline + def->offsetY;
                const float bottom = glyphTop - static_cast<float>(def->height);
                const float u0 = static_cast<float>(def->pageX) * inv;
                const float v0 = static_cast<float>(def->pageY) * inv;
                const float u1 = static_cast<float>(def->pageX + def->width) * inv;
                const float v1 = static_cast<float>(def->pageY + def->height) * inv;
                Quad quad;
                // v counts down the page while y counts up, so the bottom corners take v1 and the
                // top ones v0.
                quad.bl.x = left, quad.bl.y = bottom, quad.bl.u = u0, quad.bl.v = v1;
                quad.br.x = right, quad.br.y = bottom, quad.br.u = u1, quad.br.v = v1;
                quad.tl.x = left, quad.tl.y = glyphTop, quad.tl.u = u0, quad.tl.v = v0;
                quad.tr.x = right, quad.tr.y = glyphTop, quad.tr.u = u1, quad.tr.v = v0;
                const size_t page = static_cast<size_t>(def->page);
                // Quads are grouped by page because each page is a texture of its own and needs
                // its own addQuads call.
                auto it = std::find_if(_pageQuads.begin(), _pageQuads.end(),
                                       [page](const PageQuads& p) { return p.page == page; });
                if (it == _pageQuads.end()) {
                    _pageQuads.push_back(PageQuads{page, {}});
                    // push_back may have moved the elements, so the iterator is taken anew.
                    it = _pageQuads.end() - 1;
                }
                it->quads.push_back(quad);
            }
            // Also applies to glyphs without pixels, such as spaces.
            pen += def->advance;
        }
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    if (!renderer || !_atlas || _pageQuads.empty()) return;
    const Color3B& tint = getDisplayedColor();
    const Color4B color(multiply(_textColor.r, tint.r), multiply(_textColor.g, tint.g),
                        multiply(_textColor.b, tint.b), multiply(_textColor.a, getDisplayedOpacity()));
    if (color.a == 0) return;
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_A8_COLOR);
    for (const PageQuads& page : _pageQuads) {
        // Asked for on each draw and not kept, because this call is where the atlas uploads new
        // glyphs and rebuilds released textures.
        Texture2D* texture = _atlas->getTexture(page.page);
        if (!texture) continue;
        // The colour goes into a copy, so the stored quads serve any later tint; _scratch is a
        // member so that its memory can be reused between pages and frames.
        _scratch.assign(page.quads.begin(), page.quads.end());
        for (Quad& quad : _scratch) quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = color;
        renderer->addQuads(_globalZOrder, texture, program, BlendFunc::alphaNonPremultiplied(), transform,
                           _scratch.data(), _scratch.size());
    }
}

} // namespace engine
