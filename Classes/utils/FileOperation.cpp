/*
 * Stores notification records in one binary file and loads them again. Saving writes all records
 * to a temporary file beside the real one, forces them to storage and then renames it into place.
 * Loading repeats the same 12-byte head and text layout, so writeAll() and readNotify() must
 * change together.
 */
#include "utils/FileOperation.h"

#include <unistd.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace {

const char* const kTag = "FileOperation";
const char* const kFileName = "notifyData.dat";

// Works by shifts, so the layout doesn't depend on the processor's byte order: 299 in four bytes
// is 2B 01 00 00.
void putLittle(unsigned char* out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t getLittle(const unsigned char* in, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

bool writeAll(FILE* file, const std::vector<ItemNotifyModel*>& list)
{
    for (const ItemNotifyModel* item : list) {
        if (!item) continue;
        // readNotify() stops at a longer text and would lose all records after it, so such a
        // record is left out here.
        if (item->text.size() > static_cast<size_t>(FileOperation::kMaxText)) {
            ENGINE_LOGW(kTag, "notify text of %zu bytes is over %d: record not saved", item->text.size(),
                        FileOperation::kMaxText);
            continue;
        }
        unsigned char head[12];
        putLittle(head, static_cast<uint64_t>(item->value), 8);
        putLittle(head + 8, static_cast<uint32_t>(item->text.size()), 4);
        if (fwrite(head, 1, sizeof head, file) != sizeof head) return false;
        if (!item->text.empty() && fwrite(item->text.data(), 1, item->text.size(), file) != item->text.size())
            return false;
    }
    // fflush hands the stdio buffer to the system and fsync pushes it to storage. Both must
    // succeed before the rename, or the final name could point to content not yet stored.
    return fflush(file) == 0 && fsync(fileno(file)) == 0;
}

} // namespace

std::string FileOperation::getPath()
{
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + kFileName;
}

void FileOperation::saveNotify(const std::vector<ItemNotifyModel*>& list)
{
    const std::string path = getPath();
    const std::string temporary = path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file) {
        ENGINE_LOGE(kTag, "can not open file %s", temporary.c_str());
        return;
    }
    const bool written = writeAll(file, list);
    // Closed in a statement of its own, so the handle is freed even when writing failed.
    const bool closed = fclose(file) == 0;
    // The order of the tests matters: rename is reached only after a complete write and a good
    // close. On any failure the temporary file is deleted and the old one stays as it was.
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        ENGINE_LOGE(kTag, "can not write file %s: the previous file is kept", path.c_str());
        remove(temporary.c_str());
    }
}

std::vector<ItemNotifyModel*> FileOperation::readNotify()
{
    std::vector<ItemNotifyModel*> list;
    const std::string path = getPath();
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        ENGINE_LOGE(kTag, "can not open file %s", path.c_str());
        return list;
    }
    for (;;) {
        unsigned char head[12];
        if (fread(head, 1, sizeof head, file) != sizeof head) break;
        const auto value = static_cast<int64_t>(getLittle(head, 8));
        const auto length = static_cast<int32_t>(static_cast<uint32_t>(getLittle(head + 8, 4)));
        // Checked before the text is allocated. After a bad length the start of the next record is
        // unknown, so reading can't go on.
        if (length < 0 || length > kMaxText) {
            ENGINE_LOGE(kTag, "bad notify text length %d in %s: reading stops", length, path.c_str());
            break;
        }
        std::string text(static_cast<size_t>(length), '\0');
        if (length > 0 && fread(&text[0], 1, text.size(), file) != text.size()) break;
        // Tested only after the text has been read, so a skipped record still leaves the file
        // position at the next head.
        if (value > 0) list.push_back(new ItemNotifyModel{value, std::move(text)});
    }
    fclose(file);
    return list;
}
