// Readers of the string pack and the image pack.
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "res/PackCursor.h"
#include "res/Res.h"
#include "res/ResDefault.h"

namespace {
const char* kTag = "Res";
// Longest string entry accepted. A larger length ends the reading before any text is decoded.
constexpr size_t kMaxStringEntry = 9999;
// Smallest non-zero size accepted for a type 1 record: 1 to 15 is refused, while 0 passes.
constexpr int32_t kPngHeader = 16;
constexpr int32_t kJpegHeader = 22;
} // namespace

// Byte 4 holds the key and the entries follow from byte 5, each a two-byte length and its text: an
// entry of length 3 at byte 5 ends at byte 9, and the next starts at 10. Rows are replaced as they
// are decoded, so a bad entry leaves the earlier rows new and the later ones as they were.
void Res::loadZipString()
{
    const std::string file = mLang == 1 ? "datar/datsvn126723.dat" : "datar/dats126723.dat";
    std::vector<uint8_t> data;
    if (!engine::FileUtils::getInstance()->getContents(file, &data) || data.size() < 5) {
        ENGINE_LOGW(kTag, "string pack %s is missing or shorter than 5 bytes; strings left as they were", file.c_str());
        return;
    }
    // Whichever table is chosen must have STRING_COUNT rows, because the loop checks row against
    // that bound alone.
    std::string* table = mString ? mString : ResDefault::R_String;
    const uint8_t key = data[4];
    PackCursor cursor(data, 5);
    int row = 0;
    while (cursor.remaining() > 0) {
        int length = 0;
        std::string text;
        if (!cursor.readU16(length) || static_cast<size_t>(length) > kMaxStringEntry ||
            !cursor.readText(static_cast<size_t>(length), key, text)) {
            ENGINE_LOGE(kTag, "string pack %s: entry %d at byte %zu does not fit; reading stopped", file.c_str(), row,
                        cursor.position());
            return;
        }
        // Checked before the store: row 28 would already lie past the end of the table.
        if (row >= ResDefault::STRING_COUNT) {
            ENGINE_LOGW(kTag, "string pack %s holds more than %d entries; the rest are ignored", file.c_str(),
                        ResDefault::STRING_COUNT);
            return;
        }
        table[row++] = text;
    }
}

// A record's position in mListImg is its image id, so the order in the pack matters. A record that
// does not fit ends the reading, but those before it stay in the list.
void Res::loadZipFromBinary()
{
    const std::string file = "datar/dat1534689.dat";
    mListImg.clear();
    std::vector<uint8_t> data;
    if (!engine::FileUtils::getInstance()->getContents(file, &data) || data.empty()) {
        ENGINE_LOGW(kTag, "image pack %s is missing or empty; every picture loads from its plain asset", file.c_str());
        return;
    }
    size_t start = 0;
    while (start < data.size()) {
        PackCursor cursor(data, start);
        const size_t id = mListImg.size();
        int recordLength = 0, key = 0, type = 0, nameLength = 0, pathLength = 0;
        int32_t offset = 0, size = 0;
        std::string name, path;
        const bool read = cursor.readU16(recordLength) && cursor.readU8(key) && cursor.readU8(type) &&
                          cursor.readU16(nameLength) &&
                          cursor.readText(static_cast<size_t>(nameLength), static_cast<uint8_t>(key), name) &&
                          cursor.readU16(pathLength) &&
                          cursor.readText(static_cast<size_t>(pathLength), static_cast<uint8_t>(key), path) &&
                          cursor.readI32(offset) && cursor.readI32(size);
        // The fixed fields take 2+1+1+2+2+4+4 = 16 bytes, so a name of 5 and a path of 20 need a
        // record length of 41. The match also guarantees that start moves on by at least 16, so
        // the loop ends.
        if (!read || recordLength != 16 + nameLength + pathLength) {
            ENGINE_LOGE(kTag, "image pack %s: record %zu at byte %zu does not fit; reading stopped", file.c_str(), id,
                        start);
            break;
        }
        start += static_cast<size_t>(recordLength);
        auto record = std::make_unique<DataResZip>();
        record->name = name;
        record->files.push_back(path);
        record->offsets.push_back(offset);
        record->size = size;
        record->type = type;
        // A record that cannot hold what it claims is kept as a plain-asset record.
        if (offset < 0 || size < 0 || (type == 1 && size > 0 && size < kPngHeader) ||
            (type == 2 && size > 0 && size < kJpegHeader)) {
            ENGINE_LOGE(kTag, "image pack %s: record %zu (%s) has offset %d, size %d, type %d; refused", file.c_str(),
                        id, name.c_str(), offset, size, type);
            record->size = 0;
        }
        // Refused records are added too; leaving one out would shift the id of each later picture.
        mListImg.push_back(std::move(record));
    }
    if (mListImg.size() > static_cast<size_t>(ResDefault::IMG_COUNT))
        ENGINE_LOGW(kTag, "image pack %s holds %zu records for %d images", file.c_str(), mListImg.size(),
                    ResDefault::IMG_COUNT);
}
