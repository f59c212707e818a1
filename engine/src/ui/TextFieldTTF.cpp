/*
 * Keeps typed text apart from what the label displays. _inputText holds the real text as UTF-8 and
 * _charCount its number of code points; refresh turns them into the placeholder, a row of stars or
 * the text itself. Setters and edits change the stored state first and then call refresh, so the
 * two must be updated together before it.
 */
#include "engine/ui/TextFieldTTF.h"

namespace engine {

namespace {

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF. In é, stored as C3 A9, A9 is one and C3
// is the lead byte.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Bytes of the sequence that `lead` starts (0 for a byte no sequence starts with).
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

/// The longest prefix of `text` made of whole, well-formed sequences.
std::string wholeSequences(const char* text, size_t length, int* codePoints)
{
    std::string out;
    size_t i = 0;
    int count = 0;
    while (i < length) {
        const size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        // A stray byte or a sequence cut off at the end stops the scan, and everything from there
        // on is dropped rather than skipped over.
        if (n == 0 || i + n > length) break;
        bool ok = true;
        for (size_t k = 1; k < n; ++k) ok = ok && isContinuation(static_cast<unsigned char>(text[i + k]));
        if (!ok) break;
        out.append(text + i, n);
        i += n;
        ++count;
    }
    *codePoints = count;
    return out;
}

int countCodePoints(const std::string& text)
{
    int count = 0;
    for (unsigned char c : text) count += isContinuation(c) ? 0 : 1;
    return count;
}

} // namespace

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize)
{
    auto* field = new TextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize)
{
    auto* field = new TextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize)
{
    return initWithPlaceHolder(placeholder, Size::zero(), TextHAlignment::LEFT, fontName, fontSize);
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize)
{
    if (!initWithTTF("", fontName, fontSize, dimensions, alignment, TextVAlignment::TOP)) return false;
    _placeHolder = placeholder;
    refresh();
    return true;
}

void TextFieldTTF::refresh()
{
    if (_inputText.empty()) {
        // The base versions are named explicitly: this class's setTextColor and setString call
        // refresh, which would recurse without end.
        Label::setTextColor(_colorSpaceHolder);
        Label::setString(_placeHolder);
        return;
    }
    Label::setTextColor(_colorText);
    // One star per code point, not per byte, so é shows a single star.
    Label::setString(_secure ? std::string(static_cast<size_t>(_charCount), '*') : _inputText);
}

void TextFieldTTF::setString(const std::string& text)
{
    int count = 0;
    // Text after the first malformed sequence is lost. Unlike insertText, this keeps line breaks.
    _inputText = wholeSequences(text.data(), text.size(), &count);
    _charCount = count;
    refresh();
}

void TextFieldTTF::setPlaceHolder(const std::string& text)
{
    _placeHolder = text;
    refresh();
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color)
{
    _colorSpaceHolder = color;
    refresh();
}

void TextFieldTTF::setTextColor(const Color4B& color)
{
    _colorText = color;
    refresh();
}

void TextFieldTTF::setSecureTextEntry(bool secure)
{
    if (secure == _secure) return;
    _secure = secure;
    refresh();
}

bool TextFieldTTF::attachWithIME() { return IMEDelegate::attachWithIME(); }

bool TextFieldTTF::detachWithIME() { return IMEDelegate::detachWithIME(); }

void TextFieldTTF::insertText(const char* text, size_t length)
{
    if (!text || length == 0) return;
    size_t keep = 0;
    while (keep < length && text[keep] != '\n') ++keep;
    // A line break acts as the return key: "ab\ncd" adds "ab", drops the rest and ends the input.
    const bool returnKey = keep < length;
    int count = 0;
    const std::string whole = wholeSequences(text, keep, &count);
    if (!whole.empty()) {
        _inputText += whole;
        _charCount += count;
        refresh();
    }
    // Comes last, so the text typed before the return key is already stored when input ends.
    if (returnKey) detachWithIME();
}

void TextFieldTTF::deleteBackward()
{
    if (_inputText.empty()) return;
    // Steps back from the last byte to the lead byte of its sequence, so a whole code point goes
    // at once. For "aé", bytes 61 C3 A9, the index moves from 2 to 1 and "a" remains.
    size_t at = _inputText.size() - 1;
    while (at > 0 && isContinuation(static_cast<unsigned char>(_inputText[at]))) --at;
    _inputText.erase(at);
    _charCount = countCodePoints(_inputText);
    refresh();
}

} // namespace engine
