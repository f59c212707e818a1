/*
 * Formats text printf-style and converts between UTF-8 and UTF-16. Both conversions are strict:
 * they build the result aside and hand it over only when the whole input is valid, so a false
 * return leaves out empty.
 */
#include "engine/base/StringUtils.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace StringUtils {

std::string format(const char* fmt, ...)
{
    if (!fmt) return std::string();
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // Measures first, on a copy, because the pass uses up its argument list. A null format, an
    // error or an empty result all give an empty string.
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    return out;
}

bool utf8ToUtf16(const std::string& utf8, std::u16string& out)
{
    out.clear();
    std::u16string result;
    result.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = 0;
        size_t extra = 0;
        // The lowest code point that needs this many bytes; anything below it is an overlong form.
        uint32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1Fu;
            extra = 1;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0Fu;
            extra = 2;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07u;
            extra = 3;
            minimum = 0x10000;
        } else {
            // Stray continuation byte, C0/C1 (always overlong) or F5..FF (beyond U+10FFFF).
            return false;
        }
        // The sequence is cut off by the end of the input. i is below n, so the subtraction cannot
        // wrap.
        if (extra > n - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t c = static_cast<uint8_t>(utf8[i + k]);
            if ((c & 0xC0u) != 0x80u) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // E0 80 80 decodes to 0, below its minimum of 0x800, and is refused. Surrogate values are
        // not characters of their own.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // Splits the 20 bits left into a surrogate pair: 0x1F600 becomes 0xF600, which gives
            // D83D and DE00.
            cp -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FFu)));
        } else {
            result.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    out.swap(result);
    return true;
}

bool utf16ToUtf8(const std::u16string& utf16, std::string& out)
{
    out.clear();
    std::string result;
    // Enough for any input: a single unit needs at most 3 bytes, and a pair needs 4.
    result.reserve(utf16.size() * 3);
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = utf16[i];
        // A low surrogate is only valid after a high one, and those are consumed together below.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= n) return false;
            const uint32_t low = utf16[i + 1];
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i then skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            result.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // Four bytes carry 3 + 6 + 6 + 6 bits: 0x1F600 becomes F0 9F 98 80.
            result.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    out.swap(result);
    return true;
}

} // namespace StringUtils
} // namespace engine
