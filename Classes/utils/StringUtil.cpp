/*
 * Changes, cuts, encodes and parses strings without keeping any state. Case changes and searches
 * work on ASCII letters byte by byte, while the cutting and length functions count UTF-16 units
 * after a conversion by the engine. A conversion that fails leads to a fallback value and not to
 * an error for the caller.
 */
#include "utils/StringUtil.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "engine/base/StringUtils.h"

void StringUtil::upper(std::string& text)
{
    // The plain range test ignores the locale and leaves the bytes of multi-byte UTF-8 characters
    // alone.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void StringUtil::lower(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::vector<std::string> StringUtil::split(const std::string& text, char separator)
{
    // "a,,b," split at "," gives "a", "" and "b".
    std::vector<std::string> fields;
    std::istringstream stream(text);
    std::string field;
    while (std::getline(stream, field, separator)) fields.push_back(field);
    return fields;
}

std::string StringUtil::replaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    // An empty needle matches at every position, so the loop below would not end.
    if (from.empty()) return text;
    std::string result = text;
    std::string work = text;
    std::string needle = from;
    // Only the copies are raised to upper case, which keeps their length; a position found in work
    // is therefore valid in result.
    upper(work);
    upper(needle);
    size_t pos = 0;
    while ((pos = work.find(needle, pos)) != std::string::npos) {
        result.replace(pos, needle.size(), to);
        // Both strings get the same replacement to stay aligned. For "aXbx" with "x" to "xx", the
        // first hit at 1 moves the search to 3, the next is at 4, and the result is "axxbxx".
        work.replace(pos, needle.size(), to);
        pos += to.size();
    }
    return result;
}

std::string StringUtil::UriEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // isalnum may accept higher bytes in some locales, so the second test keeps them encoded:
        // 0xC3 becomes "%C3".
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string StringUtil::cutUtf8String(const std::string& text, int start, int count)
{
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    std::u16string wide;
    if (engine::StringUtils::utf8ToUtf16(text, wide)) {
        // substr throws when the start lies past the end, so this is tested first.
        if (static_cast<size_t>(start) >= wide.size()) return "";
        std::string out;
        if (engine::StringUtils::utf16ToUtf8(wide.substr(static_cast<size_t>(start), static_cast<size_t>(count)), out))
            return out;
    }
    // Reached when either conversion fails; start and count now mean bytes.
    if (static_cast<size_t>(start) >= text.size()) return "";
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

std::string StringUtil::cutUtf816ToUtf8(const std::u16string& text, int start, int count)
{
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    if (static_cast<size_t>(start) >= text.size()) return "";
    std::string out;
    // Unlike cutUtf8String(), there are no source bytes in UTF-8 to fall back on, so a failed
    // conversion gives "".
    if (!engine::StringUtils::utf16ToUtf8(text.substr(static_cast<size_t>(start), static_cast<size_t>(count)), out))
        return "";
    return out;
}

int StringUtil::getLengthUtf8String(const std::string& text)
{
    std::u16string wide;
    // A character outside the basic plane, such as most emoji, counts as two units.
    if (engine::StringUtils::utf8ToUtf16(text, wide)) return static_cast<int>(wide.size());
    return static_cast<int>(text.size());
}

bool StringUtil::parseInteger(const std::string& text, long long low, long long high, long long* out)
{
    // from_chars takes no blanks and no '+', unlike strtol; "-0" is refused where no negative is allowed.
    if (text.empty() || (text[0] == '-' && low >= 0)) return false;
    long long value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop must reach the end: "12a" parses as 12 but stops at "a" and is refused. Overflow
    // arrives as an error code.
    if (error != std::errc() || stop != end || value < low || value > high) return false;
    *out = value;
    return true;
}
