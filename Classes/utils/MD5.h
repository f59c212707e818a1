#pragma once

#include <cstdint>
#include <ostream>
#include <string>

/// RFC 1321 message digest. Feed with update(), close with finalize(); hexdigest() is "" before that.
class MD5 {
public:
    MD5();
    /// Digests `text` at once (already finalized).
    explicit MD5(const std::string& text);

    void update(const unsigned char* input, unsigned int length);
    void update(const char* input, unsigned int length);
    MD5& finalize();
    /// 32 lower-case hex characters, or "" when not finalized.
    std::string hexdigest() const;

private:
    void transform(const uint8_t block[64]);

    bool _finalized = false;
    uint8_t _buffer[64] = {};
    uint32_t _count[2] = {0, 0}; // message length in bits, low word first
    uint32_t _state[4];
    uint8_t _digest[16] = {};
};

std::ostream& operator<<(std::ostream& out, const MD5& digest);

std::string md5(const std::string& text);
