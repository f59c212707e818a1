/*
 * Builds the input box and keeps its look in step with its state. Construction makes the text
 * field, measures a line height with it, and then adds the caret, whose visibility doubles as the
 * focus flag. A single-line box puts the text in a horizontal scroll view, while a multi-line box
 * holds it directly and has no scroll view. Changes that affect geometry end in updatePosition(),
 * which places text and caret.
 */
#include "widgets/TextFieldLayer.h"

#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "widgets/MySprite.h"

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {
/// Margin of the multi-line text inside its box, each side.
constexpr float kMultiMarginX = 20.f;
} // namespace

TextFieldLayer::TextFieldLayer(const std::string& placeholder, const std::string& fontName, float fontSize,
                               const Size& size, bool multiLine)
    : mPlaceholder(placeholder),
      mFontName(fontName),
      mFontSize(fontSize),
      mWidth(size.width),
      mMultiLine(multiLine),
      mSize(size)
{
}

TextFieldLayer::~TextFieldLayer() = default;

TextFieldLayer* TextFieldLayer::create(const std::string& placeholder, const std::string& fontName, float fontSize,
                                       const Size& size)
{
    auto* box = new TextFieldLayer(placeholder, fontName, fontSize, size, false);
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

TextFieldLayer* TextFieldLayer::createMutilLine(const std::string& placeholder, const std::string& fontName,
                                                float fontSize, const Size& size)
{
    auto* box = new TextFieldLayer(placeholder, fontName, fontSize, size, true);
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool TextFieldLayer::init()
{
    if (!engine::Layer::init()) return false;
    if (!(mMultiLine ? initMultiLine() : initSingleLine())) return false;
    // Runs while the new caret is still visible, because the multi-line layout returns early for a
    // hidden one. Hiding the caret afterwards makes the box start unfocused.
    updatePosition();
    mCaret->setVisible(false);
    return true;
}

bool TextFieldLayer::makeTextField()
{
    mTextField = mMultiLine ? TextFieldExTTF::textFieldWithPlaceHolderExtra(mPlaceholder, mFontName, mFontSize, this)
                            : TextFieldExTTF::textFieldWithPlaceHolder(mPlaceholder, mFontName, mFontSize, this);
    if (!mTextField) return false;
    mTextField->setColorSpaceHolder(mColorHolder);
    mTextField->setTextColor(mColor);
    // An empty field may not have the height of a text line, so a sample letter is measured and
    // then removed. The caret height and both layouts depend on this value.
    mTextField->setString("a");
    mLineHeight = mTextField->getContentSize().height;
    mTextField->setString("");
    return true;
}

void TextFieldLayer::makeCaret()
{
    // Needs mLineHeight, so makeTextField() must have run before.
    mCaret = engine::LayerColor::create(mColor, 2.f, mLineHeight);
    mCaret->setAnchorPoint(Vec2(0.f, 0.f));
    // One cycle lasts 2 seconds: 0.5 fading in, 1 holding, 0.5 fading out. The layout code pauses
    // and resumes this action.
    mCaret->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(0.5f), engine::DelayTime::create(1.f), engine::FadeOut::create(0.5f))));
    addChild(mCaret, 2);
}

bool TextFieldLayer::initSingleLine()
{
    if (!makeTextField()) return false;
    mTextField->setAnchorPoint(Vec2(0.f, 0.f));
    mTextField->setPosition(Vec2(0.f, 0.f));
    setContentSize(mSize);

    // A box 300 wide with paddings of 20 and 20 leaves a view 260 wide.
    const auto avail = mWidth - static_cast<float>(mPaddingLeft) - static_cast<float>(mPaddingRight);
    mScrollView = engine::ScrollView::create(Size(avail, mLineHeight));
    mScrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    mScrollView->setAnchorPoint(Vec2(0.f, 0.f));
    mScrollView->setPosition(Vec2(static_cast<float>(mPaddingLeft), (mSize.height - mLineHeight) / 2.f));
    // The layout code moves the text itself to keep its end in view, so dragging is switched off.
    mScrollView->setTouchEnabled(false);
    addChild(mScrollView, 2);
    mScrollView->addChild(mTextField);
    makeCaret();
    return true;
}

bool TextFieldLayer::initMultiLine()
{
    setContentSize(mSize);
    if (!makeTextField()) return false;
    // One line height and 10 units are set aside before counting whole lines. For a box 130 high
    // with lines of 30, (130 - 30 - 10) / 30 gives 3 lines, a text height of 90 and a bottom edge
    // at 20. A box too low for one line gets a text height of 0, not a negative one.
    const auto lines = static_cast<int>((mSize.height - mLineHeight - 10.f) / mLineHeight);
    mTextHeight = static_cast<float>(lines > 0 ? lines : 0) * mLineHeight;
    const float textWidth = mSize.width - 2.f * kMultiMarginX;
    mTextField->setDimensions(textWidth, mTextHeight);
    mTextField->setAnchorPoint(Vec2(0.f, 0.f));
    mTextField->setPosition(Vec2(kMultiMarginX, (mSize.height - mTextHeight) / 2.f));
    addChild(mTextField, 2);
    makeCaret();
    return true;
}

bool TextFieldLayer::isFocused() const { return mCaret->isVisible(); }

bool TextFieldLayer::onTouch(const Vec2& point)
{
    if (!isVisible()) return false;
    const Vec2& at = getPosition();
    const Size& size = getContentSize();
    // Points on the edge miss: a box at x = 100 with width 200 accepts x between 100 and 300, both
    // excluded.
    const bool hit = at.x < point.x && point.x < at.x + size.width && at.y < point.y && point.y < at.y + size.height;
    setFocus(hit);
    return hit;
}

// Changes only the appearance and the focus flag; the keyboard is neither opened nor closed here.
void TextFieldLayer::setFocus(bool focused)
{
    // With just one background set, nothing is swapped and that one stays as it is in both states.
    if (mBackground && mBackgroundSelected) {
        mBackground->setVisible(!focused);
        mBackgroundSelected->setVisible(focused);
    }
    mCaret->setVisible(focused);
    // The multi-line layout skips a hidden caret, so edits made without focus may have left it at
    // an old place. It is therefore placed again once visible.
    if (focused) updatePosition();
}

void TextFieldLayer::setMaxChar(int n) { mTextField->setMaxChar(n); }

void TextFieldLayer::setActionDone(TextFieldExTTF::ActionDone action) { mTextField->setActionDone(std::move(action)); }

void TextFieldLayer::clearText() { mTextField->clearText(); }

void TextFieldLayer::setPassword()
{
    mTextField->setSecureTextEntry(true);
    // Masked text can differ in width from plain text, which moves the aligned text and the caret.
    updatePosition();
}

void TextFieldLayer::setString(const std::string& text)
{
    const bool shown = mCaret->isVisible();
    // insertText() lays the box out through its owner, and the multi-line layout does nothing
    // while the caret is hidden. The caret is shown for the duration of the call and then gets its
    // earlier visibility back.
    mCaret->setVisible(true);
    mTextField->insertText(text.data(), text.size());
    mCaret->setVisible(shown);
}

void TextFieldLayer::setNewString(const std::string& text)
{
    const bool shown = mCaret->isVisible();
    mCaret->setVisible(true);
    mTextField->setString(text);
    // The field's plain setString() bypasses the character limit and does not call back into this
    // box, so the layout is requested here, again with the caret shown.
    updatePosition();
    mCaret->setVisible(shown);
}

void TextFieldLayer::setSize(const Size& size)
{
    if (size == mSize) return;
    mSize = size;
    mWidth = size.width;
    setContentSize(size);
    if (mBackground) mBackground->setContentSize(size);
    if (mBackgroundSelected) mBackgroundSelected->setContentSize(size);
    // Only the single-line box has a scroll view. Its height stays one line, and it is centred
    // again in the new box height.
    if (mScrollView) {
        const float visibleHeight = mLineHeight;
        mScrollView->setViewSize(
            Size(mWidth - static_cast<float>(mPaddingLeft) - static_cast<float>(mPaddingRight), visibleHeight));
        mScrollView->setPosition(Vec2(static_cast<float>(mPaddingLeft), (size.height - visibleHeight) / 2.f));
    }
    updatePosition();
}

void TextFieldLayer::replaceBackground(Node** slot, Node* node, int zOrder)
{
    // Setting the same node again must stop here, since removing it first could destroy the node
    // about to be added.
    if (*slot == node) return;
    if (*slot) removeChild(*slot, true);
    *slot = node;
    // Null is a valid argument: it takes the old background away and leaves the slot empty.
    if (!node) return;
    node->setAnchorPoint(Vec2(0.f, 0.f));
    node->setPosition(Vec2(0.f, 0.f));
    addChild(node, zOrder);
}

// Backgrounds use z-orders 0 and 1, below the text and the caret at 2.
void TextFieldLayer::setBackground(Node* node) { replaceBackground(&mBackground, node, 0); }

void TextFieldLayer::setBackgroundSelected(Node* node) { replaceBackground(&mBackgroundSelected, node, 1); }

void TextFieldLayer::setBackground(int imageId) { setBackground(MySprite::create(imageId)); }

void TextFieldLayer::setBackgroundSelected(int imageId) { setBackgroundSelected(MySprite::create(imageId)); }

Node* TextFieldLayer::scale9(int imageId, const Rect& capInsets) const
{
    engine::Scale9Sprite* sprite = MySprite::createUiScale(capInsets, imageId);
    // The picture is stretched to the box's current size; setSize() resizes it later. A null
    // sprite is passed on and clears the background slot.
    if (sprite) sprite->setContentSize(mSize);
    return sprite;
}

void TextFieldLayer::setBackgroundScale9Sprite(int imageId, const Rect& capInsets)
{
    setBackground(scale9(imageId, capInsets));
}

void TextFieldLayer::setBackgroundSelectedScale9Sprite(int imageId, const Rect& capInsets)
{
    setBackgroundSelected(scale9(imageId, capInsets));
}

void TextFieldLayer::setHAlignment(engine::TextHAlignment alignment)
{
    if (alignment == mHAlignment) return;
    mHAlignment = alignment;
    updatePosition();
}

void TextFieldLayer::setColorHolder(const Color4B& color)
{
    if (color == mColorHolder) return;
    mColorHolder = color;
    mTextField->setColorSpaceHolder(color);
}

void TextFieldLayer::setColor(const Color4B& color)
{
    if (color == mColor) return;
    mColor = color;
    // The caret takes no alpha from the colour, as its opacity belongs to the blink action.
    mCaret->setColor(Color3B(color.r, color.g, color.b));
    mTextField->setTextColor(color);
}

void TextFieldLayer::setPaddingLeft(int padding)
{
    if (padding == mPaddingLeft) return;
    mPaddingLeft = padding;
    if (mScrollView) {
        mScrollView->setContentSize(
            Size(mWidth - static_cast<float>(padding) - static_cast<float>(mPaddingRight), mLineHeight));
        mScrollView->setPositionX(static_cast<float>(padding));
    }
    updatePosition();
}
