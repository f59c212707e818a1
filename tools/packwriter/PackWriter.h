#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Writers of the game's resource packs. Integers are unsigned big-endian; every name, path and string
/// is stored with each byte lowered by the key the pack (or the record) carries.
namespace packwriter {

using Bytes = std::vector<uint8_t>;

/// String pack: 4 unused bytes, the key, then per row a 2-byte length and the lowered text.
Bytes writeStringPack(uint8_t key, const std::vector<std::string>& rows);

struct ImageRecord {
    uint8_t key = 0;
    uint8_t type = 0; // 1 PNG with blanked header, 2 JPEG with blanked header, other: as stored
    std::string name;
    std::string path; // data file holding the bytes
    uint32_t offset = 0;
    uint32_t size = 0; // 0: the picture is a plain asset
};
/// Image pack: one record per image id, in id order.
Bytes writeImagePack(const std::vector<ImageRecord>& records);

struct SoundPart {
    uint32_t offset = 0;
    std::string path;
};
struct SoundRecord {
    uint8_t key = 0;
    std::string name; // written under the writable path
    uint32_t totalSize = 0;
    std::vector<SoundPart> parts;
};
Bytes writeSoundPack(const std::vector<SoundRecord>& records);

/// The stored form of picture bytes: the first 16 (PNG, type 1) or 22 (JPEG, type 2) bytes zeroed.
Bytes blankHeader(Bytes picture, uint8_t type);

/// Stored form of one text: each byte lowered by `key`, modulo 256.
std::string scramble(const std::string& text, uint8_t key);

} // namespace packwriter
