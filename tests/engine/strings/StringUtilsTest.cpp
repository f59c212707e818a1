/*
 * Checks strict conversion between UTF-8 and UTF-16 and a printf-style formatter. Valid pairs are
 * converted in both directions, while malformed input must return false and leave the output
 * empty. Outputs start with leftover text to show that they are replaced and not appended to.
 * Parameter tables hold the edge values as explicit bytes or code units.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/base/StringUtils.h"

using engine::StringUtils::format;
using engine::StringUtils::utf16ToUtf8;
using engine::StringUtils::utf8ToUtf16;

namespace {

struct ValidCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

class Utf8Valid : public ::testing::TestWithParam<ValidCase> {};

// The bounds in the table sit where the encoded length changes: U+07FF is the last two-byte form
// and U+FFFF the last three-byte one. U+D7FF and U+E000 enclose the surrogate range, and U+10000
// is the first to need two UTF-16 units.
TEST_P(Utf8Valid, ConvertsBothWays)
{
    const ValidCase& c = GetParam();
    std::u16string wide = u"stale";
    // ASSERT stops here on failure, as comparing the output would then mean nothing.
    ASSERT_TRUE(utf8ToUtf16(c.utf8, wide));
    EXPECT_EQ(wide, c.utf16);
    std::string narrow = "stale";
    ASSERT_TRUE(utf16ToUtf8(c.utf16, narrow));
    EXPECT_EQ(narrow, c.utf8);
}

// Strings with a NUL inside get an explicit length, since construction from a plain literal would
// stop at the NUL.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Valid,
    ::testing::Values(
        ValidCase{"empty", "", u""},
        ValidCase{"ascii", "Level 12: GO!", u"Level 12: GO!"},
        ValidCase{"nul_inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // Precomposed Vietnamese letters (NFC), two- and three-byte forms with tone marks.
        ValidCase{"vietnamese", "Tiếng Việt: Đã nạp thẻ", u"Tiếng Việt: Đã nạp thẻ"},
        ValidCase{"two_byte_bounds", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
        ValidCase{"three_byte_bounds", "\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uFFFF"},
        ValidCase{"below_and_above_surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
        ValidCase{"emoji_non_bmp", "\xF0\x9F\x98\x80", u"\U0001F600"},
        ValidCase{"first_non_bmp", "\xF0\x90\x80\x80", u"\U00010000"},
        ValidCase{"last_code_point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        ValidCase{"mixed", "x\xF0\x9F\x8E\xAE" "\xE1\xBA\xA1y", u"x\U0001F3AE\u1EA1y"}),
    [](const ::testing::TestParamInfo<ValidCase>& tc) { return std::string(tc.param.name); });

struct InvalidUtf8 {
    const char* name;
    std::string bytes;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const InvalidUtf8& c, std::ostream* os) { *os << c.name; }

class Utf8Invalid : public ::testing::TestWithParam<InvalidUtf8> {};

// Overlong forms spell a value in more bytes than needed: C0 AF would decode to 0x2F, the slash,
// and E0 9F BF to 0x7FF, which fits in two bytes. F4 90 80 80 would be 0x110000, one past the last
// code point.
TEST_P(Utf8Invalid, FailsAndClearsOutput)
{
    std::u16string wide = u"stale";
    EXPECT_FALSE(utf8ToUtf16(GetParam().bytes, wide));
    // Nothing converted before the bad byte may remain: for "a\x80z" the leading "a" must go as
    // well.
    EXPECT_TRUE(wide.empty());
}

// "\xC3" "A" is split because a hex escape takes every hex digit that follows, and A is one.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Invalid,
    ::testing::Values(
        InvalidUtf8{"lone_continuation", "a\x80z"},
        InvalidUtf8{"overlong_two_byte_slash", "\xC0\xAF"},
        InvalidUtf8{"overlong_c1", "\xC1\xBF"},
        InvalidUtf8{"overlong_three_byte", "\xE0\x80\xAF"},
        InvalidUtf8{"overlong_three_byte_max", "\xE0\x9F\xBF"},
        InvalidUtf8{"overlong_four_byte", "\xF0\x8F\xBF\xBF"},
        InvalidUtf8{"encoded_high_surrogate", "\xED\xA0\x80"},
        InvalidUtf8{"encoded_low_surrogate", "\xED\xBF\xBF"},
        InvalidUtf8{"encoded_surrogate_pair", "\xED\xA0\xBD\xED\xB8\x80"},
        InvalidUtf8{"above_10ffff", "\xF4\x90\x80\x80"},
        InvalidUtf8{"lead_f5", "\xF5\x80\x80\x80"},
        InvalidUtf8{"byte_ff", "ok\xFF"},
        InvalidUtf8{"byte_fe", "\xFE"},
        InvalidUtf8{"truncated_at_end", "Vi\xE1\xBB"},
        InvalidUtf8{"truncated_four_byte", "\xF0\x9F\x98"},
        InvalidUtf8{"lead_then_ascii", "\xC3" "A"},
        InvalidUtf8{"lead_then_lead", "\xE1\xE1\xBA\xA1"}),
    [](const ::testing::TestParamInfo<InvalidUtf8>& tc) { return std::string(tc.param.name); });

struct InvalidUtf16 {
    const char* name;
    std::u16string units;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const InvalidUtf16& c, std::ostream* os) { *os << c.name; }

class Utf16Invalid : public ::testing::TestWithParam<InvalidUtf16> {};

// In high_then_high the last two units form a valid pair, but the first has no partner, so the
// whole string must be refused.
TEST_P(Utf16Invalid, FailsAndClearsOutput)
{
    std::string narrow = "stale";
    EXPECT_FALSE(utf16ToUtf8(GetParam().units, narrow));
    EXPECT_TRUE(narrow.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Utf16Invalid,
    ::testing::Values(
        InvalidUtf16{"high_at_end", std::u16string(u"ab") + char16_t(0xD83D)},
        InvalidUtf16{"high_then_ascii", std::u16string(1, char16_t(0xD83D)) + u"x"},
        InvalidUtf16{"high_then_high", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}},
        InvalidUtf16{"lone_low", std::u16string(u"a") + char16_t(0xDE00) + u"b"},
        InvalidUtf16{"reversed_pair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}}),
    [](const ::testing::TestParamInfo<InvalidUtf16>& tc) { return std::string(tc.param.name); });

TEST(StringFormat, FormatsLikePrintf)
{
    EXPECT_EQ(format("key_save_bullet%d", 3), "key_save_bullet3");
    // %05.1f rounds to 3.1 and pads with zeros to five characters; %-4s pads on the right. %x
    // takes an unsigned argument, hence 255u.
    EXPECT_EQ(format("%05.1f|%-4s|%x|%%", 3.14159, "ab", 255u), "003.1|ab  |ff|%");
    EXPECT_EQ(format("%s", ""), "");
}

TEST(StringFormat, GrowsPastAnyFixedBuffer)
{
    // Longer than the stack buffers formatters typically start with.
    const std::string big(100000, 'q');
    const std::string out = format("<%s|%d>", big.c_str(), 42);
    // The five extra characters are "<", "|", "4", "2" and ">".
    ASSERT_EQ(out.size(), big.size() + 5);
    EXPECT_EQ(out.substr(0, 3), "<qq");
    // The tail comes after the long argument, so a cut-off result would fail here.
    EXPECT_EQ(out.substr(out.size() - 4), "|42>");
}

TEST(StringFormat, KeepsUtf8BytesIntact)
{
    // The comparison is byte by byte, so a multi-byte letter that was split or altered would show.
    EXPECT_EQ(format("%s %d xu", "Bạn nhận được", 500), "Bạn nhận được 500 xu");
}

} // namespace
