#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "UserDefaultSql.h"
#include "UserDefaultWal.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"

namespace engine {

using userdefault::isBusy;
using userdefault::isCorrupt;
using userdefault::kTag;
using userdefault::Statement;

namespace {
enum class Failure { None, Busy, Corrupt, Other };

Failure classify(int rc)
{
    if (rc == SQLITE_OK) return Failure::None;
    if (isBusy(rc)) return Failure::Busy;
    if (isCorrupt(rc)) return Failure::Corrupt;
    return Failure::Other;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool copyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[65536];
    size_t n = 0;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
    std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    return ok;
}

bool fsyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Moves the database and its log aside so a fresh store can start; keeps the old bytes for salvage and for
// anyone who wants to look at them. The shared-memory index is only a cache of the log and is dropped.
std::string moveAside(const std::string& path)
{
    const std::string broken = path + ".broken-" + std::to_string(Clock::nowMillis());
    for (const char* extra : {"", "-wal"}) {
        const std::string from = path + extra;
        const std::string to = broken + extra;
        if (std::rename(from.c_str(), to.c_str()) == 0) {
            ENGINE_LOGW(kTag, "moved unusable '%s' to '%s'", from.c_str(), to.c_str());
        } else if (errno != ENOENT) {
            ENGINE_LOGE(kTag, "cannot move unusable '%s' aside: %s", from.c_str(), std::strerror(errno));
        }
    }
    ::unlink((path + "-shm").c_str());
    return broken;
}

// A log SQLite would read only in part loses its later writes without a word: say so and keep a copy.
void checkWal(const std::string& path)
{
    const userdefault::WalReport report = userdefault::inspectWal(path + "-wal");
    if (!report.damaged) return;
    const std::string copy = path + ".broken-" + std::to_string(Clock::nowMillis()) + "-wal";
    const bool copied = copyFile(path + "-wal", copy);
    ENGINE_LOGE(kTag, "the write-ahead log of '%s' is damaged: %s; writes past its %d readable frames are lost%s%s",
        path.c_str(), report.why.c_str(), report.validFrames, copied ? "; a copy is kept at " : "",
        copied ? copy.c_str() : "");
}
} // namespace

void UserDefault::close()
{
    if (_txStarted) {
        ENGINE_LOGE(kTag, "store closed inside a transaction: it is rolled back");
        _txStarted = false;
        _txFailed = true;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _openPath.clear();
    _restoredKeys.clear();
}

bool UserDefault::ensureOpen()
{
    // A transaction stays on the connection it started on, even if the writable path changes meanwhile.
    if (_txDepth > 0) return _db != nullptr;
    const std::string path = getFilePath();
    if (_db && _openPath == path) return true;
    close();
    // A store that could not be opened or recreated stays closed until the path changes,
    // so a broken disk logs once instead of on every get. A busy one is tried again on the next call.
    if (path == _failedPath) return false;
    if (openAt(path)) {
        _failedPath.clear();
        return true;
    }
    return false;
}

bool UserDefault::openAndCheck(const std::string& path, sqlite3** out, int* failure)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        ENGINE_LOGE(kTag, "cannot open '%s': %s", path.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, userdefault::kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        // WAL + FULL: each commit is fsynced into the log before sqlite3_step returns.
        rc = userdefault::exec(db, "PRAGMA journal_mode=WAL", path);
        if (rc == SQLITE_OK) rc = userdefault::exec(db, "PRAGMA synchronous=FULL", path);
        if (rc == SQLITE_OK) {
            rc = userdefault::exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value)", path);
        }
    }
    if (rc == SQLITE_OK) {
        Statement check(db, "PRAGMA quick_check");
        rc = check.get() ? sqlite3_step(check.get()) : check.prepareResult();
        if (rc == SQLITE_ROW) {
            const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            rc = answer && std::strcmp(answer, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK) {
                ENGINE_LOGE(kTag, "'%s' fails its integrity check: %s", path.c_str(), answer ? answer : "?");
            }
        } else {
            ENGINE_LOGE(kTag, "integrity check of '%s' failed: %s", path.c_str(), sqlite3_errmsg(db));
        }
    }
    *failure = static_cast<int>(classify(rc));
    if (rc == SQLITE_OK) {
        *out = db;
        return true;
    }
    sqlite3_close_v2(db);
    return false;
}

bool UserDefault::openAt(const std::string& path)
{
    sqlite3* db = nullptr;
    int failure = static_cast<int>(Failure::None);
    if (isDirectory(path)) {
        ENGINE_LOGE(kTag, "'%s' is a directory, not a store", path.c_str());
        failure = static_cast<int>(Failure::Corrupt);
    } else {
        checkWal(path);
        for (int attempt = 1; attempt <= userdefault::kBusyAttempts; ++attempt) {
            if (openAndCheck(path, &db, &failure)) break;
            if (failure != static_cast<int>(Failure::Busy)) break;
            ENGINE_LOGW(kTag, "'%s' is locked by another connection; waiting again (%d of %d)", path.c_str(),
                attempt, userdefault::kBusyAttempts);
        }
    }
    switch (static_cast<Failure>(failure)) {
    case Failure::None: break;
    case Failure::Busy:
        ENGINE_LOGE(kTag, "'%s' stays locked by another connection: the store is unavailable for now, nothing "
                          "was discarded", path.c_str());
        return false;
    case Failure::Other:
        ENGINE_LOGE(kTag, "'%s' cannot be used; it is left as it is", path.c_str());
        _failedPath = path;
        return false;
    case Failure::Corrupt: {
        const std::string broken = moveAside(path);
        ENGINE_LOGW(kTag, "starting a fresh store at '%s'", path.c_str());
        if (!openAndCheck(path, &db, &failure)) {
            _failedPath = path;
            return false;
        }
        _db = db;
        _openPath = path;
        recoverFrom(broken);
        loadRestored();
        dropRestoredProtected();
        return true;
    }
    }
    _db = db;
    _openPath = path;
    loadRestored();
    dropRestoredProtected();
    return true;
}

bool UserDefault::checkpointLocked()
{
    if (!_db || _txDepth > 0) return false;
    int logFrames = 0;
    int done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
    if (rc != SQLITE_OK) {
        ENGINE_LOGW(kTag, "checkpoint of '%s' did not complete: %s", _openPath.c_str(), sqlite3_errmsg(_db));
        return false;
    }
    writeBackup();
    return true;
}

bool UserDefault::checkpoint()
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (_txDepth > 0) {
        ENGINE_LOGW(kTag, "no checkpoint inside a transaction");
        return false;
    }
    return ensureOpen() && checkpointLocked();
}

void UserDefault::closeStore()
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (_txDepth > 0 && _txStarted && _db) {
        ENGINE_LOGE(kTag, "store closed inside a transaction: it is rolled back");
        userdefault::exec(_db, "ROLLBACK", _openPath);
        _txStarted = false;
        _txFailed = true;
    }
    checkpointLocked();
    close();
    _failedPath.clear();
}

void UserDefault::writeBackup()
{
    const std::string target = _openPath + ".bak";
    const std::string temp = target + ".tmp";
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", _db, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = finish;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    // The copy would say WAL like its source; a plain rollback-journal file can be read without side files.
    if (rc == SQLITE_OK) rc = userdefault::exec(copy, "PRAGMA journal_mode=DELETE", temp);
    const std::string why = rc == SQLITE_OK ? "" : (copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    sqlite3_close_v2(copy);
    // write, fsync, rename, fsync the folder: the backup is either the old one or the new one, whole.
    if (rc == SQLITE_OK && fsyncPath(temp, O_RDONLY) && std::rename(temp.c_str(), target.c_str()) == 0) {
        fsyncPath(directoryOf(target), O_RDONLY | O_DIRECTORY);
        return;
    }
    ENGINE_LOGW(kTag, "the backup '%s' could not be refreshed: %s", target.c_str(),
        why.empty() ? std::strerror(errno) : why.c_str());
    ::unlink(temp.c_str());
}

} // namespace engine
