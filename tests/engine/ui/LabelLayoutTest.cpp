/*
 * Checks how labels measure, wrap and decode text with real fonts, and how their glyphs are shared
 * and packed in font atlases, without drawing anything. The suite copies two fonts into a
 * temporary asset root once; each test then adds that root to the search paths and puts the old
 * paths back afterwards. Atlases live in a process-wide cache, which is purged after each test so
 * that one test's glyphs and cache count do not leak into the next. The wrapping table reuses the
 * same fixture and gives its widths in monospace cells, so that expected breaks can be counted in
 * characters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/Label.h"

namespace engine {
namespace {

constexpr const char* PROPORTIONAL_FONT = "fonts/UTM Helve.ttf";
constexpr const char* MONO_FONT = "fonts/Mono Test.ttf";

// Installs real DejaVu fonts under game-style names with spaces in a temporary asset root.
class LabelLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        // Paths below are built by plain concatenation, so the returned directory has to end in a
        // separator.
        s_root = testenv::makeTempDir("label-layout");
        fs::create_directories(s_root + "fonts");
        // This form of copy_file throws when the source is missing, so the suite depends on the
        // DejaVu fonts being installed at these paths.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", s_root + PROPORTIONAL_FONT);
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", s_root + MONO_FONT);
    }

    void SetUp() override
    {
        // The file utilities are shared by the whole process, so the paths are saved here for
        // TearDown to restore.
        _savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(s_root, true);
    }

    void TearDown() override
    {
        FontAtlasCache::purgeCachedData();
        AutoreleasePool::current()->clear();
        FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
    }

    /// Advance of one monospace cell at `size`, from a one-letter label.
    static float monoAdvance(float size)
    {
        // With no width set, the label is as wide as its one letter. A failed creation yields 0,
        // which BreaksLines catches by requiring a cell wider than 5.
        Label* probe = Label::createWithTTF("x", MONO_FONT, size);
        return probe ? probe->getContentSize().width : 0.f;
    }

    static std::string s_root;
    std::vector<std::string> _savedSearchPaths;
};

std::string LabelLayoutTest::s_root;

TEST_F(LabelLayoutTest, ContentSizeIsMeasuredAtCreationAndAfterSetString)
{
    Label* label = Label::createWithTTF("Go!", PROPORTIONAL_FONT, 40.f);
    ASSERT_NE(label, nullptr);
    const float lineHeight = label->getLineHeight();
    // DejaVu Sans's line spacing is about 1.16 em.
    EXPECT_NEAR(lineHeight, 46.6f, 1.5f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_GT(label->getContentSize().width, 40.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, std::ceil(lineHeight));
    EXPECT_EQ(label->getStringNumLines(), 1);

    const float shortWidth = label->getContentSize().width;
    label->setString("Auto: OFF");
    EXPECT_GT(label->getContentSize().width, shortWidth * 2.f);
    EXPECT_EQ(label->getStringNumLines(), 1);

    label->setString("a\nAuto: OFF\nb");
    EXPECT_EQ(label->getStringNumLines(), 3);
    // Rounding up happens once, on the total. With a line height of 46.6 three lines give 139.8,
    // so 140, where rounding each line first would give 141.
    EXPECT_FLOAT_EQ(label->getContentSize().height, std::ceil(3.f * lineHeight));
    // Index 1 is the middle line, the longest of the three. The one-pixel tolerance leaves room
    // for the content width being rounded up.
    EXPECT_NEAR(label->getContentSize().width, label->getLineWidths()[1], 1.f);

    // An empty string has no lines at all, unlike an empty line between two newlines, which counts
    // as one in the NewlinesKeptAndWrapped case.
    label->setString("");
    EXPECT_EQ(label->getStringNumLines(), 0);
    EXPECT_EQ(label->getContentSize(), Size(0.f, 0.f));
    EXPECT_EQ(label->getQuadCount(), 0u);
}

TEST_F(LabelLayoutTest, FixedDimensionsSetTheContentSize)
{
    Label* label = Label::createWithTTF("Hi", PROPORTIONAL_FONT, 30.f, Size(300.f, 200.f), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(300.f, 200.f));
    // Zero means that a dimension is not fixed, so the size falls back to that of the text. Fixing
    // the width alone afterwards leaves the height to follow the line count.
    label->setDimensions(0.f, 0.f);
    EXPECT_LT(label->getContentSize().width, 100.f);
    label->setWidth(250.f);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 250.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, std::ceil(label->getLineHeight()));
}

// One row of the wrapping table. The expected lines also supply the expected line count, height
// and widths, so a row needs no separate numbers for them.
struct WrapCase {
    const char* name;
    const char* text;
    float widthInCells; // wrap width in monospace advances
    bool breakWithoutSpace;
    bool useMaxLineWidth; // else setWidth (fixed content width)
    std::vector<std::string> lines;
};

class LabelWrapTest : public LabelLayoutTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrapTest, BreaksLines)
{
    const WrapCase& c = GetParam();
    // Limits are multiples of the measured advance, which keeps the table independent of how many
    // pixels a letter takes at this size.
    const float cell = monoAdvance(20.f);
    ASSERT_GT(cell, 5.f);
    Label* label = Label::createWithTTF(c.text, MONO_FONT, 20.f);
    ASSERT_NE(label, nullptr);
    label->setLineBreakWithoutSpace(c.breakWithoutSpace);
    if (c.useMaxLineWidth) label->setMaxLineWidth(c.widthInCells * cell);
    else label->setWidth(c.widthInCells * cell);

    EXPECT_EQ(label->getLines(), c.lines);
    EXPECT_EQ(label->getStringNumLines(), static_cast<int>(c.lines.size()));
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    std::ceil(label->getLineHeight() * static_cast<float>(c.lines.size())));
    const std::vector<float> widths = label->getLineWidths();
    float widest = 0.f;
    // size() counts bytes, which equals cells here because the table's texts are plain ASCII. A
    // row with accented letters would need a count of code points instead.
    for (size_t i = 0; i < widths.size(); ++i) {
        // Monospace: each line is exactly its number of cells wide.
        EXPECT_NEAR(widths[i], cell * static_cast<float>(c.lines[i].size()), 0.05f) << "line " << i;
        widest = std::max(widest, widths[i]);
    }
    // A maximum line width only limits wrapping, and the content shrinks or grows to the widest
    // line: "abcdefghij" under a limit of 4 cells still makes the content 10 cells wide. A fixed
    // width stays as set, even when the lines are shorter.
    if (c.useMaxLineWidth) EXPECT_FLOAT_EQ(label->getContentSize().width, std::ceil(widest));
    else EXPECT_FLOAT_EQ(label->getContentSize().width, c.widthInCells * cell);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelWrapTest,
    ::testing::Values(
        WrapCase{"NoWrapWhenItFits", "aaa bbb", 7.f, false, true, {"aaa bbb"}},
        WrapCase{"WordsAtSpaces", "aaa bbb ccc", 7.5f, false, true, {"aaa bbb", "ccc"}},
        WrapCase{"SpacesAtBreaksDropped", "aaa   bbb ccc", 4.f, false, false, {"aaa", "bbb", "ccc"}},
        WrapCase{"LongWordOverflowsInWordMode", "abcdefghij xy", 4.f, false, true, {"abcdefghij", "xy"}},
        WrapCase{"NoSpaceModeBreaksAnywhere", "abcdefghij", 3.5f, true, true, {"abc", "def", "ghi", "j"}},
        WrapCase{"NoSpaceModeWithFixedWidth", "abcdefg", 3.f, true, false, {"abc", "def", "g"}},
        WrapCase{"NewlinesKeptAndWrapped", "ab\ncc dd ee\n\nf", 5.f, false, false, {"ab", "cc dd", "ee", "", "f"}}),
    [](const ::testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });

TEST_F(LabelLayoutTest, VietnameseTextDecodesToPrecomposedGlyphsInTheFont)
{
    LogCapture log;
    Label* label = Label::createWithTTF("Thông báo Đóng Ổn định", PROPORTIONAL_FONT, 40.f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLines(), std::vector<std::string>{"Thông báo Đóng Ổn định"});
    // 18 visible letters; spaces have no bitmap.
    EXPECT_EQ(label->getQuadCount(), 18u);
    for (char32_t code : std::u32string(U"ôáĐóỔđị")) {
        const FontLetterDefinition* def = label->getFontAtlas()->getLetterDefinition(code);
        ASSERT_NE(def, nullptr) << static_cast<unsigned>(code);
        EXPECT_TRUE(def->inFont) << static_cast<unsigned>(code);
        EXPECT_GT(def->width, 0);
    }
    EXPECT_FALSE(log.contains("no glyph"));
}

TEST_F(LabelLayoutTest, BadInputIsLoggedNotFatal)
{
    LogCapture log;
    EXPECT_EQ(Label::createWithTTF("x", "fonts/Missing Font.ttf", 20.f), nullptr);
    EXPECT_TRUE(log.contains("fonts/Missing Font.ttf"));

    // Truncated two-byte sequence, a stray continuation byte and an overlong '/'.
    Label* label = Label::createWithTTF(std::string("a\xC3") + "b\x80" + "c\xC0\xAF", PROPORTIONAL_FONT, 20.f);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(log.contains("not valid UTF-8"));
    // Each malformed sequence becomes one U+FFFD (EF BF BD), the two-byte overlong form included,
    // and the letters around it survive. The literals are split because a hex escape takes in
    // every hex digit that follows, so "\xBDb" would be read as one escape.
    EXPECT_EQ(label->getLines(), std::vector<std::string>{"a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD"});

    // A code point the face lacks is logged with its font and still takes space (the missing-glyph box).
    log.clear();
    label->setString("a\u4E2Db"); // a CJK ideograph: not in DejaVu Sans
    EXPECT_TRUE(log.contains("U+4E2D"));
    EXPECT_EQ(label->getQuadCount(), 3u);
}

TEST_F(LabelLayoutTest, AtlasIsSharedPerFontAndSize)
{
    Label* a = Label::createWithTTF("abc", PROPORTIONAL_FONT, 40.f);
    Label* b = Label::createWithTTF("xyz", PROPORTIONAL_FONT, 40.f);
    Label* c = Label::createWithTTF("abc", PROPORTIONAL_FONT, 50.f);
    Label* d = Label::createWithTTF("abc", MONO_FONT, 40.f);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
    EXPECT_NE(a->getFontAtlas(), c->getFontAtlas());
    EXPECT_NE(a->getFontAtlas(), d->getFontAtlas());
    // Three entries: the proportional font at 40 and at 50, and the monospace font at 40. The
    // exact count relies on the cache having been purged after the previous test.
    EXPECT_EQ(FontAtlasCache::size(), 3u);
    // b's letters were added to the shared atlas.
    EXPECT_NE(a->getFontAtlas()->getLetterDefinition(U'z'), nullptr);

    // Purging the cache leaves atlases of live labels usable.
    a->retain();
    FontAtlasCache::purgeCachedData();
    AutoreleasePool::current()->clear();
    a->setString("abcq");
    EXPECT_EQ(a->getQuadCount(), 4u);
    a->release();
}

TEST_F(LabelLayoutTest, AtlasPacksManyGlyphsWithoutOverlap)
{
    std::string text;
    // Covers 0x21 to 0x17E without DEL, the C1 controls and the no-break space: 94 + 222 = 316
    // code points.
    for (char32_t code = 0x21; code < 0x17F; ++code) {
        if (code >= 0x7F && code < 0xA1) continue;
        // Code points below 0x800 take at most two UTF-8 bytes.
        if (code < 0x80) text.push_back(static_cast<char>(code));
        else {
            // Two-byte UTF-8 puts the high bits in the lead byte and the low six in the next: 0xE9
            // gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    Label* label = Label::createWithTTF(text, PROPORTIONAL_FONT, 120.f);
    ASSERT_NE(label, nullptr);
    FontAtlas* atlas = label->getFontAtlas();
    EXPECT_GE(atlas->getPageCount(), 2u); // 300+ glyphs at 120 px do not fit one 1024 page

    struct Cell {
        int page, x, y, w, h;
    };
    std::vector<Cell> cells;
    for (char32_t code = 0x21; code < 0x17F; ++code) {
        const FontLetterDefinition* def = atlas->getLetterDefinition(code);
        // The loop also passes the codes left out of the text, which may have no definition, and
        // glyphs without a bitmap occupy no cell.
        if (!def || def->width == 0) continue;
        EXPECT_GE(def->pageX, 0);
        EXPECT_GE(def->pageY, 0);
        EXPECT_LE(def->pageX + def->width, FontAtlas::PAGE_SIZE);
        EXPECT_LE(def->pageY + def->height, FontAtlas::PAGE_SIZE);
        cells.push_back({def->page, def->pageX, def->pageY, def->width, def->height});
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const Cell& a = cells[i];
            const Cell& b = cells[j];
            if (a.page != b.page) continue;
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis, so cells that merely touch pass. Cells on different pages can share
            // coordinates and are skipped above.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            ASSERT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
        }
    }
}

} // namespace
} // namespace engine
