#include "PackWriter.h"

#include <stdexcept>

namespace packwriter {

namespace {
void put8(Bytes& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
void put16(Bytes& out, uint32_t v)
{
    if (v > 0xFFFF) throw std::length_error("field does not fit in 2 bytes");
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void put32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putText(Bytes& out, const std::string& text, uint8_t key)
{
    for (char c : scramble(text, key)) out.push_back(static_cast<uint8_t>(c));
}
} // namespace

std::string scramble(const std::string& text, uint8_t key)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) - key);
    return out;
}

Bytes writeStringPack(uint8_t key, const std::vector<std::string>& rows)
{
    Bytes out = {'S', 'T', 'R', '1'};
    put8(out, key);
    for (const std::string& row : rows) {
        put16(out, static_cast<uint32_t>(row.size()));
        putText(out, row, key);
    }
    return out;
}

Bytes writeImagePack(const std::vector<ImageRecord>& records)
{
    Bytes out;
    for (const ImageRecord& r : records) {
        put16(out, static_cast<uint32_t>(16 + r.name.size() + r.path.size()));
        put8(out, r.key);
        put8(out, r.type);
        put16(out, static_cast<uint32_t>(r.name.size()));
        putText(out, r.name, r.key);
        put16(out, static_cast<uint32_t>(r.path.size()));
        putText(out, r.path, r.key);
        put32(out, r.offset);
        put32(out, r.size);
    }
    return out;
}

Bytes writeSoundPack(const std::vector<SoundRecord>& records)
{
    Bytes out;
    for (const SoundRecord& r : records) {
        size_t length = 10 + r.name.size();
        for (const SoundPart& p : r.parts) length += 6 + p.path.size();
        if (r.parts.size() > 0xFF) throw std::length_error("too many parts");
        put8(out, static_cast<uint32_t>(r.parts.size()));
        put8(out, r.key);
        put32(out, r.totalSize);
        put16(out, static_cast<uint32_t>(length));
        put16(out, static_cast<uint32_t>(r.name.size()));
        putText(out, r.name, r.key);
        for (const SoundPart& p : r.parts) {
            put32(out, p.offset);
            put16(out, static_cast<uint32_t>(p.path.size()));
            putText(out, p.path, r.key);
        }
    }
    return out;
}

Bytes blankHeader(Bytes picture, uint8_t type)
{
    const size_t header = type == 1 ? 16 : type == 2 ? 22 : 0;
    for (size_t i = 0; i < header && i < picture.size(); ++i) picture[i] = 0;
    return picture;
}

} // namespace packwriter
