#pragma once

#include <string>

/// Standard base64 (RFC 4648 alphabet, "=" padding).
std::string base64_encode(const unsigned char* bytes, unsigned int length);
/// Reads up to the end, the first "=", or the first character outside the alphabet; a final group of
/// 2 or 3 characters gives 1 or 2 bytes, a single leftover character nothing.
std::string base64_decode(const std::string& text);
