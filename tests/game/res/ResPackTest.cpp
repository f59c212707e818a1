/*
 * Writes small packs into a temporary folder, lets the shared Res object read them, and checks the
 * tables, records, unpacked files and log lines that result. Strings and images are read by
 * initRes, so a test puts the pack first and calls initRes after it; the sound pack is read once
 * startLosdzSound is called. Sounds are unpacked in the background, so a test starts the unpacker
 * and then waits for it before it looks at files or flags. Res and the string tables outlive a
 * test, which is why SetUp clears the rows and gives Res new paths, and TearDown waits for the
 * unpacker before it changes the paths back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PackWriter.h"
#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "res/Res.h"
#include "res/ResDefault.h"
#include "res/Res_vn.h"

using packwriter::Bytes;

namespace {

// Replaces the whole file, so a test can put a pack of the same name again and again. The folder
// must exist, as a stream does not create one.
void writeBytes(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A missing file gives the same empty result as an empty file; tests that must tell them apart ask
// isFileExist.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Packs live in a fresh folder that is the only asset root; the writable path is a folder inside it.
class ResPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = testenv::makeTempDir("respack");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        savedWritable_ = files->getWritablePath();
        files->setSearchPaths({root_});
        files->createDirectory(root_ + "datar");
        files->createDirectory(root_ + "w");
        files->setWritablePath(root_ + "w/");
        // The tables are static, so rows read by an earlier test would otherwise still be there
        // and could satisfy a check.
        for (auto& row : ResDefault::R_String) row.clear();
        for (auto& row : Res_vn::R_String) row.clear();
        Res::initRes(0); // takes this test's writable path (no packs yet: nothing is read)
    }
    void TearDown() override
    {
        // Comes first, because a test that ended early may have left the unpacker running, and it
        // must not work on while the paths change under it.
        Res::getInstance()->waitSoundUnpacker();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        engine::FileUtils::getInstance()->setWritablePath(savedWritable_);
    }
    void put(const std::string& name, const Bytes& data) { writeBytes(root_ + name, data); }

    std::string root_;
    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};

TEST_F(ResPackTest, StringPackRoundTripTable)
{
    struct Case {
        const char* what;
        uint8_t key;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"key 0 stores bytes as they are", 0, {"Play", "Shop"}},
        {"a key that wraps bytes past 255", 0xC3, {"Thông báo", "Đóng", "~\x7F\x01"}},
        {"empty rows stay empty", 0x5A, {"", "middle", ""}},
        {"all 28 rows", 7, std::vector<std::string>(28, "row")},
    };
    for (const Case& c : cases) {
        // Rows from the case before must not show through: the third case expects row 0 to be
        // empty, where the second one left a text.
        for (auto& row : ResDefault::R_String) row.clear();
        put("datar/dats126723.dat", packwriter::writeStringPack(c.key, c.rows));
        Res::initRes(0);
        for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Res::getString(static_cast<int>(i)), c.rows[i]) << c.what;
    }
}

TEST_F(ResPackTest, StringPackLanguageChoosesFileAndTable)
{
    put("datar/dats126723.dat", packwriter::writeStringPack(1, {"Close"}));
    put("datar/datsvn126723.dat", packwriter::writeStringPack(2, {"Đóng"}));
    // Language 1 fills the one table and leaves the default one empty, which shows that only the
    // pack of the chosen language is read.
    Res::initRes(1);
    EXPECT_EQ(Res::getString(0), "Đóng");
    EXPECT_EQ(Res_vn::R_String[0], "Đóng");
    EXPECT_EQ(ResDefault::R_String[0], "");
    Res::initRes(0);
    EXPECT_EQ(Res::getString(0), "Close");
    Res::initRes(5); // any language other than 1 is the default one
    EXPECT_EQ(Res::getString(0), "Close");
}

TEST_F(ResPackTest, BrokenStringPacksKeepWhatFits)
{
    engine::LogCapture log;
    // A marker that no pack contains, so that an untouched table can be told from a cleared or a
    // filled one.
    ResDefault::R_String[0] = "before";
    put("datar/dats126723.dat", Bytes{'S', 'T', 'R', '1'});
    Res::initRes(0);
    EXPECT_EQ(Res::getString(0), "before") << "a pack under 5 bytes leaves the table unchanged";

    // The missing byte is the last one of the second entry, so the first is still whole and has to
    // be read.
    Bytes truncated = packwriter::writeStringPack(9, {"one", "two"});
    truncated.resize(truncated.size() - 1);
    put("datar/dats126723.dat", truncated);
    Res::initRes(0);
    EXPECT_EQ(Res::getString(0), "one");
    EXPECT_EQ(Res::getString(1), "") << "the cut entry is not read";
    EXPECT_TRUE(log.contains("does not fit"));

    // Each row carries its own number, so a row stored in the wrong place would show. With 28 rows
    // in the table the last valid id is 27, and the pack offers two too many.
    std::vector<std::string> many(30);
    for (size_t i = 0; i < many.size(); ++i) many[i] = "r" + std::to_string(i);
    put("datar/dats126723.dat", packwriter::writeStringPack(3, many));
    Res::initRes(0);
    EXPECT_EQ(Res::getString(27), "r27");
    EXPECT_TRUE(log.contains("more than 28"));
    EXPECT_EQ(Res::getString(28), "");
    EXPECT_TRUE(log.contains("string id 28 is outside"));
}

TEST_F(ResPackTest, ImagePackRecordsTable)
{
    // The sizes are zero or above the limits that the next test probes (16 bytes for type 1, 22
    // for type 2), so they have to come back unchanged.
    std::vector<packwriter::ImageRecord> records = {
        {0, 1, "Boss/boss1.png", "datar/a.dat", 0, 100},
        {200, 2, "Boss/boss2.png", "datar/a.dat", 100, 50},
        {255, 0, "Boss/boss3.png", "datar/b.dat", 7, 30},
        {17, 1, "Boss/boss4.png", "", 0, 0},
    };
    put("datar/dat1534689.dat", packwriter::writeImagePack(records));
    Res::initRes(0);
    Res* res = Res::getInstance();
    // Asserted and not just expected, since the loop below asks for a record at each of these
    // indices.
    ASSERT_EQ(res->getImageRecordCount(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const DataResZip* rec = res->getImageRecord(static_cast<int>(i));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->name, records[i].name);
        // files and offsets run in parallel, one entry per part; an image record has exactly one
        // part.
        ASSERT_EQ(rec->files.size(), 1u);
        EXPECT_EQ(rec->files[0], records[i].path);
        EXPECT_EQ(rec->offsets[0], static_cast<int32_t>(records[i].offset));
        EXPECT_EQ(rec->size, static_cast<int32_t>(records[i].size));
        EXPECT_EQ(rec->type, records[i].type);
    }
    // Four records have ids 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(res->getImageRecord(4), nullptr);
    EXPECT_EQ(res->getImageRecord(-1), nullptr);
}

TEST_F(ResPackTest, BrokenImageRecordsStopOrAreRefused)
{
    engine::LogCapture log;
    // Sizes 15 and 21 are each one byte under the limit of their type, and 0x80000000 is the
    // lowest negative number once it is read as a signed 32-bit offset.
    Bytes pack = packwriter::writeImagePack({{5, 1, "ok.png", "datar/a.dat", 0, 100},
                                             {5, 1, "short.png", "datar/a.dat", 0, 15},
                                             {5, 2, "shortjpg.jpg", "datar/a.dat", 0, 21},
                                             {5, 1, "negative.png", "datar/a.dat", 0x80000000u, 100}});
    Bytes oversize = packwriter::writeImagePack({{1, 0, "bad.png", "datar/a.dat", 0, 10}});
    oversize[1] += 3; // record length no longer matches its fields
    // Appended last, so that the four records before it show how far the walk came.
    pack.insert(pack.end(), oversize.begin(), oversize.end());
    put("datar/dat1534689.dat", pack);
    Res::initRes(0);
    Res* res = Res::getInstance();
    ASSERT_EQ(res->getImageRecordCount(), 4u) << "the walk stops at the record that does not fit";
    EXPECT_EQ(res->getImageRecord(0)->size, 100);
    // A refused record stays in the list with size 0 instead of being dropped, so the ids of the
    // records after it do not shift.
    EXPECT_EQ(res->getImageRecord(1)->size, 0) << "a PNG record under 16 bytes becomes a plain asset";
    EXPECT_EQ(res->getImageRecord(2)->size, 0) << "a JPEG record under 22 bytes becomes a plain asset";
    EXPECT_EQ(res->getImageRecord(3)->size, 0) << "a negative offset is refused";
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_TRUE(log.contains("does not fit"));

    // The cut takes three bytes off the second record only, so one is left. The count also shows
    // that a new initRes replaces the old list and does not add to it.
    Bytes cut = packwriter::writeImagePack({{1, 1, "a.png", "datar/a.dat", 0, 20}, {1, 1, "b.png", "datar/a.dat", 0, 20}});
    cut.resize(cut.size() - 3);
    put("datar/dat1534689.dat", cut);
    Res::initRes(0);
    EXPECT_EQ(res->getImageRecordCount(), 1u);

    // Without a pack file the list must end up empty, not keep the record of the last read.
    engine::FileUtils::getInstance()->removeFile(root_ + "datar/dat1534689.dat");
    Res::initRes(0);
    EXPECT_EQ(res->getImageRecordCount(), 0u);
}

TEST_F(ResPackTest, NameTablesFollowTheCaseFoldedOrderOfThePaths)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    auto folded = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    // Comparing neighbours is enough to prove the whole table sorted. The strict comparison also
    // rules out two paths that differ in case only.
    for (int id = 1; id < ResDefault::IMG_COUNT; ++id)
        EXPECT_LT(folded(ResDefault::R_Img[id - 1]), folded(ResDefault::R_Img[id])) << "image id " << id;
    for (int id = 1; id < ResDefault::SOUND_COUNT; ++id)
        EXPECT_LT(folded(ResDefault::R_Sound[id - 1]), folded(ResDefault::R_Sound[id])) << "sound id " << id;
    Res* res = Res::getInstance();
    // The table is ordered without regard to case, but the lookup itself is exact: the same path
    // with a small m is not found.
    EXPECT_EQ(res->findIdx("Menu/logo.png"), 139);
    EXPECT_EQ(res->findIdx("menu/logo.png"), -1);
    EXPECT_EQ(Res::getSound(1), "sound/bg3.mp3");
    EXPECT_EQ(Res::getFullPathSound(1), "sound/bg3.mp3");
    // Capturing starts after the lookups that succeed, so the two lines counted below come from
    // the two ids outside their tables.
    engine::LogCapture log;
    EXPECT_EQ(Res::getImg(180), "");
    EXPECT_EQ(Res::getSound(-1), "");
    EXPECT_EQ(log.count("is outside"), 2);
}

TEST_F(ResPackTest, SoundUnpackerWritesGroupsAndSkipsWhatIsThere)
{
    const std::string a = "first sound bytes";
    const std::string b = "second";
    const std::string whole = "part one|part two|three";
    // The shared file holds both sounds back to back: the first fills bytes 0 to 16, so the second
    // starts at offset 17 and the file is 23 bytes long.
    Bytes shared(a.begin(), a.end());
    shared.insert(shared.end(), b.begin(), b.end());
    put("datar/s.dat", shared);
    // A part is read from its offset to the end of its file. Offset 2 skips "xx" and leaves 9
    // bytes, offset 6 skips "HEADER" and leaves 14, which together are the 23 bytes of the whole
    // sound.
    put("datar/p1.dat", Bytes{'x', 'x', 'p', 'a', 'r', 't', ' ', 'o', 'n', 'e', '|'});
    const std::string rest = "HEADERpart two|three";
    put("datar/p2.dat", Bytes(rest.begin(), rest.end()));
    // After the first number a row gives the target name, the full size and the parts as offset
    // and file. The row that asks for 500 bytes wants far more than the 23 the shared file has.
    std::vector<packwriter::SoundRecord> records = {
        {9, "sound/a.wav", static_cast<uint32_t>(a.size()), {{0, "datar/s.dat"}}},
        {250, "sound/b.wav", static_cast<uint32_t>(b.size()), {{static_cast<uint32_t>(a.size()), "datar/s.dat"}}},
        {0, "sound/long.mp3", static_cast<uint32_t>(whole.size()), {{2, "datar/p1.dat"}, {6, "datar/p2.dat"}}},
        {1, "../escape.wav", 3, {{0, "datar/s.dat"}}},
        {1, "/tmp/absolute.wav", 3, {{0, "datar/s.dat"}}},
        {1, "sound/outside.wav", 500, {{0, "datar/s.dat"}}},
        // Part paths outside the pack: an absolute one (a real readable file) and climbing ones.
        {1, "sound/abs.wav", 3, {{0, root_ + "secret.dat"}}},
        {1, "sound/climb.wav", 3, {{0, "datar/../../secret.dat"}}},
        {1, "sound/climb2.mp3", 6, {{0, "datar/s.dat"}, {0, "../secret.dat"}}},
    };
    // This file exists, so for the absolute part path it is the path that gets the sound refused
    // and not a missing file.
    writeBytes(root_ + "secret.dat", Bytes{'s', 'e', 'c', 'r', 'e', 't'});
    put("datar/dat246s1.dat", packwriter::writeSoundPack(records));
    // A file already there with enough bytes is kept; one cut short is written again.
    engine::FileUtils::getInstance()->createDirectory(root_ + "w/sound");
    // Seven bytes where the sound needs 6, so this one is kept; the other has 3 of its 17 bytes
    // and must be replaced.
    writeBytes(root_ + "w/sound/b.wav", Bytes{'k', 'e', 'p', 't', '!', '!', '!'});
    writeBytes(root_ + "w/sound/a.wav", Bytes{'c', 'u', 't'});

    engine::LogCapture log;
    Res* res = Res::getInstance();
    ASSERT_TRUE(res->startLosdzSound());
    res->waitSoundUnpacker();
    EXPECT_TRUE(res->isLoadSoundDone());
    // All nine records are listed, the refused ones too: a refusal keeps a file from being written
    // but does not remove the record.
    EXPECT_EQ(res->getSoundRecords().size(), records.size());

    auto text = [&](const std::string& name) {
        const Bytes bytes = readBytes(root_ + "w/" + name);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text("sound/a.wav"), a);
    EXPECT_EQ(text("sound/b.wav"), "kept!!!");
    EXPECT_EQ(text("sound/long.mp3"), whole);
    // Seen from the writable folder w, "../escape.wav" would land in the folder above it, so that
    // is where to look.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(root_ + "escape.wav"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(root_ + "w/sound/outside.wav"));
    EXPECT_EQ(log.count("leaves the writable directory"), 2);
    for (const char* refused : {"sound/abs.wav", "sound/climb.wav", "sound/climb2.mp3"}) {
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(root_ + "w/" + refused)) << refused;
    }
    // One line for each refused sound. The last of them has a good first part, yet one bad part is
    // enough to leave no file at all.
    EXPECT_EQ(log.count("is not inside the pack"), 3);
    EXPECT_TRUE(log.contains("lie outside"));
}

// Opening a pipe's write end without blocking succeeds only once a reader has it open.
int openWriterWithin(const std::string& pipe, std::chrono::seconds limit)
{
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Any failed open is tried again until the limit, so -1 means that no reader came in time. On
    // success the caller owns the descriptor and has to close it.
    return -1;
}

// Polls the running flag, so that a stuck unpacker gives false after the limit instead of blocking
// here. It only looks: callers still call waitSoundUnpacker afterwards.
bool unpackerEndsWithin(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Res::getInstance()->isLoadSoundRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(ResPackTest, SoundsSharingOneDataFileReadItOnce)
{
    // Four sounds of four equal letters each: sound 2 starts at offset 8 and must come out as
    // "cccc", so a wrong offset shows at once.
    const std::string bytes = "aaaabbbbccccdddd";
    put("datar/shared.dat", Bytes(bytes.begin(), bytes.end()));
    std::vector<packwriter::SoundRecord> records;
    for (uint32_t i = 0; i < 4; ++i) {
        records.push_back({static_cast<uint8_t>(i), "sound/s" + std::to_string(i) + ".wav", 4, {{4 * i, "datar/shared.dat"}}});
    }
    put("datar/dat246s1.dat", packwriter::writeSoundPack(records));
    // Opens of the shared file, counted by the kernel.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch is set after the file was written and before the unpacker starts, so the test's
    // own open for writing is not counted.
    ASSERT_GE(inotify_add_watch(watch, (root_ + "datar/shared.dat").c_str(), IN_OPEN), 0);

    Res* res = Res::getInstance();
    ASSERT_TRUE(res->startLosdzSound());
    ASSERT_TRUE(unpackerEndsWithin(std::chrono::seconds(20)));
    res->waitSoundUnpacker();
    int opens = 0;
    char buffer[4096];
    ssize_t n = 0;
    // The watch does not block, so read fails once the queue is empty and that ends the loop.
    while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0;
            // One read can return several events. Each is a header followed by len bytes of name,
            // so both are added to reach the next one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(opens, 1) << "the group's data file is read once for all its sounds";
    for (int i = 0; i < 4; ++i) {
        const Bytes got = readBytes(root_ + "w/sound/s" + std::to_string(i) + ".wav");
        EXPECT_EQ(std::string(got.begin(), got.end()), bytes.substr(static_cast<size_t>(4 * i), 4));
    }
}

TEST_F(ResPackTest, SecondStartIsRefusedWhileTheUnpackerRuns)
{
    // The sound's target is a named pipe: the unpacker's look at the existing file blocks until the test
    // opens the pipe's other end, so the unpacker is surely running at the second start.
    put("datar/s.dat", Bytes{'a', 'b', 'c'});
    put("datar/dat246s1.dat", packwriter::writeSoundPack({{4, "sound/c.wav", 3, {{0, "datar/s.dat"}}}}));
    engine::FileUtils::getInstance()->createDirectory(root_ + "w/sound");
    const std::string pipe = root_ + "w/sound/c.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Res* res = Res::getInstance();
    engine::LogCapture log;
    ASSERT_TRUE(res->startLosdzSound());
    // The refusal must leave the first run alone, which goes on to finish below.
    EXPECT_FALSE(res->startLosdzSound());
    EXPECT_TRUE(log.contains("second start refused"));
    EXPECT_FALSE(res->isLoadSoundDone());

    // Meets the unpacker's open; bounded, so a reader that never opens fails the test instead of hanging it.
    const int writer = openWriterWithin(pipe, std::chrono::seconds(20));
    ASSERT_GE(writer, 0) << "the unpacker never opened its target";
    ::close(writer);
    // Closing the write end gives the blocked reader its end of file, and the unpacker can go on
    // from there.
    ASSERT_TRUE(unpackerEndsWithin(std::chrono::seconds(20))) << "the unpacker did not end";
    res->waitSoundUnpacker();
    EXPECT_TRUE(res->isLoadSoundDone());
    ::unlink(pipe.c_str());
    // The pipe was unlinked, so this run finds no target and writes an ordinary file under the
    // same name, which the last check can read without blocking.
    EXPECT_TRUE(res->startLosdzSound()) << "a finished unpacker may start again";
    res->waitSoundUnpacker();
    EXPECT_EQ(readBytes(pipe), (Bytes{'a', 'b', 'c'}));
}

TEST_F(ResPackTest, SplitSoundKeptWhenCompleteAndUnopenableTargetStopsTheUnpacking)
{
    // Three header bytes and then "xyz": two parts from offset 3 make a sound of 6 bytes.
    put("datar/p.dat", Bytes{'h', 'd', 'r', 'x', 'y', 'z'});
    put("datar/s.dat", Bytes{'e', 'f', 'f'});
    engine::FileUtils::getInstance()->createDirectory(root_ + "w/sound");
    // It has the full 6 bytes but other content than the pack would give, so an overwrite would be
    // seen.
    writeBytes(root_ + "w/sound/kept.mp3", Bytes{'o', 'l', 'd', '!', '!', '!'});
    put("datar/dat246s1.dat",
        packwriter::writeSoundPack({
            {1, "sound/kept.mp3", 6, {{3, "datar/p.dat"}, {3, "datar/p.dat"}}},     // complete already: kept
            {2, "sound/nodir/x.mp3", 6, {{3, "datar/p.dat"}, {3, "datar/p.dat"}}},  // cannot be opened: stop
            {3, "sound/after.wav", 3, {{0, "datar/s.dat"}}},                         // never reached
        }));
    engine::LogCapture log;
    Res* res = Res::getInstance();
    ASSERT_TRUE(res->startLosdzSound());
    res->waitSoundUnpacker();
    EXPECT_EQ(readBytes(root_ + "w/sound/kept.mp3"), (Bytes{'o', 'l', 'd', '!', '!', '!'}));
    EXPECT_TRUE(log.contains("can not open file sound/nodir/x.mp3"));
    // This sound has nothing wrong with it. It is missing because the failure before it ended the
    // run.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(root_ + "w/sound/after.wav"));
    EXPECT_FALSE(res->isLoadSoundDone()) << "a failed split sound leaves the done flag false";
}

// A write that fails (here the target leads to /dev/full, a disk with no room) is reported and undone: the
// partial file goes, the done flag stays false and the next run writes the sound again.
TEST_F(ResPackTest, AFailedSoundWriteRemovesThePartialFileAndLeavesTheUnpackingUndone)
{
    // /dev/full can be opened like a file, but writes to it fail for lack of space.
    ASSERT_EQ(::access("/dev/full", W_OK), 0) << "the test needs /dev/full";
    struct Case {
        const char* what;
        size_t bytes;    // small ones fail at the close, large ones in the write itself
        bool split;      // a sound of two parts (stops the unpacking) or one inside a shared file
    };
    const Case cases[] = {
        {"shared file, failing close", 10, false},
        {"shared file, failing write", 256 * 1024, false},
        {"split sound, failing close", 10, true},
        {"split sound, failing write", 256 * 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        // The letters run from a to z and start again, so a part taken from a wrong offset gives a
        // different text.
        for (size_t i = 0; i < c.bytes; ++i) bytes += static_cast<char>('a' + i % 26);
        put("datar/d.dat", Bytes(bytes.begin(), bytes.end()));
        put("datar/o.dat", Bytes{'o', 'k', '!'});
        const std::string name = c.split ? "sound/split.mp3" : "sound/one.wav";
        const uint32_t half = static_cast<uint32_t>(c.bytes / 2);
        std::vector<packwriter::SoundPart> parts = {{0, "datar/d.dat"}};
        if (c.split) parts = {{0, "datar/d.dat"}, {half, "datar/d.dat"}};
        // The first part runs from 0 to the end and the second from the middle to the end. With 10
        // bytes that is "abcdefghij" followed by "fghij", 15 bytes in all, and the record has to
        // state that size.
        const std::string expected = c.split ? bytes + bytes.substr(half) : bytes;
        put("datar/dat246s1.dat", packwriter::writeSoundPack({
                                      {7, name, static_cast<uint32_t>(expected.size()), parts},
                                      {8, "sound/ok.wav", 3, {{0, "datar/o.dat"}}},
                                  }));
        engine::FileUtils::getInstance()->createDirectory(root_ + "w/sound");
        const std::string target = root_ + "w/" + name;
        ::unlink(target.c_str());
        ::unlink((root_ + "w/sound/ok.wav").c_str());
        // The name must be free, since symlink fails on an existing one and the case before has
        // left an ordinary file there.
        ASSERT_EQ(::symlink("/dev/full", target.c_str()), 0);

        // Made anew for each case: two cases share a target name, and the line of the first must
        // not satisfy the second.
        engine::LogCapture log;
        Res* res = Res::getInstance();
        ASSERT_TRUE(res->startLosdzSound());
        res->waitSoundUnpacker();
        EXPECT_TRUE(log.contains("can not write file " + name));
        EXPECT_FALSE(res->isLoadSoundDone());
        // lstat looks at the link itself and does not follow it, so a failure means that the name
        // is gone.
        struct stat link {};
        // (Asserted: reading the link to /dev/full would never end.)
        ASSERT_NE(::lstat(target.c_str(), &link), 0) << "the partial file is removed";
        // A failed shared-file sound lets the next sound be written; a failed split sound stops, as an
        // unopenable one does (the split sound's group comes first).
        EXPECT_EQ(engine::FileUtils::getInstance()->isFileExist(root_ + "w/sound/ok.wav"), !c.split);

        // With the link gone the same target can now be created as an ordinary file, so the second
        // run succeeds from the same pack.
        ASSERT_TRUE(res->startLosdzSound());
        res->waitSoundUnpacker();
        EXPECT_TRUE(res->isLoadSoundDone()) << "the next run unpacks again";
        const Bytes written = readBytes(target);
        EXPECT_EQ(std::string(written.begin(), written.end()), expected);
        EXPECT_EQ(readBytes(root_ + "w/sound/ok.wav"), (Bytes{'o', 'k', '!'}));
    }
}

TEST_F(ResPackTest, AnUnopenableSoundOfASharedFileIsSkippedAndTheUnpackingIsDone)
{
    // Both sounds lie in one file: the second starts at offset 2 and so must come out as "cd".
    put("datar/s.dat", Bytes{'a', 'b', 'c', 'd'});
    put("datar/dat246s1.dat", packwriter::writeSoundPack({
                                  {1, "sound/nodir/x.wav", 2, {{0, "datar/s.dat"}}}, // its folder is missing
                                  {2, "sound/next.wav", 2, {{2, "datar/s.dat"}}},
                              }));
    engine::LogCapture log;
    Res* res = Res::getInstance();
    ASSERT_TRUE(res->startLosdzSound());
    res->waitSoundUnpacker();
    EXPECT_TRUE(log.contains("can not open file sound/nodir/x.wav"));
    // The test creates no sound folder under w, yet this file arrives there. Res makes that folder
    // itself, but not the deeper one the first sound needs.
    EXPECT_EQ(readBytes(root_ + "w/sound/next.wav"), (Bytes{'c', 'd'}));
    EXPECT_TRUE(res->isLoadSoundDone()) << "unlike a failed write, a target that cannot be opened is skipped";
}

TEST_F(ResPackTest, EmptySoundPackUnpacksNothingAndIsDone)
{
    Res* res = Res::getInstance();
    // No sound pack is put here at all, so a missing one counts as empty: the start still succeeds
    // and the run ends as done.
    ASSERT_TRUE(res->startLosdzSound());
    res->waitSoundUnpacker();
    EXPECT_TRUE(res->isLoadSoundDone());
    // The records of an earlier test must be gone, since the Res object is shared between tests.
    EXPECT_TRUE(res->getSoundRecords().empty());
}

} // namespace
