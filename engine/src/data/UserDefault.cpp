#include "engine/data/UserDefault.h"

#include <climits>
#include <cstring>
#include <sqlite3.h>

#include "UserDefaultSql.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

using userdefault::isBusy;
using userdefault::kTag;
using userdefault::Statement;

namespace userdefault {
const char* const kTag = "UserDefault";

int exec(sqlite3* db, const char* sql, const std::string& path, bool quietBusy)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK && quietBusy && isBusy(rc)) {
        sqlite3_free(error);
    } else if (rc != SQLITE_OK) {
        ENGINE_LOGE(kTag, "'%s' on '%s' failed: %s", sql, path.c_str(), error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
    }
    return rc;
}
} // namespace userdefault

namespace {
const char* const kFileName = "UserDefault.sqlite";

enum class Want { Integer, Real, Text };

// Runs the lookup; true with the row's value column in `stmt` when the key holds a value of a usable type.
bool findValue(sqlite3* db, sqlite3_stmt* stmt, const std::string& key, Want want)
{
    if (!stmt) {
        ENGINE_LOGE(kTag, "cannot prepare lookup: %s", sqlite3_errmsg(db));
        return false;
    }
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        ENGINE_LOGE(kTag, "reading key '%s' failed: %s", key.c_str(), sqlite3_errmsg(db));
        return false;
    }
    const int type = sqlite3_column_type(stmt, 0);
    switch (want) {
    case Want::Integer:
    case Want::Real: return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    case Want::Text: return type == SQLITE_TEXT || type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    }
    return false;
}

const char* const kSelect = "SELECT value FROM data WHERE key = ?1";
const char* const kUpsert =
    "INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
const char* const kDelete = "DELETE FROM data WHERE key = ?1";
} // namespace

UserDefault* UserDefault::getInstance()
{
    // Leaked on purpose: saving may happen from static destructors at exit.
    static auto* instance = new UserDefault();
    return instance;
}

void UserDefault::purgeForTests()
{
    UserDefault* self = getInstance();
    std::unique_lock<std::mutex> lock = self->lockForCall();
    self->close();
    self->_failedPath.clear();
    self->_lockedPath.clear();
}

void UserDefault::setBusyWaitForTests(int timeoutMs, int attempts)
{
    UserDefault* self = getInstance();
    std::unique_lock<std::mutex> lock = self->lockForCall();
    self->_busyTimeoutMs = attempts > 0 ? timeoutMs : kBusyTimeoutMs;
    self->_busyAttempts = attempts > 0 ? attempts : kBusyAttempts;
    if (self->_db) sqlite3_busy_timeout(self->_db, self->_busyTimeoutMs);
}

UserDefault::~UserDefault() { close(); }

std::string UserDefault::getFilePath() const { return FileUtils::getInstance()->getWritablePath() + kFileName; }

std::string UserDefault::getBackupPath() const { return getFilePath() + ".bak"; }

std::unique_lock<std::mutex> UserDefault::lockForCall() const
{
    std::unique_lock<std::mutex> lock(_mutex);
    const std::thread::id self = std::this_thread::get_id();
    _transactionEnded.wait(lock, [&] { return _txDepth == 0 || _txOwner == self; });
    return lock;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Integer)) return defaultValue;
    return sqlite3_column_double(stmt.get(), 0) != 0.0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Integer)) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(stmt.get(), 0);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Real)) return defaultValue;
    return sqlite3_column_double(stmt.get(), 0);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Text)) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    const int size = sqlite3_column_bytes(stmt.get(), 0);
    return text ? std::string(text, static_cast<size_t>(size)) : defaultValue;
}

template <typename Bind>
void UserDefault::write(const char* sql, const std::string& key, Bind bindValue)
{
    if (_txDepth > 0 && _txFailed) {
        ENGINE_LOGE(kTag, "key '%s' not saved: its transaction has already failed", key.c_str());
        return;
    }
    bool ok = false;
    if (!ensureOpen()) {
        ENGINE_LOGE(kTag, "store unavailable; key '%s' not saved", key.c_str());
    } else {
        Statement stmt(_db, sql);
        if (!stmt.get()) {
            ENGINE_LOGE(kTag, "cannot prepare write of key '%s': %s", key.c_str(), sqlite3_errmsg(_db));
        } else {
            sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            bindValue(stmt.get());
            // Inside a transaction the write lock is already held, so only a lone write can meet a busy store.
            for (int attempt = 1;; ++attempt) {
                const int rc = sqlite3_step(stmt.get());
                if (rc == SQLITE_DONE) {
                    ok = true;
                    break;
                }
                const bool retry = isBusy(rc) && _txDepth == 0 && attempt < _busyAttempts;
                ENGINE_LOGE(kTag, "writing key '%s' failed: %s%s", key.c_str(), sqlite3_errmsg(_db),
                    retry ? " (busy: retrying)" : "");
                if (!retry) break;
                sqlite3_reset(stmt.get());
            }
        }
    }
    if (ok) {
        forgetRestored(key);
        if (_txDepth == 0) checkpointIfDue();
    } else if (_txDepth > 0) {
        _txFailed = true;
    }
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    write(kUpsert, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    write(kUpsert, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void UserDefault::setFloatForKey(const std::string& key, float value) { setDoubleForKey(key, value); }

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    write(kUpsert, key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    write(kUpsert, key, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    std::unique_lock<std::mutex> lock = lockForCall();
    write(kDelete, key, [](sqlite3_stmt*) {});
}

} // namespace engine
