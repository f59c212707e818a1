#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/ui/IMEDelegate.h"

namespace engine {

/// A TTF label that takes input-method text: it shows its placeholder (in the placeholder colour) while
/// the input is empty and the input (in the text colour, or masked for secure entry) otherwise.
/// attachWithIME opens the keyboard and makes it receive text; detachWithIME closes it.
///
/// getString/setString here are the input, not the shown text: use them through a TextFieldTTF (the
/// label's own, non-virtual ones act on what is shown). Character counts are UTF-8 code points, so
/// composed letters (Vietnamese "ệ") count once.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    /// Wraps within `dimensions`.
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return _inputText; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setColorSpaceHolder(const Color4B& color);
    const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _colorText; }
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return _secure; }
    /// Code points in the input.
    int getCharCount() const { return _charCount; }

    bool attachWithIME() override;
    bool detachWithIME() override;

    /// Appends `length` bytes of UTF-8; a line feed is the return key: the text before it is kept and
    /// the field detaches. Incomplete UTF-8 at the end is dropped.
    void insertText(const char* text, size_t length) override;
    /// Removes the last code point.
    void deleteBackward() override;

protected:
    TextFieldTTF() = default;
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }

private:
    void refresh();

    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder{127, 127, 127, 255};
    Color4B _colorText{255, 255, 255, 255};
    bool _secure = false;
    int _charCount = 0;
};

} // namespace engine
