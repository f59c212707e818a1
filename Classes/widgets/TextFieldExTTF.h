#pragma once

#include <functional>
#include <string>

#include "engine/ui/TextFieldTTF.h"

class TextFieldLayer;

/// The kit's editable text: the engine's input-method text field with a character limit, a "done"
/// action for the return key and the box that lays it out after each edit.
class TextFieldExTTF : public engine::TextFieldTTF {
public:
    using ActionDone = std::function<void(const std::string&)>;

    /// Null when the font cannot be loaded. `owner` is not retained (it is the field's ancestor).
    static TextFieldExTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                    float fontSize, TextFieldLayer* owner);
    /// The same field; the multi-line box uses this name.
    static TextFieldExTTF* textFieldWithPlaceHolderExtra(const std::string& placeholder,
                                                         const std::string& fontName, float fontSize,
                                                         TextFieldLayer* owner);

    /// Text starting with a line feed is the return key: with no action the owner loses focus and the
    /// keyboard closes; with an action, the action gets the text. Otherwise text is refused once the
    /// character count has reached the limit (a longer paste below it goes in whole).
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    /// -1: no limit.
    void setMaxChar(int n) { mMaxChar = n; }
    int getMaxChar() const { return mMaxChar; }
    void setActionDone(ActionDone action) { mActionDone = std::move(action); }
    void clearText();

protected:
    TextFieldExTTF() = default;

private:
    void relayoutOwner();

    TextFieldLayer* mOwner = nullptr;
    int mMaxChar = -1;
    ActionDone mActionDone;
};
