#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "UserDefaultFixture.h"
#include "TestEnv.h"
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"

using engine::UserDefault;
using userdefaulttest::readFile;
using userdefaulttest::writeFile;

namespace {

constexpr int kRows = 300;
constexpr size_t kPage = 4096;

std::string oldValue(int i) { return "old-value-" + std::to_string(i) + std::string(40, '.'); }
std::string newValue(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "new-value-%04d", i);
    return text + std::string(40, '.');
}

class UserDefaultDamageTest : public UserDefaultTest {
protected:
    void SetUp() override
    {
        UserDefaultTest::SetUp();
        _path = _ud->getFilePath();
        _ud->addProtectedKey("iap_pending");
        _ud->addProtectedKeyPrefix("iap_seen_");
    }

    int countBroken(const std::string& suffix) const
    {
        int n = 0;
        for (const std::string& name : dirEntries()) {
            n += name.rfind("UserDefault.sqlite.broken-", 0) == 0 && name.size() >= suffix.size() &&
                 name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        }
        return n;
    }

    // A history whose backup is older than the main file: a purchase was pending when the backup was taken
    // and has been credited since.
    void buildHistoryWithStaleBackup()
    {
        for (int i = 0; i < kRows; ++i) _ud->setStringForKey("old_" + std::to_string(i), oldValue(i));
        _ud->setStringForKey("iap_pending", "order-1");
        _ud->setIntegerForKey("iap_seen_order-0", 1);
        _ud->setIntegerForKey("key_save_coin", 100);
        _ud->closeStore();
        const std::string stale = readFile(_ud->getBackupPath());
        ASSERT_FALSE(stale.empty());
        {
            UserDefault::Transaction credit;
            _ud->setIntegerForKey("key_save_coin", 600);
            _ud->deleteValueForKey("iap_pending");
            _ud->setIntegerForKey("iap_seen_order-1", 1);
            ASSERT_TRUE(credit.commit());
        }
        for (int i = 0; i < kRows; ++i) _ud->setStringForKey("new_" + std::to_string(i), newValue(i));
        _ud->closeStore();
        writeFile(_ud->getBackupPath(), stale);
    }

    int countPresent(const char* prefix, std::string (*value)(int))
    {
        int n = 0;
        for (int i = 0; i < kRows; ++i) n += _ud->getStringForKey(prefix + std::to_string(i), "") == value(i);
        return n;
    }

    std::string _path;
};

TEST_F(UserDefaultDamageTest, OneBadPageIsSalvagedAroundAndFilledFromTheBackup)
{
    buildHistoryWithStaleBackup();
    std::string bytes = readFile(_path);
    const size_t at = bytes.find(newValue(150));
    ASSERT_NE(at, std::string::npos);
    const size_t page = at / kPage * kPage;
    bytes.replace(page, kPage, std::string(kPage, '\xA5'));
    writeFile(_path, bytes);

    engine::LogCapture log;
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 600) << "salvaged from the damaged file, not the backup";
    EXPECT_TRUE(log.contains("moved unusable '" + _path + "'"));
    EXPECT_TRUE(log.contains("recovered"));
    EXPECT_EQ(countBroken("") - countBroken("-wal"), 1) << "the damaged file is kept: " << testing::PrintToString(dirEntries());

    EXPECT_EQ(countPresent("old_", oldValue), kRows) << "rows on the bad page came back from the backup";
    const int fresh = countPresent("new_", newValue);
    EXPECT_LT(fresh, kRows) << "the rows of the bad page are not in the backup";
    EXPECT_GE(fresh, kRows - 100) << "rows behind the bad page were read too";
    EXPECT_EQ(_ud->getStringForKey("iap_pending", "none"), "none") << "a stale pending purchase came back";
    EXPECT_EQ(_ud->getIntegerForKey("iap_seen_order-0"), 1);
    EXPECT_EQ(_ud->getIntegerForKey("iap_seen_order-1"), 1);
    EXPECT_TRUE(log.contains("protected key 'iap_pending' could not be salvaged"));

    UserDefault::purgeForTests();
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 600) << "the recovered store is the store now";
}

TEST_F(UserDefaultDamageTest, AnUnreadableMainFileIsRebuiltFromTheBackupExceptProtectedKeys)
{
    buildHistoryWithStaleBackup();
    writeFile(_path, std::string(readFile(_path).size(), '\x5A'));

    engine::LogCapture log;
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 100) << "the best copy left is the backup";
    EXPECT_EQ(countPresent("old_", oldValue), kRows);
    EXPECT_EQ(countPresent("new_", newValue), 0);
    EXPECT_EQ(_ud->getStringForKey("iap_pending", "none"), "none");
    EXPECT_EQ(_ud->getIntegerForKey("iap_seen_order-0", -1), -1);
    EXPECT_TRUE(log.contains("protected key 'iap_pending' could not be salvaged"));
    EXPECT_TRUE(log.contains("protected key 'iap_seen_order-0' could not be salvaged"));
}

TEST_F(UserDefaultDamageTest, KeysProtectedOnlyAfterTheRecoveryLoseTheirBackupValue)
{
    buildHistoryWithStaleBackup();
    writeFile(_path, std::string(readFile(_path).size(), '\x5A'));
    UserDefault::purgeForTests();
    // A fresh process: the shop registers its keys only after something else opened the store.
    const int status = inChild([] {
        UserDefault* ud = UserDefault::getInstance();
        int bad = ud->getStringForKey("old_1", "") != oldValue(1);
        ud->setStringForKey("report_owed", "written after the recovery");
        engine::LogCapture log;
        ud->addProtectedKeyPrefix("old_");
        ud->addProtectedKey("report_owed");
        bad += ud->getStringForKey("old_1", "none") != "none";
        bad += ud->getStringForKey("report_owed", "") != "written after the recovery";
        bad += !log.contains("protected key 'old_1' had been filled from the backup");
        return bad;
    });
    EXPECT_EQ(status, 0);
}

// A second process holds the store's exclusive lock longer than one busy wait.
TEST_F(UserDefaultDamageTest, AStoreLockedFor8SecondsIsWaitedForNotDiscarded)
{
    _ud->setIntegerForKey("key_save_coin", 4321);
    _ud->closeStore();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        sqlite3* db = nullptr;
        if (sqlite3_open(_path.c_str(), &db) != SQLITE_OK) _exit(2);
        const char* lock = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "UPDATE data SET value = value WHERE key = 'key_save_coin'; COMMIT;";
        if (sqlite3_exec(db, lock, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
        const char held = 'h';
        if (write(fds[1], &held, 1) != 1) _exit(4);
        sleep(8);
        sqlite3_close(db);
        _exit(0);
    }
    close(fds[1]);
    char held = 0;
    ASSERT_EQ(read(fds[0], &held, 1), 1);
    close(fds[0]);

    engine::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), 4321);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(log.contains("is locked by another connection"));
    EXPECT_FALSE(log.contains("moved unusable"));
    EXPECT_EQ(countBroken(""), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    _ud->setIntegerForKey("key_save_coin", 1);
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin", -1), 1);
}

struct WalDamage {
    const char* name;
    const char* logged;
    bool framesBeforeCount; // false when the whole log is unreadable
    // Damages the log bytes; frames are 24 + 4096 bytes after a 32-byte header.
    void (*damage)(std::string* wal);
};

void PrintTo(const WalDamage& c, std::ostream* os) { *os << c.name; }

class UserDefaultWalDamage : public UserDefaultDamageTest, public ::testing::WithParamInterface<WalDamage> {};

// A process that ends without closing leaves its recent writes in the log only; returns the log's bytes.
std::string writeAndLeave(const std::string& path)
{
    UserDefault::purgeForTests();
    const pid_t pid = fork();
    if (pid == 0) {
        UserDefault* ud = UserDefault::getInstance();
        for (int i = 0; i < 20; ++i) ud->setStringForKey("k" + std::to_string(i), newValue(i));
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return readFile(path + "-wal");
}

TEST_P(UserDefaultWalDamage, IsLoggedAndKeptNotSilentlyDropped)
{
    const std::string walPath = _path + "-wal";
    std::string wal = writeAndLeave(_path);
    ASSERT_GT(wal.size(), 32u + 10 * (24 + kPage)) << "the writes are in the log";
    GetParam().damage(&wal);
    writeFile(walPath, wal);

    engine::LogCapture log;
    if (GetParam().framesBeforeCount) {
        EXPECT_EQ(_ud->getStringForKey("k0", ""), newValue(0)) << "frames before the damage still count";
    } else {
        EXPECT_EQ(_ud->getStringForKey("k0", "lost"), "lost");
    }
    EXPECT_TRUE(log.contains("write-ahead log of '" + _path + "' is damaged"));
    EXPECT_TRUE(log.contains(GetParam().logged));
    EXPECT_EQ(countBroken("-wal"), 1) << "a copy of the damaged log is kept";
    EXPECT_FALSE(log.contains("moved unusable"));
}

INSTANTIATE_TEST_SUITE_P(Table, UserDefaultWalDamage,
    ::testing::Values(
        WalDamage{"garbled_frame", "frame 6 is garbled", true,
            [](std::string* wal) { wal->replace(32 + 5 * (24 + kPage) + 24 + 100, 64, std::string(64, 'Z')); }},
        WalDamage{"bad_header", "not a write-ahead log header", false,
            [](std::string* wal) { wal->replace(0, 4, "JUNK"); }}),
    [](const ::testing::TestParamInfo<WalDamage>& tc) { return std::string(tc.param.name); });

TEST_F(UserDefaultDamageTest, RepeatedLogDamageKeepsOnlyTheNewestCopies)
{
    // A store moved aside earlier (a main file with its log) is not a log copy and stays.
    writeFile(_path + ".broken-5-wal", "log of a store moved aside");
    writeFile(_path + ".broken-5", "store moved aside");
    int64_t now = 1700000000000;
    engine::Clock::setSource([&now] { return now; });
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        now += 1000;
        std::string wal = writeAndLeave(_path);
        ASSERT_GT(wal.size(), 32u + 10 * (24 + kPage));
        wal.replace(32 + 5 * (24 + kPage) + 24 + 100, 64, std::string(64, 'Z'));
        writeFile(_path + "-wal", wal);
        engine::LogCapture log;
        EXPECT_EQ(_ud->getStringForKey("k0", ""), newValue(0));
        EXPECT_TRUE(log.contains("is damaged: frame 6 is garbled"));
        _ud->closeStore(); // the next round starts from an empty log
    }
    engine::Clock::setSource(nullptr);
    std::vector<std::string> copies;
    for (const std::string& name : dirEntries()) {
        if (name.rfind("UserDefault.sqlite.broken-17", 0) == 0) copies.push_back(name);
    }
    std::sort(copies.begin(), copies.end());
    const std::vector<std::string> newest = {"UserDefault.sqlite.broken-1700000003000-wal",
        "UserDefault.sqlite.broken-1700000004000-wal", "UserDefault.sqlite.broken-1700000005000-wal"};
    EXPECT_EQ(copies, newest);
    EXPECT_EQ(readFile(_path + ".broken-5-wal"), "log of a store moved aside");
    EXPECT_EQ(readFile(_path + ".broken-5"), "store moved aside");
}

// A kill in the middle of a commit leaves a log that ends inside the frame being written: SQLite drops that
// commit by design (it never returned), so nothing acknowledged is lost and there is nothing to alarm about.
struct LogEnd {
    const char* name;
    size_t intoFrame9; // bytes of frame 9 left after 8 whole frames
    bool cut;
};

void PrintTo(const LogEnd& c, std::ostream* os) { *os << c.name; }

class UserDefaultLogEnd : public UserDefaultDamageTest, public ::testing::WithParamInterface<LogEnd> {
protected:
    // No alarm: nothing at warning level or above, and no copy beside the store.
    void expectQuiet(const engine::LogCapture& log)
    {
        for (const engine::LogCapture::Line& line : log.lines()) {
            EXPECT_LT(static_cast<int>(line.level), static_cast<int>(engine::LogLevel::Warn)) << line.message;
        }
        EXPECT_EQ(countBroken(""), 0) << "no copy is kept: " << testing::PrintToString(dirEntries());
    }
};

TEST_P(UserDefaultLogEnd, IsTheTraceOfAKillMidCommitNotDamage)
{
    const LogEnd& c = GetParam();
    std::string wal = writeAndLeave(_path);
    ASSERT_GT(wal.size(), 32u + 10 * (24 + kPage));
    wal.resize(32 + 8 * (24 + kPage) + c.intoFrame9);
    writeFile(_path + "-wal", wal);

    engine::LogCapture log;
    EXPECT_EQ(_ud->getStringForKey("k0", ""), newValue(0)) << "the whole frames count";
    EXPECT_EQ(log.contains("ends inside"), c.cut);
    if (c.cut) {
        EXPECT_TRUE(log.contains("write-ahead log of '" + _path + "' ends inside frame 9"));
    }
    expectQuiet(log);
}

INSTANTIATE_TEST_SUITE_P(Table, UserDefaultLogEnd,
    ::testing::Values(LogEnd{"whole_frames", 0, false}, LogEnd{"cut_in_the_frame_header", 10, true},
        LogEnd{"cut_in_the_page", 1000, true}, LogEnd{"one_byte_short", 24 + kPage - 1, true}),
    [](const ::testing::TestParamInfo<LogEnd>& tc) { return std::string(tc.param.name); });

// Another connection's checkpoint lets the next commit start the log again from its first frame, over frames of
// the older generation that stay behind it: SQLite ignores those by their salts, and so does the check.
TEST_F(UserDefaultLogEnd, ALogStartedAgainOverOlderFramesIsNoDamage)
{
    UserDefault::purgeForTests();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        UserDefault* ud = UserDefault::getInstance();
        for (int i = 0; i < 20; ++i) ud->setStringForKey("k" + std::to_string(i), newValue(i));
        sqlite3* other = nullptr;
        if (sqlite3_open(ud->getFilePath().c_str(), &other) != SQLITE_OK) _exit(2);
        if (sqlite3_exec(other, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
        sqlite3_close(other);
        ud->setStringForKey("after", "restarted");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(readFile(_path + "-wal").size(), 32u + 10 * (24 + kPage)) << "older frames stay behind the new ones";

    engine::LogCapture log;
    EXPECT_EQ(_ud->getStringForKey("after", ""), "restarted");
    EXPECT_EQ(_ud->getStringForKey("k19", ""), newValue(19));
    EXPECT_FALSE(log.contains("ends inside"));
    expectQuiet(log);
}

// The backup is no older than the main file, also after the checkpoints the store makes on its own; so damage to
// the first page (the file's header) or the second (the root of the table), which leaves nothing readable,
// costs at most the commits since the last checkpoint.
struct PageDamage {
    int page;
    bool closed; // the writer closed the store (as a change of writable path does) rather than being killed
};

void PrintTo(const PageDamage& c, std::ostream* os)
{
    *os << "page " << c.page << (c.closed ? ", closed" : ", killed");
}

class UserDefaultPageDamage : public UserDefaultDamageTest, public ::testing::WithParamInterface<PageDamage> {};

TEST_P(UserDefaultPageDamage, CoinsComeBackAtLeastAsNewAsTheLastCheckpoint)
{
    const PageDamage& c = GetParam();
    // Enough rows that the table's root is an inner page that coin updates do not touch.
    for (int i = 0; i < kRows; ++i) _ud->setStringForKey("old_" + std::to_string(i), oldValue(i));
    _ud->setIntegerForKey("key_save_coin", 100);
    _ud->closeStore(); // the backup holds 100
    // 1,500 commits, more log pages than one automatic checkpoint's threshold, then a kill or a close.
    UserDefault::purgeForTests();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        UserDefault* ud = UserDefault::getInstance();
        for (int coins = 101; coins <= 1600; ++coins) ud->setIntegerForKey("key_save_coin", coins);
        if (c.closed) UserDefault::purgeForTests();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // What the main file alone holds is what the last checkpoint put there.
    const std::string alone = testenv::makeTempDir("page_damage_alone") + "main.sqlite";
    writeFile(alone, readFile(_path));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(alone.c_str(), &db), SQLITE_OK);
    int checkpointed = -1;
    sqlite3_exec(db, "SELECT value FROM data WHERE key = 'key_save_coin'",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &checkpointed, nullptr);
    sqlite3_close(db);
    ASSERT_GT(checkpointed, 100) << "a checkpoint ran after the last backup by closeStore";

    std::string bytes = readFile(_path);
    const size_t page = static_cast<size_t>(c.page - 1) * kPage;
    ASSERT_GE(bytes.size(), page + kPage);
    bytes.replace(page, kPage, std::string(kPage, '\xA5'));
    writeFile(_path, bytes);

    engine::LogCapture log;
    const int coins = _ud->getIntegerForKey("key_save_coin", -1);
    EXPECT_TRUE(log.contains("moved unusable")) << "the damage was found";
    EXPECT_GE(coins, checkpointed) << "the coins rolled back past the last checkpoint";
    EXPECT_LE(coins, 1600);
    EXPECT_EQ(countPresent("old_", oldValue), kRows);
}

INSTANTIATE_TEST_SUITE_P(Pages, UserDefaultPageDamage,
    ::testing::Values(PageDamage{1, false}, PageDamage{2, false}, PageDamage{1, true}, PageDamage{2, true}),
    [](const ::testing::TestParamInfo<PageDamage>& tc) {
        return "page" + std::to_string(tc.param.page) + (tc.param.closed ? "_after_a_close" : "_after_a_kill");
    });

} // namespace
