// The sound unpacker: reads the sound pack and writes its sounds as plain files under the writable path.
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "res/GroupResZip4Sound.h"
#include "res/PackCursor.h"
#include "res/Res.h"

namespace {
const char* kTag = "Res";

// Names come from a pack file: keep them inside the writable directory.
bool isSafeRelativeName(const std::string& name)
{
    // Empty names and names that start at a root are refused, with either kind of slash.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // c_str() ends at the first NUL, so the file opened would have a shorter name than the one
    // checked here.
    if (name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The bound includes name.size() so that a name ending in a slash gets one last, empty part;
    // substr() allows that position.
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Whole parts are compared: "sound/../x" fails at its second part, while "a..b" passes.
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

/// Closes a sound file that the unpacker wrote; a write cut short or a failed close (a full disk) removes the
/// partial file, so the next run writes it again, and answers false.
bool closeWritten(FILE* f, bool wroteAll, const std::string& target, const std::string& name)
{
    // Closing comes first, whatever wroteAll says: it releases the handle, and buffered bytes may
    // reach the disk, or fail to, only now.
    const bool closed = std::fclose(f) == 0;
    if (wroteAll && closed) return true;
    ENGINE_LOGE(kTag, "can not write file %s; removed", name.c_str());
    std::remove(target.c_str());
    return false;
}

// Answers -1 for a file that cannot be opened. That is below even a size of 0, so a missing empty
// sound still gets written.
long existingSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}
} // namespace

// Starts a new run only when none is active. The worker never takes mThreadMutex, so joining it
// with the lock held cannot deadlock.
bool Res::startLosdzSound()
{
    std::lock_guard<std::mutex> lock(mThreadMutex);
    if (mSoundRunning.load()) {
        ENGINE_LOGW(kTag, "sound unpacker already running; second start refused");
        return false;
    }
    // A finished thread stays joinable until it is joined, and assigning over a joinable
    // std::thread terminates the program.
    if (mThreadSound.joinable()) mThreadSound.join();
    if (mWritablePath.empty()) mWritablePath = engine::FileUtils::getInstance()->getWritablePath();
    // Cleared only after the join, when no worker can still be adding records.
    mListSound.clear();
    mIsLoadSoundDone = false;
    // Raised before the thread exists. Set afterwards, it could overwrite the false of a worker
    // that had already finished and block later starts.
    mSoundRunning = true;
    // The worker uses this object throughout, so the object must outlive it. loadSound() settles
    // mIsLoadSoundDone before the running flag drops.
    mThreadSound = std::thread([this] {
        loadSound();
        mSoundRunning = false;
    });
    return true;
}

// Blocks until the worker ends and returns at once when there is none to join. A start requested
// meanwhile waits for the same lock.
void Res::waitSoundUnpacker()
{
    std::lock_guard<std::mutex> lock(mThreadMutex);
    if (mThreadSound.joinable()) mThreadSound.join();
}

std::string Res::soundTarget(const std::string& name) const
{
    // Called without startLosdzSound() or initRes(), the unpacker still writes only under the writable path.
    std::string root = mWritablePath.empty() ? engine::FileUtils::getInstance()->getWritablePath() : mWritablePath;
    // A slash is added only where the root lacks one: "/files" and "sound/a" give
    // "/files/sound/a".
    if (!root.empty() && root.back() != '/') root += '/';
    return root + name;
}

// Writes one sound from memory unless the file on disk is already at least size bytes long. The
// result is false only when closeWritten() reports a failed write or close.
bool Res::saveSound(int size, const unsigned char* data, const std::string& name)
{
    if (!isSafeRelativeName(name)) {
        ENGINE_LOGE(kTag, "sound name \"%s\" leaves the writable directory; skipped", name.c_str());
        return true;
    }
    const std::string target = soundTarget(name);
    // A file cut short by an earlier interrupted run is written again.
    if (existingSize(target) >= size) return true;
    // This mode empties an existing file, so nothing of a shorter leftover remains.
    FILE* f = std::fopen(target.c_str(), "w+");
    if (!f) {
        ENGINE_LOGE(kTag, "can not open file %s", name.c_str());
        return true;
    }
    // A size of 0 writes nothing and still counts as complete, leaving an empty file.
    const size_t length = size > 0 ? static_cast<size_t>(size) : 0;
    const bool wroteAll = std::fwrite(data, 1, length, f) == length;
    return closeWritten(f, wroteAll, target, name);
}

// Runs in two passes. The first parses the pack into mListSound and sorts the records into groups;
// the second writes the files. Sounds cut from the same file share a group, so that file is loaded
// once for all of them.
void Res::loadSound()
{
    const std::string file = "datar/dat246s1.dat";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<uint8_t> data;
    if (!files->getContents(file, &data)) data.clear();

    std::vector<GroupResZip4Sound> groups;
    size_t start = 0;
    while (start < data.size()) {
        PackCursor cursor(data, start);
        int parts = 0, key = 0, recordLength = 0, nameLength = 0;
        int32_t total = 0;
        std::string name;
        bool ok = cursor.readU8(parts) && cursor.readU8(key) && cursor.readI32(total) && cursor.readU16(recordLength) &&
                  cursor.readU16(nameLength) &&
                  cursor.readText(static_cast<size_t>(nameLength), static_cast<uint8_t>(key), name);
        auto record = std::make_unique<DataResZip>();
        // The fixed fields take 1+1+4+2+2 = 10 bytes, and each part adds 6 plus its path. One part
        // with a name of 11 and a path of 15 gives 10+11+6+15 = 42.
        int expectedLength = 10 + nameLength;
        for (int p = 0; ok && p < parts; ++p) {
            int32_t offset = 0;
            int pathLength = 0;
            std::string path;
            ok = cursor.readI32(offset) && cursor.readU16(pathLength) &&
                 cursor.readText(static_cast<size_t>(pathLength), static_cast<uint8_t>(key), path) && offset >= 0;
            expectedLength += 6 + pathLength;
            record->files.push_back(path);
            record->offsets.push_back(offset);
        }
        // Refusing a negative total here lets the later casts to size_t stand without another
        // check.
        if (!ok || recordLength != expectedLength || total < 0) {
            ENGINE_LOGE(kTag, "sound pack %s: record at byte %zu does not fit; reading stopped", file.c_str(), start);
            break;
        }
        start += static_cast<size_t>(recordLength);
        record->name = name;
        record->size = total;
        // The pointer stays valid after the move: mListSound owns the same object, and growth of
        // the list moves only the owning pointers.
        DataResZip* raw = record.get();
        // Added before the name and path checks, so a skipped sound is still listed, though no
        // file is written for it.
        mListSound.push_back(std::move(record));
        if (!isSafeRelativeName(name)) {
            ENGINE_LOGE(kTag, "sound name \"%s\" leaves the writable directory; skipped", name.c_str());
            continue;
        }
        // Parts are read through the asset search paths: an absolute or climbing path would copy any
        // readable file of the device into the sound folder.
        bool partsInside = !raw->files.empty();
        for (const std::string& path : raw->files) {
            if (isSafeRelativeName(path)) continue;
            ENGINE_LOGE(kTag, "sound %s: part path \"%s\" is not inside the pack; skipped", name.c_str(), path.c_str());
            partsInside = false;
        }
        if (!partsInside) continue;
        // A record without parts was dropped above, so the other branch handles two or more.
        if (parts == 1) {
            GroupResZip4Sound* shared = nullptr;
            for (auto& g : groups)
                if (g.kind == 0 && g.file == raw->files[0]) shared = &g;
            if (!shared) {
                groups.push_back({0, raw->files[0], {}});
                // Taken again after push_back(), which may have moved the groups; the pointer is
                // not kept for the next record.
                shared = &groups.back();
            }
            shared->records.push_back(raw);
        } else {
            groups.push_back({1, "", {raw}});
        }
    }

    // Opening a file for writing does not create its directory, so this comes before the writes.
    files->createDirectory(soundTarget("sound"));
    bool allWritten = true;
    for (const GroupResZip4Sound& group : groups) {
        if (group.kind == 0) {
            std::vector<uint8_t> shared;
            if (!files->getContents(group.file, &shared)) shared.clear();
            for (DataResZip* rec : group.records) {
                const size_t offset = static_cast<size_t>(rec->offsets[0]);
                // The offset is tested first so that the subtraction cannot wrap. In a file of
                // 1000 bytes, offset 900 leaves 100, so a size of 200 is skipped.
                if (offset > shared.size() || static_cast<size_t>(rec->size) > shared.size() - offset) {
                    ENGINE_LOGE(kTag, "sound %s: %d bytes at %zu lie outside %s; skipped", rec->name.c_str(),
                                rec->size, offset, group.file.c_str());
                    continue;
                }
                // saveSound() stands left of && so that it still runs after an earlier sound has
                // failed.
                allWritten = saveSound(rec->size, shared.data() + offset, rec->name) && allWritten;
            }
            continue;
        }
        // A group of this kind holds exactly one record.
        DataResZip* rec = group.records[0];
        const std::string target = soundTarget(rec->name);
        if (existingSize(target) >= rec->size) continue;
        FILE* out = std::fopen(target.c_str(), "w+");
        if (!out) {
            ENGINE_LOGE(kTag, "can not open file %s", rec->name.c_str());
            return;
        }
        bool wroteAll = true;
        // Parts are appended in record order, each from its offset to its end: offset 16 in a part
        // of 1000 bytes adds 984. A short write stops the loop.
        for (size_t p = 0; wroteAll && p < rec->files.size(); ++p) {
            std::vector<uint8_t> part;
            if (!files->getContents(rec->files[p], &part)) continue;
            const size_t offset = static_cast<size_t>(rec->offsets[p]);
            // Keeps the subtraction below from wrapping; an offset equal to the part's size has
            // nothing to add.
            if (offset >= part.size()) continue;
            const size_t length = part.size() - offset;
            wroteAll = std::fwrite(part.data() + offset, 1, length, out) == length;
        }
        // As for a target that cannot be opened: the unpacking stops and is not done.
        if (!closeWritten(out, wroteAll, target, rec->name)) return;
    }
    // A sound that could not be written leaves the unpacking undone, so the next run tries again.
    mIsLoadSoundDone = allWritten;
}
