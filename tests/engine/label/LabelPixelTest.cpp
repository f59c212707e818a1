#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "engine/scene/Label.h"

namespace engine {
namespace {

using r2test::FONT;
using r2test::HEIGHT;
using r2test::WIDTH;

// Lit-pixel statistics of one frame, in design coordinates (one design unit = one pixel here).
struct Ink {
    int count = 0;
    int minX = WIDTH, maxX = -1, minY = HEIGHT, maxY = -1;
    long sumX = 0;
    int maxR = 0, maxG = 0, maxB = 0;
    int outside = 0; // lit pixels outside the expected box
};

class LabelPixelTest : public r2test::HeadlessSceneTest {
protected:
    /// Draws one frame and measures the pixels brighter than the black clear colour.
    Ink drawAndMeasure(const Rect& expectedBox)
    {
        frame();
        Ink ink;
        // Anti-aliased edges may spill one pixel past the layout box.
        const Rect allowed(expectedBox.origin.x - 1.f, expectedBox.origin.y - 1.f, expectedBox.size.width + 2.f,
                           expectedBox.size.height + 2.f);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const Color4B p = pixel(x, y);
                if (std::max({p.r, p.g, p.b}) < 64) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ink.sumX += x;
                ink.maxR = std::max<int>(ink.maxR, p.r);
                ink.maxG = std::max<int>(ink.maxG, p.g);
                ink.maxB = std::max<int>(ink.maxB, p.b);
                if (!allowed.containsPoint(Vec2(x + 0.5f, y + 0.5f))) ++ink.outside;
            }
        }
        return ink;
    }
};

class VietnameseLabel : public LabelPixelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VietnameseLabel, InkFillsItsMeasuredBoxAndNothingElse)
{
    Label* label = Label::createWithTTF(GetParam(), FONT, 40.f);
    ASSERT_NE(label, nullptr);
    label->setPosition(600.f, 360.f);
    _scene->addChild(label);
    const Rect box = label->getBoundingBox();

    const Ink ink = drawAndMeasure(box);
    EXPECT_GT(ink.count, 150);
    EXPECT_EQ(ink.outside, 0);
    // The measured width is the pen advance; ink differs from it only by the side bearings.
    EXPECT_NEAR(ink.maxX - ink.minX + 1, box.size.width, 5.f);
    EXPECT_NEAR(ink.minX, box.getMinX(), 4.f);
    // The line box holds ascent (with the tone marks) and descent; ink covers most of it.
    const int inkHeight = ink.maxY - ink.minY + 1;
    EXPECT_LE(inkHeight, box.size.height + 1.f);
    EXPECT_GE(inkHeight, 0.6f * box.size.height);
}

INSTANTIATE_TEST_SUITE_P(Texts, VietnameseLabel, ::testing::Values("Thông báo", "Đóng"));

TEST_F(LabelPixelTest, TonesAndMarksAreDrawnAboveTheLetters)
{
    // "o" and "ổ" side by side in separate labels: the marked letter has ink well above the plain one.
    Label* plain = Label::createWithTTF("o", FONT, 60.f);
    ASSERT_NE(plain, nullptr);
    plain->setPosition(300.f, 360.f);
    _scene->addChild(plain);
    const Ink plainInk = drawAndMeasure(plain->getBoundingBox());
    plain->removeFromParent();
    Label* marked = Label::createWithTTF("ổ", FONT, 60.f);
    ASSERT_NE(marked, nullptr);
    marked->setPosition(300.f, 360.f);
    _scene->addChild(marked);
    const Ink markedInk = drawAndMeasure(marked->getBoundingBox());
    EXPECT_EQ(markedInk.outside, 0);
    EXPECT_EQ(markedInk.minY, plainInk.minY);
    EXPECT_GT(markedInk.maxY, plainInk.maxY + 15);
}

struct ColourCase {
    const char* name;
    Color4B textColor;
    Color3B nodeColor;
    uint8_t opacity;
    int expectR, expectG, expectB; // brightest channel values; -1 = no ink at all
};

class LabelColour : public LabelPixelTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(LabelColour, TextColourNodeColourAndOpacityMultiply)
{
    const ColourCase& c = GetParam();
    Label* label = Label::createWithTTF("HHHH", FONT, 60.f);
    ASSERT_NE(label, nullptr);
    label->setPosition(600.f, 360.f);
    label->setTextColor(c.textColor);
    label->setColor(c.nodeColor);
    label->setOpacity(c.opacity);
    _scene->addChild(label);
    const Ink ink = drawAndMeasure(label->getBoundingBox());
    if (c.expectR < 0) {
        EXPECT_EQ(ink.count, 0);
        return;
    }
    ASSERT_GT(ink.count, 0);
    EXPECT_NEAR(ink.maxR, c.expectR, 4);
    EXPECT_NEAR(ink.maxG, c.expectG, 4);
    EXPECT_NEAR(ink.maxB, c.expectB, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelColour,
    ::testing::Values(ColourCase{"White", {255, 255, 255, 255}, {255, 255, 255}, 255, 255, 255, 255},
                      ColourCase{"HudYellowText", {253, 239, 108, 255}, {255, 255, 255}, 255, 253, 239, 108},
                      ColourCase{"RedNodeColour", {255, 255, 255, 255}, {255, 0, 0}, 255, 255, 0, 0},
                      ColourCase{"HalfOpacity", {255, 255, 255, 255}, {255, 255, 255}, 128, 128, 128, 128},
                      ColourCase{"TextAlphaAndOpacity", {0, 255, 0, 128}, {255, 255, 255}, 128, 0, 64, 0},
                      ColourCase{"Transparent", {255, 255, 255, 255}, {255, 255, 255}, 0, -1, -1, -1}),
    [](const ::testing::TestParamInfo<ColourCase>& p) { return std::string(p.param.name); });

TEST_F(LabelPixelTest, AlignmentPlacesLinesInTheFixedBox)
{
    // Ink of "WWW" against the edges of a 600 x 400 box, in pixels. Capitals sit on the baseline and
    // reach 0.73 em; the line box adds the ascender above them and the descender below.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const Case cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP},
                          {TextHAlignment::CENTER, TextVAlignment::CENTER},
                          {TextHAlignment::RIGHT, TextVAlignment::BOTTOM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        Label* label = Label::createWithTTF("WWW", FONT, 30.f, Size(600.f, 400.f), c.h, c.v);
        ASSERT_NE(label, nullptr);
        label->setPosition(600.f, 360.f);
        _scene->addChild(label);
        const Rect box = label->getBoundingBox();
        const float lineHeight = label->getLineHeight();
        const Ink ink = drawAndMeasure(box);
        label->removeFromParent();
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(ink.outside, 0);
        const float inkMidX = (ink.minX + ink.maxX + 1) * 0.5f;
        const float inkMidY = (ink.minY + ink.maxY + 1) * 0.5f;
        switch (c.h) {
        case TextHAlignment::LEFT: EXPECT_LE(ink.minX - box.getMinX(), 3.f); break;
        case TextHAlignment::CENTER: EXPECT_NEAR(inkMidX, box.getMidX(), 3.f); break;
        case TextHAlignment::RIGHT: EXPECT_LE(box.getMaxX() - (ink.maxX + 1), 3.f); break;
        }
        switch (c.v) {
        case TextVAlignment::TOP: EXPECT_LE(box.getMaxY() - (ink.maxY + 1), 0.3f * lineHeight); break;
        case TextVAlignment::CENTER: EXPECT_NEAR(inkMidY, box.getMidY(), 0.15f * lineHeight); break;
        case TextVAlignment::BOTTOM: EXPECT_LE(ink.minY - box.getMinY(), 0.3f * lineHeight); break;
        }
    }
}

} // namespace
} // namespace engine
