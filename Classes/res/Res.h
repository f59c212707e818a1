#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "res/DataResZip.h"

/// The resource model: turns image, sound and string ids into asset names and reads the resource packs.
/// A plain singleton (not reference-counted) that lives until the process ends. Everything runs on the
/// main thread except the sound unpacker (loadSound / saveSound), which runs on a thread of its own.
class Res {
public:
    static Res* getInstance();

    /// Chooses the tables for `language` (1 Vietnamese, else default) and reads the string pack of that
    /// language and the image pack. Calling it again re-reads both packs.
    static void initRes(int language);
    /// Asset names by id; an id outside its table gives "" and a logged error.
    static std::string getSound(int id);
    static std::string getFullPathSound(int id);
    static std::string getImg(int id);
    static std::string getString(int id);

    /// The image id whose asset name equals `name` exactly, or -1.
    int findIdx(const std::string& name) const;
    /// The image pack's record of `id`, or null when the pack has none for it.
    const DataResZip* getImageRecord(int id) const;
    size_t getImageRecordCount() const { return mListImg.size(); }
    int getLanguage() const { return mLang; }

    void loadZip();
    void loadZipString();
    void loadZipFromBinary();

    /// Starts the sound unpacker on its own thread; refused (false) while one is still running.
    bool startLosdzSound();
    /// Reads the sound pack and writes the sounds as files under the writable path.
    void loadSound();
    /// Writes `size` bytes to writable path + `name` unless that file exists with at least `size` bytes.
    /// False when the write or the close failed: the partial file is removed (logged). A name or a target
    /// that cannot be used is logged and skipped (true).
    bool saveSound(int size, const unsigned char* data, const std::string& name);
    bool isLoadSoundDone() const { return mIsLoadSoundDone.load(); }
    bool isLoadSoundRunning() const { return mSoundRunning.load(); }
    /// Waits for a running unpacker to end (tests and shutdown).
    void waitSoundUnpacker();
    /// Records of the last sound pack read, in pack order.
    const std::vector<std::unique_ptr<DataResZip>>& getSoundRecords() const { return mListSound; }

private:
    Res() = default;
    std::string soundTarget(const std::string& name) const;

    const std::string* mSound = nullptr;
    const std::string* mImg = nullptr;
    std::string* mString = nullptr;
    std::atomic<bool> mIsLoadSoundDone{false};
    std::vector<std::unique_ptr<DataResZip>> mListImg;
    std::vector<std::unique_ptr<DataResZip>> mListSound;
    int mLang = 0;
    std::thread mThreadSound;
    std::mutex mThreadMutex;
    std::atomic<bool> mSoundRunning{false};
    std::string mWritablePath;
};
