/*
 * Rebuilds a key-value store from a damaged SQLite file and its ".bak" copy. recoverFrom reads
 * both into maps, lets rows from the damaged file win, and writes the result to _db in one
 * transaction. Keys filled from the backup are listed in the table restored, which loadRestored
 * mirrors in _restoredKeys. Protected keys are not filled from the backup, and registering a key
 * or prefix later removes a matching backup value.
 */
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "UserDefaultSql.h"
#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"

namespace engine {

using userdefault::kTag;
using userdefault::Statement;

namespace {
// Copies made by sqlite3_value_dup must be released with sqlite3_value_free. The map owns them, so
// the rows outlive the statement and connection they came from.
struct ValueFree {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using Rows = std::map<std::string, std::unique_ptr<sqlite3_value, ValueFree>>;

// Reads every row that still reads: a forward scan stops at the first damaged page, so a backward scan
// picks up the rows behind it. Returns false when nothing at all could be read.
bool readRows(const std::string& path, const char* what, Rows* rows)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ENGINE_LOGW(kTag, "cannot open the %s '%s': %s", what, path.c_str(), db ? sqlite3_errmsg(db) : "?");
        sqlite3_close_v2(db);
        return false;
    }
    bool any = false;
    for (const char* sql : {"SELECT key, value FROM data", "SELECT key, value FROM data ORDER BY rowid DESC"}) {
        Statement stmt(db, sql);
        if (!stmt.get()) {
            ENGINE_LOGW(kTag, "the %s '%s' has no readable table: %s", what, path.c_str(), sqlite3_errmsg(db));
            break;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            if (!key) continue;
            std::string name(key, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
            // The first scan to deliver a key wins. With rows 1 to 9 and damage at 5, the forward
            // scan might give 1 to 4 and the backward one then adds 9 down to 6. On an intact file
            // the second scan finds only known keys.
            if (rows->count(name)) continue;
            any = true;
            (*rows)[name].reset(sqlite3_value_dup(sqlite3_column_value(stmt.get(), 1)));
        }
        if (rc != SQLITE_DONE) {
            ENGINE_LOGW(kTag, "reading the %s '%s' stopped at damage: %s", what, path.c_str(), sqlite3_errmsg(db));
        }
    }
    sqlite3_close_v2(db);
    // Reading rebuilt the log's shared-memory index beside the file; it is no data.
    ::unlink((path + "-shm").c_str());
    return any;
}

// Binds the value as SQLite held it, so its type survives the copy. It opens no transaction
// itself: the one in recoverFrom keeps the row and its mark together.
bool insertRow(sqlite3* db, const std::string& key, sqlite3_value* value, bool restored)
{
    Statement put(db, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)");
    if (!put.get()) return false;
    sqlite3_bind_text(put.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_value(put.get(), 2, value);
    if (sqlite3_step(put.get()) != SQLITE_DONE) return false;
    if (!restored) return true;
    Statement mark(db, "INSERT OR REPLACE INTO restored(key) VALUES(?1)");
    if (!mark.get()) return false;
    sqlite3_bind_text(mark.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(mark.get()) == SQLITE_DONE;
}
} // namespace

// Example: the damaged file yields a=1, the backup holds a=0, b=2 and a protected p=3. The store
// gets a=1 and b=2, only b is marked as restored, and p is logged as lost. _restoredKeys is not
// touched here; loadRestored brings it in line with the table.
void UserDefault::recoverFrom(const std::string& brokenPath)
{
    Rows salvaged;
    readRows(brokenPath, "damaged store", &salvaged);
    Rows backup;
    const std::string backupPath = _openPath + ".bak";
    readRows(backupPath, "backup", &backup);

    std::vector<std::string> protectedLost;
    for (const std::string& key : _protectedKeys) {
        if (!salvaged.count(key)) protectedLost.push_back(key);
    }
    int filled = 0;
    // ok carries the first failure forward: once it is false, the later inserts and the COMMIT are
    // skipped. filled may still count up, but it is logged only on success.
    bool ok = userdefault::exec(_db, "BEGIN IMMEDIATE", _openPath) == SQLITE_OK &&
              userdefault::exec(_db, "CREATE TABLE IF NOT EXISTS restored(key TEXT PRIMARY KEY NOT NULL)",
                  _openPath) == SQLITE_OK;
    for (const auto& row : salvaged) ok = ok && insertRow(_db, row.first, row.second.get(), false);
    for (const auto& row : backup) {
        if (salvaged.count(row.first)) continue;
        if (isProtectedLocked(row.first)) {
            // Exact protected keys missing from the salvage were listed above, so only keys
            // matched by a prefix are added; otherwise a key would be reported twice.
            if (!_protectedKeys.count(row.first)) protectedLost.push_back(row.first);
            continue;
        }
        ok = ok && insertRow(_db, row.first, row.second.get(), true);
        ++filled;
    }
    if (ok) ok = userdefault::exec(_db, "COMMIT", _openPath) == SQLITE_OK;
    if (!ok) {
        ENGINE_LOGE(kTag, "recovery into '%s' failed: %s; the damaged file stays at '%s'", _openPath.c_str(),
            sqlite3_errmsg(_db), brokenPath.c_str());
        // Autocommit is off only while a transaction is open. If BEGIN failed, or SQLite has
        // already rolled back by itself, a ROLLBACK would only be another error.
        if (sqlite3_get_autocommit(_db) == 0) userdefault::exec(_db, "ROLLBACK", _openPath);
        return;
    }
    ENGINE_LOGW(kTag, "recovered '%s': %zu keys salvaged from the damaged file '%s', %d filled from the backup '%s'",
        _openPath.c_str(), salvaged.size(), brokenPath.c_str(), filled, backupPath.c_str());
    for (const std::string& key : protectedLost) {
        ENGINE_LOGE(kTag, "protected key '%s' could not be salvaged from '%s' and is not taken from the older "
                          "backup", key.c_str(), brokenPath.c_str());
    }
}

// The set is rebuilt from the table; without a connection or without that table it ends up empty.
void UserDefault::loadRestored()
{
    _restoredKeys.clear();
    if (!_db) return;
    Statement exists(_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'restored'");
    if (!exists.get() || sqlite3_step(exists.get()) != SQLITE_ROW) return;
    Statement stmt(_db, "SELECT key FROM restored");
    while (stmt.get() && sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        if (key) _restoredKeys.insert(std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0))));
    }
}

void UserDefault::forgetRestored(const std::string& key)
{
    if (!_db || !_restoredKeys.count(key)) return;
    Statement stmt(_db, "DELETE FROM restored WHERE key = ?1");
    if (!stmt.get()) return;
    sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Kept in memory until the transaction holding this delete commits; a rollback reloads the set.
    if (sqlite3_step(stmt.get()) == SQLITE_DONE && _txDepth == 0) _restoredKeys.erase(key);
}

// A key registered as protected after the store was recovered must not keep a value from the backup.
void UserDefault::dropRestoredProtected()
{
    if (!_db) return;
    for (auto it = _restoredKeys.begin(); it != _restoredKeys.end();) {
        if (!isProtectedLocked(*it)) {
            ++it;
            continue;
        }
        bool ok = true;
        // The value goes before the mark: if the second delete fails, the key stays listed and the
        // next call tries again. Deleting a row that is already gone still ends in SQLITE_DONE.
        for (const char* sql : {"DELETE FROM data WHERE key = ?1", "DELETE FROM restored WHERE key = ?1"}) {
            Statement stmt(_db, sql);
            ok = ok && stmt.get();
            if (!ok) break;
            sqlite3_bind_text(stmt.get(), 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(stmt.get()) == SQLITE_DONE;
        }
        ENGINE_LOGE(kTag, "protected key '%s' had been filled from the backup after damage; %s", it->c_str(),
            ok ? "that value is removed" : "removing it failed");
        it = ok ? _restoredKeys.erase(it) : std::next(it);
    }
}

// The caller must already hold the lock, since std::mutex cannot be locked twice by one thread. A
// key shorter than a prefix does not match it: "ab" fails against "abc". An empty prefix matches
// every key.
bool UserDefault::isProtectedLocked(const std::string& key) const
{
    if (_protectedKeys.count(key)) return true;
    for (const std::string& prefix : _protectedPrefixes) {
        if (key.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

void UserDefault::addProtectedKey(const std::string& key)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    // Registered first, because dropRestoredProtected finds its matches through isProtectedLocked,
    // which reads this set.
    _protectedKeys.insert(key);
    dropRestoredProtected();
}

void UserDefault::addProtectedKeyPrefix(const std::string& prefix)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    _protectedPrefixes.push_back(prefix);
    dropRestoredProtected();
}

bool UserDefault::isProtectedKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return isProtectedLocked(key);
}

} // namespace engine
