/*
 * Checks file lookup, reading, writing and directory handling on real files below a fresh temp
 * dir. The tests work on the process-wide FileUtils, so its search paths are saved before each
 * test and put back afterwards. Input files are mostly written with plain streams and directories
 * listed with readdir, so the results do not depend on the code under test alone. One test reads
 * while a second thread replaces the same file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"

using engine::FileUtils;

namespace {

// Writes the exact byte count, so embedded zero bytes survive, and goes around FileUtils to keep
// the input independent of it. The parent directory must exist already.
void writeRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The order is whatever readdir gives, so callers with more than one entry have to sort. A
// directory that cannot be opened yields an empty list.
std::vector<std::string> listDir(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// Two asset roots holding a file of the same name with different bytes, plus one file only in the second.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _fu = FileUtils::getInstance();
        _savedPaths = _fu->getSearchPaths();
        _root = testenv::makeTempDir("fileutils");
        _a = _root + "a/";
        _b = _root + "b/";
        ASSERT_TRUE(_fu->createDirectory(_a + "sound"));
        ASSERT_TRUE(_fu->createDirectory(_b + "sound"));
        writeRaw(_a + "sound/click.wav", "from-a");
        writeRaw(_b + "sound/click.wav", "from-b");
        // The length 5 is passed because the data starts with a zero byte; without it the string
        // would end there and be empty.
        writeRaw(_b + "only-b.dat", std::string("\x00\x01\xFF\x00z", 5));
    }
    void TearDown() override
    {
        _fu->setSearchPaths(_savedPaths);
        _fu->setWritablePath("");
    }

    FileUtils* _fu = nullptr;
    std::vector<std::string> _savedPaths;
    std::string _root, _a, _b;
};

TEST_F(FileUtilsTest, SearchRootsAreTriedInOrder)
{
    _fu->setSearchPaths({_a, _b.substr(0, _b.size() - 1)}); // the slash is added when missing
    EXPECT_EQ(_fu->getSearchPaths(), (std::vector<std::string>{_a, _b}));
    EXPECT_EQ(_fu->getStringFromFile("sound/click.wav"), "from-a");
    // The first root lacks this file, so the search must go on to the second.
    EXPECT_EQ(_fu->fullPathForFilename("only-b.dat"), _b + "only-b.dat");

    // The same name now has to give the other file, so an answer remembered under the old order
    // would show up here.
    _fu->setSearchPaths({_b, _a});
    EXPECT_EQ(_fu->getStringFromFile("sound/click.wav"), "from-b");

    const std::string c = _root + "c/";
    ASSERT_TRUE(_fu->createDirectory(c + "sound"));
    writeRaw(c + "sound/click.wav", "from-c");
    _fu->addSearchPath(c); // last: b still wins
    EXPECT_EQ(_fu->getStringFromFile("sound/click.wav"), "from-b");
    // Resetting the list drops c again, so the next call alone decides its place; with true it
    // goes to the front.
    _fu->setSearchPaths({_b, _a});
    _fu->addSearchPath(c, true);
    EXPECT_EQ(_fu->getStringFromFile("sound/click.wav"), "from-c");
    EXPECT_EQ(_fu->getSearchPaths().front(), c);
}

TEST_F(FileUtilsTest, LookupAnswersForPresentAbsentAndAbsolute)
{
    _fu->setSearchPaths({_a, _b});
    EXPECT_TRUE(_fu->isFileExist("only-b.dat"));
    EXPECT_EQ(_fu->getFileSize("only-b.dat"), 5);
    EXPECT_FALSE(_fu->isFileExist("missing.png"));
    // A missing file gives -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(_fu->getFileSize("missing.png"), -1);
    EXPECT_EQ(_fu->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(_fu->fullPathForFilename(""), "");
    // Directories are not files.
    EXPECT_FALSE(_fu->isFileExist("sound"));
    EXPECT_TRUE(_fu->isDirectoryExist(_a + "sound"));
    // A relative directory is looked up through the search roots as well.
    EXPECT_TRUE(_fu->isDirectoryExist("sound"));

    // An absolute path bypasses the roots and comes back unchanged, but only if the file exists.
    const std::string absolute = _a + "sound/click.wav";
    EXPECT_EQ(_fu->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(_fu->fullPathForFilename(_a + "nope.wav"), "");
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFilesAndLogsMissingOnes)
{
    _fu->setSearchPaths({_a, _b});
    // The old contents must be replaced; bytes appended after the three nines would fail the
    // comparison.
    std::vector<uint8_t> data{9, 9, 9};
    ASSERT_TRUE(_fu->getContents("only-b.dat", &data));
    EXPECT_EQ(data, (std::vector<uint8_t>{0x00, 0x01, 0xFF, 0x00, 'z'}));

    engine::LogCapture log;
    EXPECT_FALSE(_fu->getContents("levels/Level_99.tmx", &data));
    // The vector still held five bytes from the read before, so a failed read has to clear it.
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(log.contains("levels/Level_99.tmx"));
    EXPECT_EQ(_fu->getStringFromFile("levels/Level_99.tmx"), "");
    EXPECT_FALSE(_fu->getContents("only-b.dat", nullptr));
}

TEST_F(FileUtilsTest, CreatesAndRemovesDirectoriesAndFiles)
{
    // None of the four levels exists yet, so one call has to create them all.
    const std::string deep = _root + "w/x/y/z";
    EXPECT_TRUE(_fu->createDirectory(deep));
    EXPECT_TRUE(_fu->isDirectoryExist(deep));
    EXPECT_TRUE(_fu->createDirectory(deep)); // already there is fine

    writeRaw(_root + "w/file", "x");
    engine::LogCapture log;
    EXPECT_FALSE(_fu->createDirectory(_root + "w/file/sub")); // a file is in the way
    // An existing path counts as success only if it is a directory; here it is a file.
    EXPECT_FALSE(_fu->createDirectory(_root + "w/file"));
    EXPECT_TRUE(log.contains(_root + "w/file"));

    writeRaw(deep + "/leaf.txt", "leaf");
    EXPECT_TRUE(_fu->removeFile(_root + "w/file"));
    // The file is already gone, so a second removal reports failure.
    EXPECT_FALSE(_fu->removeFile(_root + "w/file"));
    EXPECT_FALSE(_fu->removeDirectory(deep + "/leaf.txt"));
    // Removal is recursive: below w there are still the nested directories and leaf.txt.
    EXPECT_TRUE(_fu->removeDirectory(_root + "w"));
    EXPECT_FALSE(_fu->isDirectoryExist(_root + "w"));
}

TEST_F(FileUtilsTest, WriteReplacesContentsAndLeavesNoTemporaries)
{
    const std::string dir = _root + "save/nested/";
    const std::string path = dir + "notifyData.dat";
    ASSERT_TRUE(_fu->writeStringToFile("first version", path)); // parents are created
    // Two bytes replace thirteen, so any remainder of the longer text would show in the next read.
    ASSERT_TRUE(_fu->writeDataToFile({'v', '2'}, path));
    EXPECT_EQ(_fu->getStringFromFile(path), "v2");
    ASSERT_TRUE(_fu->writeDataToFile({}, path));
    EXPECT_EQ(_fu->getFileSize(path), 0);
    // The exact listing would reveal a temporary file left by any of the three writes.
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"notifyData.dat"});
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFileAndCleansUp)
{
    const std::string dir = _root + "save/";
    ASSERT_TRUE(_fu->writeStringToFile("keep me", dir + "data.dat"));
    // A directory with the target's name is what makes the final rename fail.
    ASSERT_TRUE(_fu->createDirectory(dir + "occupied"));

    engine::LogCapture log;
    // Renaming a file over a directory fails after the temporary was written.
    EXPECT_FALSE(_fu->writeStringToFile("lost", dir + "occupied"));
    EXPECT_TRUE(log.contains(dir + "occupied"));
    EXPECT_FALSE(_fu->writeStringToFile("x", dir));                   // no file name
    EXPECT_FALSE(_fu->writeStringToFile("x", dir + "data.dat/inner")); // parent is a file
    EXPECT_EQ(_fu->getStringFromFile(dir + "data.dat"), "keep me");
    // After three failed writes only the two original entries may remain, which also rules out
    // leftover temporaries.
    std::vector<std::string> names = listDir(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.dat", "occupied"}));
}

TEST_F(FileUtilsTest, ConcurrentReaderSeesOnlyWholeVersions)
{
    // A writer that truncated and rewrote in place would let the reader see a short or mixed file.
    const std::string path = _root + "atomic.dat";
    // Each version is 256 KiB of a single letter, so a short read or a mixture differs from both.
    const size_t size = 256 * 1024;
    const std::vector<uint8_t> versionA(size, 'A');
    const std::vector<uint8_t> versionB(size, 'B');
    ASSERT_TRUE(_fu->writeDataToFile(versionA, path));

    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Versions alternate, starting with B at i = 0 and ending with A at i = 59, so each write
        // changes the contents.
        for (int i = 0; i < 60; ++i) _fu->writeDataToFile(i % 2 ? versionA : versionB, path);
        done = true;
    });
    int torn = 0;
    int reads = 0;
    // Keeps reading while the writer is busy, and makes at least ten reads even if it finishes
    // early.
    while (!done || reads < 10) {
        std::vector<uint8_t> seen;
        ASSERT_TRUE(_fu->getContents(path, &seen));
        ++reads;
        if (seen != versionA && seen != versionB) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(FileUtilsTest, WritablePathDefaultsPerUserAndCanBeSet)
{
    // The text is copied because later setenv calls may invalidate the pointer; afterwards the
    // pointer serves only to tell whether the variable was set.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";

    setenv("XDG_DATA_HOME", (_root + "xdg").c_str(), 1);
    _fu->setWritablePath("");
    EXPECT_EQ(_fu->getWritablePath(), _root + "xdg/rungun/");
    EXPECT_TRUE(_fu->isDirectoryExist(_root + "xdg/rungun"));

    // The writable path is not set again before the next query, so the default has to follow the
    // environment at the time of the call.
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        const std::string h = home;
        // The slash is added only when HOME lacks one: /home/u gives /home/u/.local/share/rungun/,
        // and a HOME of / does not give a double slash.
        EXPECT_EQ(_fu->getWritablePath(), h + (h.back() == '/' ? "" : "/") + ".local/share/rungun/");
    }

    _fu->setWritablePath(_root + "custom");
    EXPECT_EQ(_fu->getWritablePath(), _root + "custom/");

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

} // namespace
