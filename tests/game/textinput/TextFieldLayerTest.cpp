/*
 * Drives a text box from the outside and checks its text, caret, scroll view, focus and keyboard.
 * Input reaches the inner field directly, through the box's setString, or through the IME
 * dispatcher once the field is attached. Expected positions are recomputed from the box size, the
 * 20-point padding and measured text widths, so they hold for whatever metrics the font has. Tests
 * that open the keyboard or step frames first add the box to the fixture's scene; the others work
 * on a box outside it.
 */
#include <string>
#include <vector>

#include "TextInputFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/IMEDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "widgets/TextFieldLayer.h"

using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;
using textinput::kFont;
using textinput::TextInputTest;

namespace {

using TextFieldLayerTest = TextInputTest;

// One call is one insertion, however long the text, which is what separates a paste from typing
// letter by letter. It bypasses the dispatcher, so the field need not be attached.
void type(TextFieldExTTF* field, const std::string& text) { field->insertText(text.data(), text.size()); }

// Measures text with a fresh label of the boxes' font and size. A label that can't be created
// gives -1, which no real width equals.
float labelWidth(const std::string& text)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 24.f);
    return label ? label->getContentSize().width : -1.f;
}

TEST_F(TextFieldLayerTest, LimitRefusesTypingAtTheCountButTakesAWholePaste)
{
    TextFieldLayer* box = TextFieldLayer::create("Name", kFont, 24.f, Size(300, 60));
    ASSERT_NE(box, nullptr);
    TextFieldExTTF* field = box->getTextFieldTTF();
    box->setMaxChar(5);
    // Separate insertions: "f" arrives when the count is already 5 and is refused.
    for (const char* c : {"a", "b", "c", "d", "e", "f"}) type(field, c);
    EXPECT_EQ(field->getString(), "abcde");
    field->deleteBackward();
    type(field, "xyz"); // 4 typed: the paste goes in whole
    EXPECT_EQ(field->getString(), "abcdxyz");
    EXPECT_EQ(field->getCharCount(), 7);

    // Composed letters count once and delete whole.
    box->setNewString("");
    // Each letter below is three bytes long, so a limit of 2 that counted bytes would not let both
    // in.
    box->setMaxChar(2);
    type(field, "\xe1\xbb\x87");     // U+1EC7
    type(field, "\xe1\xba\xbf");     // U+1EBF
    type(field, "a");
    EXPECT_EQ(field->getString(), "\xe1\xbb\x87\xe1\xba\xbf");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "\xe1\xbb\x87");
    EXPECT_EQ(field->getCharCount(), 1);
    type(field, "\xe1\xbb"); // a cut sequence is dropped, never stored
    EXPECT_EQ(field->getString(), "\xe1\xbb\x87");

    box->setMaxChar(-1);
    box->setString("bc"); // as typed: limit and return key apply
    // setString adds to what is there, while setNewString replaces it. The literal is split
    // because b and c are hex digits and would be read as part of the \x87 escape.
    EXPECT_EQ(field->getString(), "\xe1\xbb\x87" "bc");
    box->clearText();
    EXPECT_EQ(field->getString(), "");
    // The qualified call reads the text on display, while the field's own getString gives only the
    // input, which is empty here.
    EXPECT_EQ(field->engine::Label::getString(), "Name"); // the placeholder shows
}

TEST_F(TextFieldLayerTest, ReturnKeyClosesTheKeyboardUnlessAnActionIsSet)
{
    TextFieldLayer* box = TextFieldLayer::create("", kFont, 24.f, Size(300, 60));
    ASSERT_NE(box, nullptr);
    scene_->addChild(box);
    TextFieldExTTF* field = box->getTextFieldTTF();
    box->setFocus(true);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view_->isIMEKeyboardOpen());
    type(field, "hi");
    // Goes through the dispatcher, so it reaches the field only because it is attached. The
    // newline acts as a command and is not added to the text.
    engine::IMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
    EXPECT_FALSE(box->isFocused());
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(view_->isIMEKeyboardOpen());
    EXPECT_EQ(field->getString(), "hi");

    std::vector<std::string> done;
    box->setActionDone([&done](const std::string& text) { done.push_back(text); });
    // The first return key dropped both focus and attachment, so both are set up again before the
    // second.
    box->setFocus(true);
    ASSERT_TRUE(field->attachWithIME());
    engine::IMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
    EXPECT_EQ(done, std::vector<std::string>{"hi"});
    EXPECT_TRUE(box->isFocused());
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(field->getString(), "hi");
}

struct SingleLineCase {
    TextHAlignment alignment;
    std::string text;
};

TEST_F(TextFieldLayerTest, SingleLinePlacesTextAndCaretByAlignment)
{
    const std::vector<SingleLineCase> cases = {
        {TextHAlignment::LEFT, "abc"},
        {TextHAlignment::CENTER, "abc"},
        {TextHAlignment::RIGHT, "abc"},
        {TextHAlignment::CENTER, "a line far too long to fit inside the box at all"},
    };
    for (const SingleLineCase& c : cases) {
        SCOPED_TRACE(c.text + " alignment " + std::to_string(static_cast<int>(c.alignment)));
        TextFieldLayer* box = TextFieldLayer::create("", kFont, 24.f, Size(300, 60));
        ASSERT_NE(box, nullptr);
        box->setHAlignment(c.alignment);
        box->setFocus(true);
        engine::ScrollView* scroll = box->getScrollView();
        // With 20 points of padding on both sides, a box 300 wide leaves a view of 260, centred
        // vertically at the height of one line.
        EXPECT_EQ(scroll->getPosition(), Vec2(20, (60 - box->getLineHeight()) / 2));
        EXPECT_EQ(scroll->getViewSize(), Size(260, box->getLineHeight()));
        // Empty: the caret marks where the text will start.
        const float emptyX = c.alignment == TextHAlignment::LEFT ? 20.f
                             : c.alignment == TextHAlignment::CENTER ? 150.f : 280.f;
        EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), emptyX);

        box->setString(c.text);
        const float w = box->getTextFieldTTF()->getContentSize().width;
        ASSERT_GT(w, 0.f);
        // Text that fits is aligned within the 260 points: a width of 100 gives x = 0, 80 or 160
        // for left, centre and right. Text that is too wide ignores the alignment: a width of 400
        // gives x = -140, so its end stays in view.
        float x = w > 260.f ? 260.f - w : 0.f;
        if (w <= 260.f && c.alignment == TextHAlignment::CENTER) x = (260.f - w) / 2.f;
        if (w <= 260.f && c.alignment == TextHAlignment::RIGHT) x = 260.f - w;
        EXPECT_FLOAT_EQ(box->getTextFieldTTF()->getPositionX(), x);
        // The text's x is relative to the scroll view and the caret's to the box, hence the added
        // 20; the caret then stands 1 point after the text. Centred text 100 wide puts it at 20 +
        // 80 + 100 + 1 = 201.
        EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), 20.f + x + w + 1.f);
        EXPECT_FLOAT_EQ(box->getCaret()->getPositionY(), scroll->getPositionY());
        if (w > 260.f) {
            EXPECT_LT(x, 0.f); // its end at the right edge
            EXPECT_EQ(scroll->getContentSize().width, w);
        } else {
            EXPECT_EQ(scroll->getContentSize().width, 260.f);
        }
    }
}

TEST_F(TextFieldLayerTest, PaddingAndSizeMoveTheScrollView)
{
    TextFieldLayer* box = TextFieldLayer::create("", kFont, 24.f, Size(300, 60));
    ASSERT_NE(box, nullptr);
    box->setPaddingLeft(40);
    EXPECT_EQ(box->getScrollView()->getPositionX(), 40.f);
    box->setFocus(true);
    EXPECT_EQ(box->getCaret()->getPositionX(), 40.f);
    box->setSize(Size(400, 100));
    EXPECT_EQ(box->getContentSize(), Size(400, 100));
    // Only the left padding changed, so the width is 400 - 40 - 20 = 340.
    EXPECT_EQ(box->getScrollView()->getViewSize(), Size(340, box->getLineHeight()));
    EXPECT_EQ(box->getScrollView()->getPositionY(), (100 - box->getLineHeight()) / 2);
}

TEST_F(TextFieldLayerTest, MultiLineFitsWholeLinesAndFollowsTheCaret)
{
    TextFieldLayer* box = TextFieldLayer::createMutilLine("Say", kFont, 24.f, Size(300, 200));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isMulti());
    EXPECT_EQ(box->getScrollView(), nullptr);
    const float lh = box->getLineHeight();
    ASSERT_GT(lh, 0.f);
    // The cast drops a partial line. With a line height of 28, (200 - 28 - 10) / 28 is about 5.8,
    // so 5 lines fit, 140 points high, and the field starts at y = 30.
    const int lines = static_cast<int>((200 - lh - 10) / lh);
    const float textHeight = static_cast<float>(lines) * lh;
    TextFieldExTTF* field = box->getTextFieldTTF();
    EXPECT_EQ(field->getPosition(), Vec2(20, (200 - textHeight) / 2));
    EXPECT_EQ(field->getDimensions(), Size(260, textHeight));
    const float top = field->getPositionY() + textHeight;

    box->setFocus(true);
    // The caret's y is the bottom of its line, so on the first line it lies one line height below
    // the top of the text.
    EXPECT_EQ(box->getCaret()->getPosition(), Vec2(20, top - lh));
    box->setString("abc");
    // 21 is the padding of 20 plus the 1-point gap after the text; the empty box above has no gap.
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), 21.f + labelWidth("abc"));
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionY(), top - lh);

    box->setString(" and a great many more words that wrap");
    const int shown = field->getStringNumLines();
    ASSERT_GE(shown, 2);
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionY(), top - lh * static_cast<float>(shown));
    // After wrapping, x depends on the last line alone, not on the whole string.
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), 21.f + labelWidth(field->getLines().back()));
    field->deleteBackward();
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), 21.f + labelWidth(field->getLines().back()));
}

TEST_F(TextFieldLayerTest, TouchFocusesStrictlyInsideAVisibleBox)
{
    TextFieldLayer* box = TextFieldLayer::create("", kFont, 24.f, Size(300, 60));
    ASSERT_NE(box, nullptr);
    engine::LayerColor* normal = engine::LayerColor::create(engine::Color4B(1, 2, 3, 255), 300, 60);
    engine::LayerColor* focused = engine::LayerColor::create(engine::Color4B(4, 5, 6, 255), 300, 60);
    box->setBackground(normal);
    box->setBackgroundSelected(focused);
    box->setPosition(Vec2(100, 200));
    EXPECT_TRUE(box->onTouch(Vec2(101, 201)));
    EXPECT_TRUE(box->isFocused());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(focused->isVisible());
    // The box covers x from 100 to 400 and y from 200 to 260. These points lie exactly on its four
    // sides and count as outside; focus is set again each time so that there is some to lose.
    for (const Vec2& edge : {Vec2(100, 230), Vec2(400, 230), Vec2(250, 200), Vec2(250, 260)}) {
        box->setFocus(true);
        EXPECT_FALSE(box->onTouch(edge));
        EXPECT_FALSE(box->isFocused());
    }
    EXPECT_TRUE(normal->isVisible());
    box->setFocus(true);
    box->setVisible(false);
    // This point is inside the box, so only its invisibility can make the touch fail.
    EXPECT_FALSE(box->onTouch(Vec2(250, 230)));
    EXPECT_FALSE(box->onTouch(Vec2(0, 0)));
    EXPECT_TRUE(box->isFocused()); // an invisible box keeps its focus
    box->setBackground(nullptr);
    EXPECT_EQ(normal->getParent(), nullptr);
}

} // namespace

namespace {

TEST_F(TextFieldLayerTest, CaretBlinksOnlyWhileTheTextIsEmpty)
{
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-line" : "single-line");
        TextFieldLayer* box = multi ? TextFieldLayer::createMutilLine("", kFont, 24.f, Size(300, 200))
                                    : TextFieldLayer::create("", kFont, 24.f, Size(300, 60));
        ASSERT_NE(box, nullptr);
        scene_->addChild(box);
        box->setFocus(true);
        engine::LayerColor* caret = box->getCaret();
        // 100 frames are about 1.67 s. The fade out starts at 1.5 s, so the caret is partly
        // transparent by now.
        frames(100); // the cycle: fade in 0.5 s (from full, so no change), hold 1 s, fade out 0.5 s
        EXPECT_LT(caret->getOpacity(), 255);

        box->setString("ab");
        const uint8_t held = caret->getOpacity();
        frames(20);
        // With text present the opacity stays where it is; deleting both letters starts the
        // blinking again.
        EXPECT_EQ(caret->getOpacity(), held);
        box->getTextFieldTTF()->deleteBackward();
        box->getTextFieldTTF()->deleteBackward();
        frames(10);
        EXPECT_NE(caret->getOpacity(), held);
        box->removeFromParent();
    }
}

} // namespace

namespace {

TEST_F(TextFieldLayerTest, ShownTextFollowsInputPlaceholderAndSecureEntry)
{
    EXPECT_EQ(TextFieldLayer::create("x", "/nonexistent/font.ttf", 24.f, Size(300, 60)), nullptr);
    EXPECT_EQ(TextFieldLayer::createMutilLine("x", "/nonexistent/font.ttf", 24.f, Size(300, 200)), nullptr);

    TextFieldLayer* box = TextFieldLayer::create("Pass", kFont, 24.f, Size(300, 60));
    ASSERT_NE(box, nullptr);
    TextFieldExTTF* field = box->getTextFieldTTF();
    const engine::Color4B holder(160, 160, 160, 230);
    EXPECT_EQ(field->engine::Label::getTextColor(), holder);
    box->setString("ab\xe1\xbb\x87");
    EXPECT_EQ(field->engine::Label::getString(), "ab\xe1\xbb\x87");
    EXPECT_EQ(field->engine::Label::getTextColor(), engine::Color4B(255, 255, 255, 255));
    box->setPassword();
    // One star per character: the input is five bytes long but holds three characters.
    EXPECT_EQ(field->engine::Label::getString(), "***");
    field->deleteBackward();
    EXPECT_EQ(field->engine::Label::getString(), "**");
    EXPECT_EQ(field->getString(), "ab");
    // The bad byte comes first, so the valid "c" after it is lost as well.
    type(field, "\xff" "c"); // not UTF-8: nothing from the bad byte on
    EXPECT_EQ(field->getString(), "ab");
    field->setSecureTextEntry(false);
    EXPECT_EQ(field->engine::Label::getString(), "ab");
    box->setNewString("");
    EXPECT_EQ(field->engine::Label::getString(), "Pass");
    EXPECT_EQ(field->engine::Label::getTextColor(), holder);
    box->setColorHolder(engine::Color4B(1, 2, 3, 255));
    // The new colour applies at once because the placeholder is on display.
    EXPECT_EQ(field->engine::Label::getTextColor(), engine::Color4B(1, 2, 3, 255));
}

} // namespace
