#pragma once

#include <string>

namespace engine {

/// Text helpers: printf-style formatting and strict UTF-8 / UTF-16 conversion.
namespace StringUtils {

/// printf-style formatting into a string of any length; a bad format gives "".
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Strict conversions: false (and `out` cleared) on invalid input: bad or truncated bytes, overlong
/// forms, encoded surrogates, code points above U+10FFFF, lone UTF-16 surrogates.
bool utf8ToUtf16(const std::string& utf8, std::u16string& out);
bool utf16ToUtf8(const std::u16string& utf16, std::string& out);

} // namespace StringUtils
} // namespace engine
