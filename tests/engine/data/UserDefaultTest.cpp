/*
 * Drives the key-value store through its getters and setters against a real SQLite file, from
 * defaults and round trips to shared use by two processes, a kill during writes and files that
 * cannot be opened. The fixture hands over a closed store in a fresh directory, so a test's first
 * access is what opens the file. purgeForTests() closes the store while _ud stays usable, which
 * makes the next read come from disk. Tests that fork close the store first, because an SQLite
 * connection must not be carried into a child.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TestEnv.h"
#include "UserDefaultFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

TEST_F(UserDefaultTest, MissingKeysGiveTheCallersDefault)
{
    EXPECT_EQ(_ud->getIntegerForKey("key_save_maxlevel", 1), 1);
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 0);
    EXPECT_TRUE(_ud->getBoolForKey("key_save_bg_music", true));
    EXPECT_FALSE(_ud->getBoolForKey("key_save_autoshoot"));
    EXPECT_FLOAT_EQ(_ud->getFloatForKey("vmusicapp", 0.75f), 0.75f);
    EXPECT_DOUBLE_EQ(_ud->getDoubleForKey("d", -2.5), -2.5);
    EXPECT_EQ(_ud->getStringForKey("s", "fallback"), "fallback");
    // The file name is appended directly to the writable directory, with no separator added.
    EXPECT_EQ(_ud->getFilePath(), _dir + "UserDefault.sqlite");
}

TEST_F(UserDefaultTest, ValuesSurviveReopeningAndOverwrite)
{
    struct Case {
        std::string key;
        int i;
        double d;
        std::string s;
    };
    // The explicit length 10 keeps the bytes behind the embedded NUL; without it the string would
    // end after "nul".
    const std::vector<Case> cases = {
        {"key_save_bullet1", INT_MAX, 0.1, ""},
        {"key_save_bullet2", INT_MIN, -1e300, "Bạn nhận được 500 xu"},
        {"it's \"quoted\"", -1, 3.0, std::string("nul\0inside", 10)},
        // Key and value that would break SQL built from strings.
        {"x'); DROP TABLE data; --", 7, 2.5, "' OR '1'='1"},
        {"%s%d?1", 0, 0.0, "?2 :key @v $x"},
        {"", 42, 4.0, "empty key"},
    };
    // A key holds one value whatever its type, so the suffixes give each case three separate rows,
    // such as "key_save_bullet1#i" and "key_save_bullet1#d".
    for (const Case& c : cases) {
        _ud->setIntegerForKey(c.key + "#i", 999);
        _ud->setIntegerForKey(c.key + "#i", c.i); // overwrite
        _ud->setDoubleForKey(c.key + "#d", c.d);
        _ud->setStringForKey(c.key + "#s", c.s);
    }
    _ud->setBoolForKey("flag", true);
    _ud->setFloatForKey("vol", 0.3f);

    UserDefault::purgeForTests();
    // The defaults passed here (5, 5.0, "default") occur in none of the cases, so a lost row
    // cannot pass as a stored one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(_ud->getIntegerForKey(c.key + "#i", 5), c.i);
        EXPECT_EQ(_ud->getDoubleForKey(c.key + "#d", 5.0), c.d);
        EXPECT_EQ(_ud->getStringForKey(c.key + "#s", "default"), c.s);
    }
    EXPECT_TRUE(_ud->getBoolForKey("flag", false));
    // Compared exactly: widening a float to double and narrowing it again loses nothing, so 0.3f
    // has to come back as the same float.
    EXPECT_EQ(_ud->getFloatForKey("vol", 0.0f), 0.3f);
    // The injection-looking key did not match other rows or drop the table.
    EXPECT_EQ(_ud->getIntegerForKey("x", -7), -7);
    EXPECT_EQ(_ud->getIntegerForKey("key_save_bullet1#i", 0), INT_MAX);

    _ud->deleteValueForKey("flag");
    EXPECT_FALSE(_ud->getBoolForKey("flag", false));
}

TEST_F(UserDefaultTest, ReadsAcrossTypesOnlyWhereMeaningful)
{
    _ud->setStringForKey("text", "12");
    _ud->setIntegerForKey("number", 12);
    _ud->setDoubleForKey("real", 2.75);
    EXPECT_EQ(_ud->getIntegerForKey("text", -1), -1); // text is not a number
    EXPECT_FALSE(_ud->getBoolForKey("text", false));
    // The conversion goes one way: a number reads as text, while the text "12" above gives the
    // caller's default.
    EXPECT_EQ(_ud->getStringForKey("number", "d"), "12");
    EXPECT_DOUBLE_EQ(_ud->getDoubleForKey("number", 0.0), 12.0);
    EXPECT_TRUE(_ud->getBoolForKey("number", false));
    // The fraction is cut off, not rounded: 2.75 gives 2, where rounding would give 3.
    EXPECT_EQ(_ud->getIntegerForKey("real", 0), 2);
}

TEST_F(UserDefaultTest, FollowsTheWritablePath)
{
    _ud->setIntegerForKey("k", 1);
    const std::string other = testenv::makeTempDir("userdefault-other");
    FileUtils::getInstance()->setWritablePath(other);
    // The same object switches files on the next access after a path change, without a purge; -1
    // shows that the new directory has its own store.
    EXPECT_EQ(_ud->getIntegerForKey("k", -1), -1);
    _ud->setIntegerForKey("k", 2);
    FileUtils::getInstance()->setWritablePath(_dir);
    EXPECT_EQ(_ud->getIntegerForKey("k", -1), 1);
    FileUtils::getInstance()->setWritablePath(other);
    EXPECT_EQ(_ud->getIntegerForKey("k", -1), 2);
}

TEST_F(UserDefaultTest, SecondProcessReadsWhatFirstWroteAndBack)
{
    _ud->setIntegerForKey("key_save_coin", 1234);
    _ud->setBoolForKey("key_save_bg_music", false);
    _ud->setStringForKey("name", "Việt");
    _ud->setFloatForKey("vmusicapp", 0.25f);

    const int childSaw = inChild([] {
        UserDefault* ud = UserDefault::getInstance();
        // Failures travel as the exit status: each mismatch adds one, so at most 4, well within
        // the 0..255 a status can carry. An EXPECT failing in the child would not reach the
        // parent's results.
        int bad = 0;
        bad += ud->getIntegerForKey("key_save_coin", 0) != 1234;
        bad += ud->getBoolForKey("key_save_bg_music", true) != false;
        bad += ud->getStringForKey("name", "") != "Việt";
        bad += ud->getFloatForKey("vmusicapp", 1.0f) != 0.25f;
        ud->setIntegerForKey("key_save_maxlevel", 9);
        ud->setStringForKey("from_child", "ok");
        return bad;
    });
    EXPECT_EQ(childSaw, 0) << "values the child could not read back";
    EXPECT_EQ(_ud->getIntegerForKey("key_save_maxlevel", 1), 9);
    EXPECT_EQ(_ud->getStringForKey("from_child", ""), "ok");
}

TEST_F(UserDefaultTest, ChildKilledMidWriteLoopLeavesAnOpenableStore)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    UserDefault::purgeForTests();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipeFds[0]);
        UserDefault::purgeForTests();
        UserDefault* ud = UserDefault::getInstance();
        // The order matters to the checks below: counter, then text, then the report. The loop has
        // no normal end; it stops by the kill or by a failed report.
        for (int i = 1;; ++i) {
            ud->setIntegerForKey("counter", i);
            ud->setStringForKey("text", "v" + std::to_string(i));
            // Reported only once both writes have returned, i.e. are durable.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    }
    // While the parent held a write end open, the draining loop after the kill would never see end
    // of file and would block.
    close(pipeFds[1]);
    int last = 0;
    int value = 0;
    // Let it write for a while, then kill it between (or inside) SQLite calls.
    while (last < 150 && read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Reports still in the pipe were written before the kill, too.
    while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    close(pipeFds[0]);
    ASSERT_GE(last, 150);

    engine::LogCapture log;
    // With 200 as the last report, 201 is also valid: the child may have died after that write
    // committed but before reporting it.
    const int counter = _ud->getIntegerForKey("counter", -1);
    // At most the one write in flight when the signal landed went past the last report.
    EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last reported " << last;
    const std::string text = _ud->getStringForKey("text", "");
    // The text is written after the counter, so it may be one behind: a kill between the two
    // writes leaves counter 201 with "v200".
    EXPECT_TRUE(text == "v" + std::to_string(counter) || text == "v" + std::to_string(counter - 1)) << text;
    EXPECT_FALSE(log.contains("moved unusable")) << "the store was treated as broken";
    _ud->setIntegerForKey("counter", 0);
    EXPECT_EQ(_ud->getIntegerForKey("counter", -1), 0);
}

// One kind of unusable store; bytes is ignored when asDirectory is set.
struct BrokenStoreCase {
    const char* name;
    bool asDirectory; // a directory where the file should be: cannot be opened at all
    std::string bytes;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const BrokenStoreCase& c, std::ostream* os) { *os << c.name; }

class UserDefaultBroken : public UserDefaultTest, public ::testing::WithParamInterface<BrokenStoreCase> {};

TEST_P(UserDefaultBroken, IsMovedAsideAndAFreshStoreStarts)
{
    const BrokenStoreCase& c = GetParam();
    // The damage has to be in place before the first access through _ud, since opening is when it
    // is detected.
    const std::string path = _dir + "UserDefault.sqlite";
    if (c.asDirectory) {
        ASSERT_TRUE(FileUtils::getInstance()->createDirectory(path));
    } else {
        std::ofstream(path, std::ios::binary) << c.bytes;
    }

    engine::LogCapture log;
    // This read opens the store, moves the damaged one aside and answers from the empty
    // replacement, hence the default.
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", 77), 77);
    EXPECT_TRUE(log.contains(path)) << "the log names the file";
    EXPECT_TRUE(log.contains("moved unusable"));
    EXPECT_FALSE(log.contains("is locked")) << "damage is not waited for as a lock";
    _ud->setIntegerForKey("key_save_coin", 5);
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", 77), 5);
    UserDefault::purgeForTests();
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", 77), 5);

    int brokenCopies = 0;
    for (const std::string& name : dirEntries()) brokenCopies += name.rfind("UserDefault.sqlite.broken-", 0) == 0;
    // At least one, because a log kept beside a moved store ends in "-wal" and matches the same
    // prefix.
    EXPECT_GE(brokenCopies, 1);
}

// A valid header followed by garbage: opens, then fails on the first page read.
std::string headerThenGarbage()
{
    // Both literals contain NUL bytes, so their lengths are given explicitly.
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    // resize() fills only what lies behind the 24 header bytes, up to 12288 bytes in total.
    bytes.resize(4096 * 3, '\x5A');
    return bytes;
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, UserDefaultBroken,
    ::testing::Values(BrokenStoreCase{"text_file", false, std::string(3000, 'x')},
                      BrokenStoreCase{"damaged_pages", false, headerThenGarbage()},
                      BrokenStoreCase{"directory_in_the_way", true, ""}),
    [](const ::testing::TestParamInfo<BrokenStoreCase>& tc) { return std::string(tc.param.name); });

} // namespace
