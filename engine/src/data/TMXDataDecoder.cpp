/*
 * Turns the encoded tile data of a map layer into 32-bit words. Base64 text goes through
 * decodeBase64, then inflate if it is compressed, then wordsFromBytes; CSV text becomes words
 * directly in parseCsv. The functions share no state, and apart from decodeBase64 each compares
 * its result with the size the caller expects.
 */
#include "data/TMXDataDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace engine {

namespace {
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
} // namespace

bool TMXDataDecoder::decodeBase64(const char* text, size_t length, std::vector<uint8_t>* out, std::string* why)
{
    out->clear();
    // Four characters carry three bytes; whitespace in the text only makes this reserve too much.
    out->reserve(length / 4 * 3);
    uint32_t accumulator = 0;
    int bits = 0;
    size_t padding = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0) {
            *why = "base64 data continues after '=' padding";
            return false;
        }
        const int value = base64Value(static_cast<unsigned char>(c));
        if (value < 0) {
            *why = "invalid base64 character at offset " + std::to_string(i);
            return false;
        }
        // For "QUI=" the values are 16, 20 and 8. After two of them the accumulator is 1044 with
        // 12 bits, and 1044 >> 4 gives 65; after the third, the low byte of 66824 >> 2 gives 66,
        // with 2 bits left over. Older bits fall off the top, which does no harm because only the
        // newest ones are read.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<uint8_t>((accumulator >> bits) & 0xFFu));
        }
    }
    // 2 or 4 leftover bits are the padding of a 1- or 2-byte tail; 6 means a lone character.
    if (bits >= 6 || padding > 2) {
        *why = "truncated base64 data";
        return false;
    }
    return true;
}

bool TMXDataDecoder::inflate(const std::vector<uint8_t>& in, size_t expectedSize, std::vector<uint8_t>* out,
                             std::string* why)
{
    // zlib counts in 32-bit uInt. The output buffer is one byte longer than expectedSize, hence
    // the - 1.
    if (in.size() > UINT_MAX || expectedSize > UINT_MAX - 1) {
        *why = "compressed data too large";
        return false;
    }
    // Deflate expands at most about 1032 to 1: input too short to reach the size is refused before
    // allocating for it, so a huge declared layer with a few bytes of data costs nothing.
    if (in.size() * 1032 + 64 < expectedSize) {
        *why = "compressed data is too short for width x height tiles";
        return false;
    }
    z_stream stream{};
    // 15 + 32: accept a zlib or a gzip header, whichever the stream has.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        *why = "zlib initialisation failed";
        return false;
    }
    // One byte more than expected, so overlong data shows up as output rather than as a full buffer.
    out->assign(expectedSize + 1, 0);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out->data();
    stream.avail_out = static_cast<uInt>(out->size());
    // The whole input and all the output room are there at once, so a single call with Z_FINISH is
    // enough.
    const int result = ::inflate(&stream, Z_FINISH);
    const size_t produced = out->size() - stream.avail_out;
    const char* message = stream.msg;
    inflateEnd(&stream);
    // Both tests are needed: Z_STREAM_END shows that the stream ended properly and its checksum
    // matched, the count that it held as much as the map declares.
    if (result == Z_STREAM_END && produced == expectedSize) {
        out->resize(expectedSize);
        return true;
    }
    if (produced > expectedSize) {
        *why = "decompressed data is longer than width x height tiles";
    } else if (result == Z_STREAM_END) {
        *why = "decompressed data is " + std::to_string(produced) + " bytes, expected " +
               std::to_string(expectedSize);
    } else {
        *why = std::string("corrupt or truncated compressed data") + (message ? std::string(" (") + message + ")" : "");
    }
    out->clear();
    return false;
}

bool TMXDataDecoder::parseCsv(const char* text, size_t length, size_t expectedCount, std::vector<uint32_t>* out,
                              std::string* why)
{
    out->clear();
    // Each number takes at least two characters with its comma: never reserve more than the text holds.
    out->reserve(std::min(expectedCount, length / 2 + 1));
    size_t i = 0;
    auto skipSpace = [&]() {
        while (i < length && isSpace(text[i])) ++i;
    };
    skipSpace();
    if (i == length) {
        if (expectedCount == 0) return true;
        *why = "empty CSV data";
        return false;
    }
    while (true) {
        // Reached at the start and after each comma, so a trailing comma as in "1,2," fails here
        // for want of a number.
        skipSpace();
        if (i == length || text[i] < '0' || text[i] > '9') {
            *why = "expected a number in CSV data at offset " + std::to_string(i);
            return false;
        }
        uint64_t value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            // Tested after each digit, so `value` is at most 0xFFFFFFFF before the next
            // multiplication and the 64-bit sum cannot wrap, however long the number is.
            if (value > 0xFFFFFFFFull) {
                *why = "CSV number out of range at offset " + std::to_string(i);
                return false;
            }
            ++i;
        }
        // Checked before the push, so surplus numbers end the read instead of growing the vector.
        if (out->size() == expectedCount) {
            *why = "CSV data has more than " + std::to_string(expectedCount) + " numbers";
            return false;
        }
        out->push_back(static_cast<uint32_t>(value));
        skipSpace();
        if (i == length) break;
        if (text[i] != ',') {
            *why = "unexpected character in CSV data at offset " + std::to_string(i);
            return false;
        }
        ++i;
    }
    if (out->size() != expectedCount) {
        *why = "CSV data has " + std::to_string(out->size()) + " numbers, expected " + std::to_string(expectedCount);
        return false;
    }
    return true;
}

bool TMXDataDecoder::wordsFromBytes(const std::vector<uint8_t>& bytes, size_t expectedCount,
                                    std::vector<uint32_t>* out, std::string* why)
{
    if (bytes.size() != expectedCount * 4) {
        *why = "tile data is " + std::to_string(bytes.size()) + " bytes, expected " +
               std::to_string(expectedCount * 4);
        return false;
    }
    out->resize(expectedCount);
    for (size_t k = 0; k < expectedCount; ++k) {
        // Built byte by byte, so the result does not depend on the byte order or alignment rules
        // of the machine: 05 00 00 80 becomes 0x80000005.
        const uint8_t* p = &bytes[k * 4];
        (*out)[k] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    return true;
}

} // namespace engine
