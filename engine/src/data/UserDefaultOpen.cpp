#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Copies of damaged logs are named "<store>.broken-<ms>-wal" with no "<store>.broken-<ms>" beside them (that
// pair is a whole store moved aside). Keeps the newest `keep` copies, so repeated damage cannot fill the disk.
void pruneLogCopies(const std::string& path, size_t keep)
{
    const std::string folder = directoryOf(path);
    const std::string prefix = path.substr(folder.size()) + ".broken-";
    std::vector<std::pair<long long, std::string>> copies;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string stamp = name.substr(prefix.size(), name.size() - prefix.size() - 4);
            if (name.compare(name.size() - 4, 4, "-wal") != 0 ||
                stamp.find_first_not_of("0123456789") != std::string::npos || stamp.size() > 18) {
                continue;
            }
            struct stat st {};
            if (::stat((folder + prefix + stamp).c_str(), &st) == 0) continue;
            copies.emplace_back(std::stoll(stamp), folder + name);
        }
        ::closedir(dir);
    }
    if (copies.size() <= keep) return;
    std::sort(copies.begin(), copies.end());
    for (size_t i = 0; i + keep < copies.size(); ++i) {
        if (::unlink(copies[i].second.c_str()) == 0) {
            ENGINE_LOGI(kTag, "removed the old copy '%s' of a damaged log", copies[i].second.c_str());
        }
    }
}

// A log SQLite would read only in part loses its later writes without a word: say so and keep a copy. A log that
// ends inside its last frame is what a kill in the middle of a commit leaves: that commit never returned, and
// SQLite drops it by design, so nothing acknowledged is lost.
void checkWal(const std::string& path)
{
    const userdefault::WalReport report = userdefault::inspectWal(path + "-wal");
    if (report.cutShort) {
        ENGINE_LOGI(kTag, "the write-ahead log of '%s' %s: the commit in progress when the store was last left "
                          "is dropped; its %d whole frames count", path.c_str(), report.why.c_str(),
            report.validFrames);
    }
    if (!report.damaged) return;
    const std::string copy = path + ".broken-" + std::to_string(Clock::nowMillis()) + "-wal";
    const bool copied = copyFile(path + "-wal", copy);
    ENGINE_LOGE(kTag, "the write-ahead log of '%s' is damaged: %s; writes past its %d readable frames are lost%s%s",
        path.c_str(), report.why.c_str(), report.validFrames, copied ? "; a copy is kept at " : "",
        copied ? copy.c_str() : "");
    if (copied) pruneLogCopies(path, userdefault::kKeptLogCopies);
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
    _logPages = 0;
    _checkpointAt = kCheckpointPages;
}

bool UserDefault::ensureOpen()
{
    // A transaction stays on the connection it started on, even if the writable path changes meanwhile.
    if (_txDepth > 0) return _db != nullptr;
    const std::string path = getFilePath();
    if (_db && _openPath == path) return true;
    close();
    // A store that could not be opened or recreated stays closed until the path changes,
    // so a broken disk logs once instead of on every get. One that stayed locked through the whole wait is
    // tried again only by isAvailable(), so no other call waits for it again.
    if (path == _failedPath || path == _lockedPath) return false;
    if (openAt(path, false)) {
        _failedPath.clear();
        return true;
    }
    return false;
}

bool UserDefault::isAvailable()
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (_txDepth > 0) return _db != nullptr;
    const std::string path = getFilePath();
    if (path != _lockedPath) return ensureOpen();
    close(); // a connection left on another path
    return openAt(path, true);
}

bool UserDefault::isOpen() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _db && _openPath == getFilePath();
}

int UserDefault::onLogCommitted(void* self, sqlite3*, const char*, int pages)
{
    static_cast<UserDefault*>(self)->_logPages = pages;
    return SQLITE_OK;
}

void UserDefault::checkpointIfDue()
{
    if (!_db || _txDepth > 0 || _logPages < _checkpointAt) return;
    // One that cannot finish now (a reader in another process) is tried again once the log has grown as much again.
    _checkpointAt = checkpointLocked() ? kCheckpointPages : _logPages + kCheckpointPages;
}

bool UserDefault::openAndCheck(const std::string& path, sqlite3** out, int* failure, bool retry)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        ENGINE_LOGE(kTag, "cannot open '%s': %s", path.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, retry ? 0 : _busyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        // The store checkpoints itself (checkpointIfDue, checkpoint, closeStore) and refreshes the backup each
        // time; a checkpoint made by SQLite on its own, at a commit or at close, would leave the backup older.
        // The hook replaces SQLite's automatic checkpoint and only counts the log's pages.
        sqlite3_wal_hook(db, &UserDefault::onLogCommitted, this);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // WAL + FULL: each commit is fsynced into the log before sqlite3_step returns.
        rc = userdefault::exec(db, "PRAGMA journal_mode=WAL", path, retry);
        if (rc == SQLITE_OK) rc = userdefault::exec(db, "PRAGMA synchronous=FULL", path, retry);
        if (rc == SQLITE_OK) {
            rc = userdefault::exec(
                db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value)", path, retry);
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
        } else if (!retry || !isBusy(rc)) {
            ENGINE_LOGE(kTag, "integrity check of '%s' failed: %s", path.c_str(), sqlite3_errmsg(db));
        }
    }
    *failure = static_cast<int>(classify(rc));
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, _busyTimeoutMs);
        *out = db;
        return true;
    }
    sqlite3_close_v2(db);
    return false;
}

bool UserDefault::openAt(const std::string& path, bool retry)
{
    sqlite3* db = nullptr;
    int failure = static_cast<int>(Failure::None);
    if (isDirectory(path)) {
        ENGINE_LOGE(kTag, "'%s' is a directory, not a store", path.c_str());
        failure = static_cast<int>(Failure::Corrupt);
    } else {
        // Looked at before the first wait only: a retry comes every second while the store is locked.
        if (!retry) checkWal(path);
        const int attempts = retry ? 1 : _busyAttempts;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            if (openAndCheck(path, &db, &failure, retry)) break;
            if (failure != static_cast<int>(Failure::Busy)) break;
            ENGINE_LOGW(kTag, "'%s' is locked by another connection; waiting again (%d of %d)", path.c_str(),
                attempt, attempts);
        }
    }
    if (failure == static_cast<int>(Failure::Busy)) {
        if (!retry) {
            ENGINE_LOGE(kTag, "'%s' stays locked by another connection: the store is unavailable until it is free "
                              "again, nothing was discarded", path.c_str());
        }
        _lockedPath = path;
        return false;
    }
    if (retry) ENGINE_LOGI(kTag, "'%s' is free again", path.c_str());
    _lockedPath.clear();
    switch (static_cast<Failure>(failure)) {
    case Failure::None:
    case Failure::Busy: break;
    case Failure::Other:
        ENGINE_LOGE(kTag, "'%s' cannot be used; it is left as it is", path.c_str());
        _failedPath = path;
        return false;
    case Failure::Corrupt: {
        const std::string broken = moveAside(path);
        ENGINE_LOGW(kTag, "starting a fresh store at '%s'", path.c_str());
        if (!openAndCheck(path, &db, &failure, false)) {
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
    // Backup first: killed between the two, the backup is newer than the main file, never older.
    writeBackup();
    int logFrames = 0;
    int done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
    if (rc != SQLITE_OK) {
        ENGINE_LOGW(kTag, "checkpoint of '%s' did not complete: %s", _openPath.c_str(), sqlite3_errmsg(_db));
        return false;
    }
    _logPages = 0;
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
    _lockedPath.clear();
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
