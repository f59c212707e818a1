/*
 * Filters what the input method types before the engine's text field stores it, and has the owning
 * box lay itself out again after each insertion, deletion or clearing. The return key is handled
 * apart and changes no text here.
 */
#include "widgets/TextFieldExTTF.h"

#include "widgets/TextFieldLayer.h"

TextFieldExTTF* TextFieldExTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                         float fontSize, TextFieldLayer* owner)
{
    auto* field = new TextFieldExTTF();
    if (!field->initWithPlaceHolder("", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    field->mOwner = owner;
    if (!placeholder.empty()) field->setPlaceHolder(placeholder);
    return field;
}

TextFieldExTTF* TextFieldExTTF::textFieldWithPlaceHolderExtra(const std::string& placeholder,
                                                              const std::string& fontName, float fontSize,
                                                              TextFieldLayer* owner)
{
    return textFieldWithPlaceHolder(placeholder, fontName, fontSize, owner);
}

void TextFieldExTTF::relayoutOwner()
{
    if (mOwner) mOwner->updatePosition();
}

void TextFieldExTTF::insertText(const char* text, size_t length)
{
    if (!text || length == 0) return;
    // Only the first byte is tested: "\nab" counts as return and its rest is dropped, while "a\nb"
    // is inserted as text.
    if (text[0] == '\n') {
        if (mActionDone) {
            mActionDone(getString());
        } else {
            if (mOwner) mOwner->setFocus(false);
            detachWithIME();
        }
        return;
    }
    // With a limit of 5 and 4 characters present, a paste of 3 still passes and gives 7. A limit
    // of 0 refuses all typed text.
    if (mMaxChar >= 0 && getCharCount() >= mMaxChar) return;
    engine::TextFieldTTF::insertText(text, length);
    relayoutOwner();
}

void TextFieldExTTF::deleteBackward()
{
    engine::TextFieldTTF::deleteBackward();
    relayoutOwner();
}

void TextFieldExTTF::clearText()
{
    setString("");
    relayoutOwner();
}
