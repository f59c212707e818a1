// Where a TextFieldLayer puts its text and its caret.
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ScrollView.h"
#include "widgets/TextFieldLayer.h"

using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;

namespace {
/// The caret's x in a multi-line box is this plus the width of the text before it.
constexpr float kMultiCaretX = 21.f;
} // namespace

void TextFieldLayer::updatePosition()
{
    if (mMultiLine) {
        updateMultiLine();
    } else {
        updateSingleLine();
    }
}

// Pausing keeps the endless fade action on the caret, so resuming needs no new action.
void TextFieldLayer::runCaretBlink(bool blinking)
{
    if (blinking) {
        mCaret->resume();
    } else {
        mCaret->pause();
    }
}

void TextFieldLayer::updateSingleLine()
{
    const Size text = mTextField->getContentSize();
    const float w = text.width;
    const float avail = mWidth - static_cast<float>(mPaddingLeft) - static_cast<float>(mPaddingRight);
    // The text fits. With 260 available and a text 100 wide, x is 0 for left, 80 for centre and
    // 160 for right.
    if (w <= avail) {
        mScrollView->setContentSize(Size(avail, text.height));
        float x = 0.f;
        if (mHAlignment == TextHAlignment::CENTER) x = (avail - w) / 2.f;
        if (mHAlignment == TextHAlignment::RIGHT) x = avail - w;
        mTextField->setPosition(Vec2(x, 0.f));
    } else {
        mScrollView->setContentSize(text);
        // A text 320 wide in a view of 260 gets x = -60, so its end meets the right edge of the
        // view and its beginning is cut off. Alignment plays no part here.
        mTextField->setPosition(Vec2(avail - w, 0.f));
    }

    const bool empty = mTextField->getString().empty();
    float caretX = 0.f;
    if (empty) {
        // With no text, the caret stands where typing will begin, worked out from the box and not
        // from the field's width. In a box 300 wide with paddings of 20, that is 20, 150 or 280.
        caretX = static_cast<float>(mPaddingLeft);
        if (mHAlignment == TextHAlignment::CENTER) caretX = mWidth / 2.f;
        if (mHAlignment == TextHAlignment::RIGHT) caretX = mWidth - static_cast<float>(mPaddingRight);
    } else {
        // The caret is a child of the box, not of the scroll view, so the view's offset is added:
        // 20 + 80 + 100 + 1 = 201 for the centred text 100 wide.
        caretX = mScrollView->getPositionX() + mTextField->getPositionX() + w + 1.f;
    }
    mCaret->setPosition(Vec2(caretX, mScrollView->getPositionY()));
    if (mCaret->isVisible()) runCaretBlink(empty);
}

void TextFieldLayer::updateMultiLine()
{
    // Callers that change text without focus must show the caret first, or it keeps its old place.
    if (!mCaret->isVisible()) return;
    const float caretHeight = mCaret->getContentSize().height;
    const float textY = mTextField->getPositionY();
    const std::string& text = mTextField->getString();
    if (text.empty()) {
        mCaret->setPosition(Vec2(20.f, textY + mTextHeight - caretHeight));
        runCaretBlink(true);
        return;
    }
    const int lines = mTextField->getStringNumLines();
    // Lines are counted down from the top of the text area. With textY 20, text height 90 and a
    // caret 30 high, two lines give 20 + 90 - 60 = 50.
    const float caretY = textY + mTextHeight - caretHeight * static_cast<float>(lines);
    // One line: the whole text measured unwrapped. More lines: the caret follows the last wrapped line,
    // so that line alone is measured.
    std::string measured = text;
    if (lines > 1) {
        const std::vector<std::string> shown = mTextField->getLines();
        if (!shown.empty()) measured = shown.back();
    }
    float width = 0.f;
    // The probe label only measures and is never added to the scene. If it cannot be made, the
    // width stays 0 and the caret goes to the line's start.
    if (engine::Label* probe = engine::Label::createWithTTF(measured, mFontName, mFontSize)) {
        width = probe->getContentSize().width;
    }
    mCaret->setPosition(Vec2(kMultiCaretX + width, caretY));
    runCaretBlink(false);
}
