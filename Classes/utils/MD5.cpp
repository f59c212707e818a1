/*
 * Computes an MD5 digest from input given in pieces of any size. update() counts the bits and
 * collects bytes in a 64-byte buffer, and transform() mixes each full block into the four state
 * words. finalize() adds the padding and the length through update() itself, then copies the state
 * into the digest that hexdigest() prints. The object handles one message: once finalized, it
 * ignores further input.
 */
#include "utils/MD5.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n comes from kShift and lies between 4 and 23, so neither shift reaches 32, which would be
// undefined.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
} // namespace

MD5::MD5() : _state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

MD5::MD5(const std::string& text) : MD5()
{
    update(text.data(), static_cast<unsigned int>(text.size()));
    finalize();
}

void MD5::transform(const uint8_t block[64])
{
    uint32_t m[16];
    // Block bytes are joined low byte first, whatever the processor's own order.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    // The rounds work on copies, because the old state is needed again for the additions at the
    // end.
    uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each group of 16 steps visits all 16 words in its own order; here step 16 takes word
            // 1 and step 17 word 6 (86 % 16).
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    _state[0] += a;
    _state[1] += b;
    _state[2] += c;
    _state[3] += d;
}

void MD5::update(const unsigned char* input, unsigned int length)
{
    if (_finalized) return;
    // The bit count gives the buffer's fill level: after 100 bytes it is 800, and 800 / 8 = 100
    // leaves 36 bytes waiting.
    unsigned int index = (_count[0] >> 3) & 0x3F;
    const uint32_t bits = length << 3;
    _count[0] += bits;
    // A sum smaller than what was added means the low word wrapped, so one is carried. The next
    // line adds the three top bits that length << 3 lost.
    if (_count[0] < bits) ++_count[1];
    _count[1] += length >> 29;
    unsigned int i = 0;
    const unsigned int partLen = 64 - index;
    // With 60 bytes waiting and 10 new ones, 4 complete the block, it is transformed, and the
    // other 6 go to the start of the buffer.
    if (length >= partLen) {
        std::memcpy(&_buffer[index], input, partLen);
        transform(_buffer);
        for (i = partLen; i + 63 < length; i += 64) transform(&input[i]);
        index = 0;
    }
    if (length > i) std::memcpy(&_buffer[index], &input[i], length - i);
}

void MD5::update(const char* input, unsigned int length)
{
    update(reinterpret_cast<const unsigned char*>(input), length);
}

MD5& MD5::finalize()
{
    if (_finalized) return *this;
    // Saved before the padding goes in, because update() counts the padding bytes too.
    uint8_t lengthBytes[8];
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<uint8_t>(_count[0] >> (8 * i));
        lengthBytes[i + 4] = static_cast<uint8_t>(_count[1] >> (8 * i));
    }
    static const uint8_t padding[64] = {0x80};
    const unsigned int index = (_count[0] >> 3) & 0x3F;
    // Padding runs up to byte 56 of a block, leaving 8 for the length. With 3 bytes waiting it is
    // 53; with 60 it is 60, which fills this block and 56 bytes of the next.
    const unsigned int padLen = index < 56 ? 56 - index : 120 - index;
    update(padding, padLen);
    update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) _digest[i * 4 + k] = static_cast<uint8_t>(_state[i] >> (8 * k));
    // Set only now, since update() does nothing once the flag is true and would have dropped the
    // padding.
    _finalized = true;
    return *this;
}

std::string MD5::hexdigest() const
{
    if (!_finalized) return "";
    // Each snprintf writes two digits and a terminator that the next call overwrites; the last
    // terminator needs the 33rd byte.
    char out[33];
    for (int i = 0; i < 16; ++i) std::snprintf(out + i * 2, 3, "%02x", _digest[i]);
    return std::string(out, 32);
}

std::ostream& operator<<(std::ostream& out, const MD5& digest) { return out << digest.hexdigest(); }

std::string md5(const std::string& text) { return MD5(text).hexdigest(); }
