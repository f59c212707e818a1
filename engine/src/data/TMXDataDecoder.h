#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decoders for the tile data of a map layer. Each returns false and sets `why` (one short phrase)
/// on bad input; none reads or writes past the buffers it is given.
class TMXDataDecoder {
public:
    /// Standard base64; whitespace anywhere is skipped, '=' padding optional at the end.
    static bool decodeBase64(const char* text, size_t length, std::vector<uint8_t>* out, std::string* why);
    /// Inflates a zlib or gzip stream into exactly `expectedSize` bytes. More or less output is an
    /// error, so a hostile stream cannot make it allocate more than the caller expects.
    static bool inflate(const std::vector<uint8_t>& in, size_t expectedSize, std::vector<uint8_t>* out,
                        std::string* why);
    /// Comma-separated unsigned 32-bit numbers (whitespace around them ignored); exactly
    /// `expectedCount` of them.
    static bool parseCsv(const char* text, size_t length, size_t expectedCount, std::vector<uint32_t>* out,
                         std::string* why);
    /// Little-endian 32-bit words; `bytes` must hold exactly `expectedCount` of them.
    static bool wordsFromBytes(const std::vector<uint8_t>& bytes, size_t expectedCount, std::vector<uint32_t>* out,
                               std::string* why);
};

} // namespace engine
