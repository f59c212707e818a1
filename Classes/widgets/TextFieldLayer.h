#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "widgets/TextFieldExTTF.h"

namespace engine {
class LayerColor;
class ScrollView;
} // namespace engine

/// A boxed input field: one line that scrolls sideways to keep its end in sight, or several wrapped
/// lines; a placeholder while empty, a blinking caret while focused, optional backgrounds for the normal
/// and the focused state (both must be set for the swap), and a horizontal alignment for a line that
/// fits. Box coordinates: (0, 0) is the box's lower-left corner.
class TextFieldLayer : public engine::Layer {
public:
    static TextFieldLayer* create(const std::string& placeholder, const std::string& fontName, float fontSize,
                                  const engine::Size& size);
    static TextFieldLayer* createMutilLine(const std::string& placeholder, const std::string& fontName,
                                           float fontSize, const engine::Size& size);
    ~TextFieldLayer() override;

    bool init() override;

    /// Focus by hit test: a visible box is hit strictly inside its rectangle (in its parent's space);
    /// a hit focuses it (true), a miss unfocuses it (false). An invisible box keeps its focus (false).
    bool onTouch(const engine::Vec2& point);
    void setFocus(bool focused);
    bool isFocused() const;

    TextFieldExTTF* getTextFieldTTF() const { return mTextField; }
    bool isMulti() const { return mMultiLine; }
    void setMaxChar(int n);
    void setActionDone(TextFieldExTTF::ActionDone action);
    void clearText();
    void setPassword();
    /// Appends as if typed (limit and return key apply).
    void setString(const std::string& text);
    /// Replaces the whole text.
    void setNewString(const std::string& text);
    void setSize(const engine::Size& size);
    void setBackground(engine::Node* node);
    void setBackgroundSelected(engine::Node* node);
    void setBackground(int imageId);
    void setBackgroundSelected(int imageId);
    void setBackgroundScale9Sprite(int imageId, const engine::Rect& capInsets);
    void setBackgroundSelectedScale9Sprite(int imageId, const engine::Rect& capInsets);
    void setHAlignment(engine::TextHAlignment alignment);
    void setColorHolder(const engine::Color4B& color);
    using engine::Layer::setColor;
    void setColor(const engine::Color4B& color);
    void setPaddingLeft(int padding);
    /// Places the text and the caret after an edit or a change of size, padding or alignment.
    void updatePosition();

    float getLineHeight() const { return mLineHeight; }
    engine::ScrollView* getScrollView() const { return mScrollView; }
    engine::LayerColor* getCaret() const { return mCaret; }

protected:
    TextFieldLayer(const std::string& placeholder, const std::string& fontName, float fontSize,
                   const engine::Size& size, bool multiLine);

private:
    bool initSingleLine();
    bool initMultiLine();
    /// The text field, coloured, and the line height measured with it.
    bool makeTextField();
    void makeCaret();
    void updateSingleLine();
    void updateMultiLine();
    /// Blinks while the text is empty, holds still while there is text.
    void runCaretBlink(bool blinking);
    void replaceBackground(engine::Node** slot, engine::Node* node, int zOrder);
    engine::Node* scale9(int imageId, const engine::Rect& capInsets) const;

    std::string mPlaceholder;
    std::string mFontName;
    float mFontSize;
    float mWidth;
    int mPaddingLeft = 20;
    int mPaddingRight = 20;
    engine::TextHAlignment mHAlignment = engine::TextHAlignment::LEFT;
    engine::Node* mBackground = nullptr;
    engine::Node* mBackgroundSelected = nullptr;
    TextFieldExTTF* mTextField = nullptr;
    engine::ScrollView* mScrollView = nullptr;
    engine::LayerColor* mCaret = nullptr;
    engine::Color4B mColorHolder{160, 160, 160, 230};
    engine::Color4B mColor{255, 255, 255, 255};
    bool mMultiLine;
    engine::Size mSize;
    float mLineHeight = 0.f;
    float mTextHeight = 0.f;
};
