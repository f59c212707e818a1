#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Text in a TrueType font, laid out on the CPU and drawn from a shared glyph atlas.
///
/// The text is UTF-8, assumed NFC (precomposed letters; there is no shaping). Layout runs at once on
/// every change, so the content size is right straight after create or setString: width = the widest
/// line (or the fixed width of setDimensions), height = lines x line height (or the fixed height).
/// Wrapping happens when a width is set (dimensions or max line width): at spaces, or anywhere when
/// setLineBreakWithoutSpace(true). Anchor (0.5, 0.5). Retains its FontAtlas (shared with other labels
/// of the same file and size through FontAtlasCache).
class Label : public Node {
public:
    /// Autoreleased label, or null (logged with the file name) when the font cannot be loaded.
    /// `fontFile` resolves through FileUtils; names may contain spaces.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::zero(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    /// Multiplied with the node colour and opacity when drawn; white opaque by default.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    /// A zero component means "measured from the text".
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    /// Wraps at this width without fixing the content width; 0 turns it off.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    /// When on, wrapped lines break at any character, for text written without spaces.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return _lineBreakWithoutSpace; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    /// Lines after wrapping; 0 for an empty string.
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    /// Width of each laid-out line in pixels, top line first.
    std::vector<float> getLineWidths() const;
    /// The text of each laid-out line (wrapping spaces dropped), UTF-8, top line first.
    std::vector<std::string> getLines() const;
    float getLineHeight() const;
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }
    FontAtlas* getFontAtlas() const { return _atlas; }

    /// The laid-out glyph quads in node space, white; the colour is applied when drawn.
    size_t getQuadCount() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Label();

private:
    struct Line {
        size_t begin = 0; // indices into _codes
        size_t end = 0;
        float width = 0.f;
    };
    struct PageQuads {
        size_t page = 0;
        std::vector<Quad> quads;
    };

    void relayout();
    void breakParagraph(size_t begin, size_t end, float wrapWidth);
    float advanceOf(size_t index) const;
    void buildQuads();

    std::string _text;
    std::u32string _codes;
    std::string _fontFile;
    float _fontSize = 0.f;
    FontAtlas* _atlas = nullptr;
    Size _dimensions;
    float _maxLineWidth = 0.f;
    bool _lineBreakWithoutSpace = false;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor{255, 255, 255, 255};
    std::vector<Line> _lines;
    std::vector<PageQuads> _pageQuads;
    std::vector<Quad> _scratch;
};

} // namespace engine
