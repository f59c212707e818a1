/*
 * Checks the helpers for bytes, text, encodings, digests, money, time and screen shape against
 * known answers. The usual pattern is an array of rows and one loop, with a message or trace that
 * tells which row failed. The byte, text, encoding and digest helpers depend on their arguments
 * alone, so their rows can stand in any order. The language and rescale tests go through shared
 * state instead, the device language override and the Director with its view, which must be set
 * before the helper is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "utils/Base64.h"
#include "utils/MD5.h"
#include "utils/StringUtil.h"
#include "utils/Util.h"

namespace {

// Both readers start at the first byte and take the highest byte first: 01 02 03 04 reads as 1 *
// 256 + 2 = 258 and as 0x01020304. The two-byte reader gives an unsigned value, so FF FF is 65535,
// while the four-byte reader gives a signed one, so FF FF FF FF is -1.
TEST(ByteReaders, BigEndianTable)
{
    struct Case {
        std::vector<unsigned char> bytes;
        int asShort;
        int asInt;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, 65535, -1},
        {{0x00, 0x00, 0x01, 0x00}, 0, 256},
        {{0x80, 0x00, 0x00, 0x00}, 32768, static_cast<int>(0x80000000u)},
        {{0x01, 0x02, 0x03, 0x04}, 258, 0x01020304},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::byteToShort(c.bytes.data()), c.asShort);
        EXPECT_EQ(Util::byteToInt(c.bytes.data()), c.asInt);
    }
    const unsigned char min[4] = {0x80, 0, 0, 0};
    // The lowest int is written as a subtraction because 2147483648 on its own does not fit an
    // int.
    EXPECT_EQ(Util::byteToInt(min), -2147483647 - 1);
}

// A separator ends a field, so one closing separator adds no empty field: "a,b," gives two fields,
// while "a,b,," gives three with an empty last one. Leading and inner empty fields are kept, so
// positions stay meaningful.
TEST(StringUtilTest, SplitTable)
{
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b"}}, {",a", {"", "a"}},
        {"a,b,,", {"a", "b", ""}}, {"a", {"a"}},        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::split(c.text, ','), c.fields) << "text: " << c.text;
}

// The one integer reader of saved text, scripts and the launcher's options: plain decimal digits and nothing else.
TEST(StringUtilTest, ParseIntegerTakesPlainDecimalsWithinTheBounds)
{
    // Both bounds are inclusive, and value counts only where read is true.
    struct Case {
        std::string text;
        long long low;
        long long high;
        bool read;
        long long value;
    };
    const long long kMax = 9223372036854775807LL;
    // 18446744073709551617 is 2^64 + 1 and would wrap to 1 in 64 bits, which lies within the
    // bounds, so overflow has to be caught while the digits are read. The last row carries a zero
    // byte after the 5; a reader that stops at the first zero byte would wrongly take it as 5.
    const Case cases[] = {
        {"0", 0, 10, true, 0},
        {"10", 0, 10, true, 10},
        {"11", 0, 10, false, 0},
        {"4294967295", 0, 4294967295LL, true, 4294967295LL},
        {"-5", -10, 10, true, -5},
        {"-0", -10, 10, true, 0},
        {"-10", -10, 10, true, -10},
        {"-11", -10, 10, false, 0},
        {"-5", 0, 10, false, 0},
        {"-0", 0, 10, false, 0}, // no sign where no negative is allowed
        {"+5", 0, 10, false, 0},
        {"+5", -10, 10, false, 0},
        {" 5", 0, 10, false, 0},
        {"5 ", 0, 10, false, 0},
        {"5x", 0, 10, false, 0},
        {"1.0", 0, 10, false, 0},
        {"0x5", 0, 10, false, 0},
        {"", 0, 10, false, 0},
        {"-", -10, 10, false, 0},
        {"--5", -10, 10, false, 0},
        {"9223372036854775807", 0, kMax, true, kMax},
        {"9223372036854775808", 0, kMax, false, 0},
        {"18446744073709551617", 0, kMax, false, 0},
        {std::string("5\0", 2), 0, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // No row expects 77, so this start value reveals a refused text that still wrote to the
        // output.
        long long value = 77;
        EXPECT_EQ(StringUtil::parseInteger(c.text, c.low, c.high, &value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 77) << "untouched when refused";
    }
}

TEST(StringUtilTest, ReplaceAllIsCaseInsensitiveAndNeverRescans)
{
    EXPECT_EQ(StringUtil::replaceAll("Abc abc", "ABC", "x"), "x x");
    // Three letters become two each, six in all. A scan that went back over its own output would
    // keep finding new matches and not end.
    EXPECT_EQ(StringUtil::replaceAll("aaa", "a", "aa"), "aaaaaa");
    // Matching ignores case, but the replacement goes in exactly as it is spelled.
    EXPECT_EQ(StringUtil::replaceAll("Keep CASE here", "case", "Case"), "Keep Case here");
    EXPECT_EQ(StringUtil::replaceAll("text", "", "x"), "text");
    // The replacement matches the needle again (case-folded): the scan goes on after it, not over it.
    EXPECT_EQ(StringUtil::replaceAll("ab", "a", "A"), "Ab");
    EXPECT_EQ(StringUtil::replaceAll("aXa", "a", "AA"), "AAXAA");
}

TEST(StringUtilTest, UriEncodeKeepsOnlyLettersAndDigits)
{
    // Stricter than RFC 3986, which lets "-", "_", "." and "~" stand: here they are escaped too,
    // so "-" becomes %2D.
    EXPECT_EQ(StringUtil::UriEncode("a b-c"), "a%20b%2Dc");
    EXPECT_EQ(StringUtil::UriEncode("x_y.z~"), "x%5Fy%2Ez%7E");
    // Text outside ASCII is escaped byte by byte in its UTF-8 form, so one two-byte letter gives
    // two escapes.
    EXPECT_EQ(StringUtil::UriEncode("\xC4\x91"), "%C4%91");
}

TEST(StringUtilTest, Utf8CutsCountUtf16Units)
{
    const std::string word = "Đóng"; // four letters, two of them two bytes long in UTF-8
    struct Case {
        int start;
        int count;
        std::string expected;
    };
    // A count that runs past the end is cut short: {1, 5} skips the first letter, both its bytes,
    // and takes the three that are left. A start at the end or beyond it gives an empty result, as
    // {4, 1} and {10, 2} show.
    const Case cases[] = {
        {1, 5, "óng"}, {0, 2, "Đó"}, {3, 1, "g"}, {4, 1, ""}, {10, 2, ""}, {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::cutUtf8String(word, c.start, c.count), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(StringUtil::cutUtf8String("Việt", 1, 5), "iệt");
    // Nine units although the text takes eleven bytes, because two of its letters are two bytes
    // long.
    EXPECT_EQ(StringUtil::getLengthUtf8String("Thông báo"), 9);
    // Invalid UTF-8 falls back to bytes.
    EXPECT_EQ(StringUtil::getLengthUtf8String("ab\xFF"), 3);
    // The literal is split because "c" and "d" are hex digits and would otherwise be read as part
    // of the \xFF escape. Counted in bytes, start 1 and count 2 take "b" and FF.
    EXPECT_EQ(StringUtil::cutUtf8String("ab\xFF" "cd", 1, 2), "b\xFF");
    EXPECT_EQ(StringUtil::cutUtf816ToUtf8(u"Thông", 2, 2), "ôn");
    // D800 is one half of a surrogate pair and stands for no character alone, so the conversion
    // yields nothing.
    EXPECT_EQ(StringUtil::cutUtf816ToUtf8(std::u16string(1, char16_t(0xD800)), 0, 1), "");
}

TEST(Base64Test, Rfc4648Vectors)
{
    // The lengths cover each remainder by 3: 3 and 6 bytes need no padding, 2 and 5 need one "=",
    // 1 and 4 need two.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& v : vectors) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(v.first.data());
        EXPECT_EQ(base64_encode(bytes, static_cast<unsigned>(v.first.size())), v.second);
        EXPECT_EQ(base64_decode(v.second), v.first);
    }
    // These bits split into the six-bit values 62, 63, 62, 63, the two places of the alphabet that
    // are neither letters nor digits.
    const unsigned char high[3] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(base64_encode(high, 3), "+/+/");
    EXPECT_EQ(base64_decode("Zm9v*YmFy"), "foo"); // stops at the first foreign character
    EXPECT_EQ(base64_decode("Zm9vY"), "foo");     // a single leftover character yields nothing
}

TEST(MD5Test, Rfc1321Suite)
{
    // The 62-byte row leaves too little room in its 64-byte block for the padding byte and the
    // 8-byte length, so padding spills into a second block. The 80-byte row fills one block with
    // data and starts another.
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& s : suite) EXPECT_EQ(md5(s.first), s.second) << s.first;

    MD5 pieces;
    // There is no digest until finalize() has run, so hexdigest() returns an empty text here.
    EXPECT_EQ(pieces.hexdigest(), "");
    const std::string text = "message digest";
    // The text is fed in pieces of 3 and 11 bytes, so update() has to keep a part-filled block
    // between calls. The digest must equal the one-piece result in the table above.
    pieces.update(text.data(), 3);
    pieces.update(text.data() + 3, static_cast<unsigned>(text.size() - 3));
    pieces.finalize();
    std::ostringstream out;
    out << pieces;
    EXPECT_EQ(out.str(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(UtilTest, MoneyAndTimeTables)
{
    const std::pair<int64_t, std::string> grouped[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-5, "0"}, {100000, "100.000"}};
    for (const auto& g : grouped) EXPECT_EQ(Util::convertMoneyToString(g.first), g.second);
    // Thousands are rounded to two decimals and padded to five characters: 1500 gives " 1.50K"
    // with a leading space, and 123456 gives "123.46K". INT64_MIN has no positive counterpart, so
    // a formatter that negated first would overflow on it.
    const std::pair<int64_t, std::string> shortForm[] = {
        {999, "999"}, {1500, " 1.50K"}, {123456, "123.46K"}, {1500000, " 1.00M"}, {12345678901LL, "12.00B"},
        {2000000000000LL, " 2.00T"}, {0, "0"}, {-1, "0"}, {-5, "0"}, {-1500, "0"}, {INT64_MIN, "0"}};
    for (const auto& s : shortForm) EXPECT_EQ(Util::convertMoneyToString2(s.first), s.second) << s.first;
    EXPECT_EQ(Util::convertTime(75), "01:15");
    // Minutes are not carried into hours.
    EXPECT_EQ(Util::convertTime(3600), "60:00");
}

} // namespace

#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"

namespace {

TEST(UtilTest, IsVnFromTheDeviceLanguage)
{
    const std::pair<const char*, bool> cases[] = {{"vi", true}, {"VI", true}, {"vie", true}, {"vn", true},
                                                  {"en", false}, {"fr", false}};
    for (const auto& c : cases) {
        // The override comes first because both helpers below answer from it. isVn() ignores case,
        // while getLanguage() hands the code back as it was set.
        engine::Device::setLanguageCodeOverride(c.first);
        EXPECT_EQ(Util::isVn(), c.second) << c.first;
        EXPECT_EQ(Util::getLanguage(), c.first);
    }
    engine::Device::setLanguageCodeOverride("");
}

TEST(UtilTest, ReScaleSpriteCorrectsOneAxisPerFrameShape)
{
    // EXACT_FIT stretches each axis on its own, and the correction scales down the axis that is
    // stretched more. For 2340 x 1080, sx is 1.95 and sy is 1.5, so x gets 1.5 / 1.95, about 0.77,
    // and both axes end at 1.5. shrink is that same factor; enlarge is its inverse on the other
    // axis, here 1.3 on y.
    struct Case {
        float frameW, frameH;
        float scaleX, scaleY; // of a node at 1 x 1 after one correction
        engine::Vec2 shrink, enlarge;
    };
    // sx = frame w / 1200, sy = frame h / 720.
    const Case cases[] = {
        {1200, 720, 1.f, 1.f, {1.f, 1.f}, {1.f, 1.f}},
        {1000, 720, 1.f, 1000.f / 1200.f, {1.f, 1000.f / 1200.f}, {1200.f / 1000.f, 1.f}},
        {2340, 1080, (1080.f / 720.f) / (2340.f / 1200.f), 1.f, {(1080.f / 720.f) / (2340.f / 1200.f), 1.f},
         {1.f, (2340.f / 1200.f) / (1080.f / 720.f)}},
    };
    for (const Case& c : cases) {
        // The Director is shared, so each row starts from a reset one. The view has to be
        // installed before the helpers run, because their factors come from its frame and design
        // sizes.
        engine::Director::getInstance()->resetForTests();
        engine::GLView* view = engine::GLView::create("test");
        view->setFrameSize(c.frameW, c.frameH);
        view->setDesignResolutionSize(1200, 720, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        engine::Node* node = engine::Node::create();
        Util::reScaleSprite(node);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(Util::getRescaleCapinset(true).x, c.shrink.x);
        EXPECT_FLOAT_EQ(Util::getRescaleCapinset(true).y, c.shrink.y);
        EXPECT_FLOAT_EQ(Util::getRescaleCapinset(false).x, c.enlarge.x);
        EXPECT_FLOAT_EQ(Util::getRescaleCapinset(false).y, c.enlarge.y);
        // A second call corrects again.
        Util::reScaleSprite(node);
        // The factor multiplies the present scale, so 0.833 becomes about 0.694. Code that wants
        // one correction must call this once per node.
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX * c.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY * c.scaleY);
    }
    engine::Director::getInstance()->resetForTests();
}

} // namespace
