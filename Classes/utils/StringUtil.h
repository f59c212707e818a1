#pragma once

#include <string>
#include <vector>

/// Text helpers shared by the screens, the level reader and the saved lists. Stateless.
class StringUtil {
public:
    /// ASCII letters only, in place.
    static void upper(std::string& text);
    static void lower(std::string& text);
    /// Fields between single-character separators: empty inner and leading fields stay, a trailing
    /// separator adds no empty field, an empty text gives no field.
    static std::vector<std::string> split(const std::string& text, char separator);
    /// Every case-insensitive occurrence of `from` replaced by `to`; replacements are not searched again.
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    /// Percent-encodes every byte that is not an ASCII letter or digit.
    static std::string UriEncode(const std::string& text);
    /// `count` UTF-16 units from unit `start`, back as UTF-8; invalid UTF-8 falls back to bytes.
    /// A start at or past the end gives "".
    static std::string cutUtf8String(const std::string& text, int start, int count);
    static std::string cutUtf816ToUtf8(const std::u16string& text, int start, int count);
    /// UTF-16 units of valid UTF-8, else the byte count.
    static int getLengthUtf8String(const std::string& text);
    /// A plain decimal number within [low, high]: digits only, led by one '-' only when `low` is negative; no
    /// spaces, no '+', nothing after. False, with `out` untouched, for anything else (overflow included).
    static bool parseInteger(const std::string& text, long long low, long long high, long long* out);
};
