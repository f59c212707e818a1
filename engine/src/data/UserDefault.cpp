#include "engine/data/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

namespace {
const char* const kTag = "UserDefault";
const char* const kFileName = "UserDefault.sqlite";
// Long enough for another process's commit (fsync included) to finish on a slow disk.
const int kBusyTimeoutMs = 5000;

// Owns one prepared statement for the length of a call.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
        if (_rc != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return _stmt; }
    int prepareResult() const { return _rc; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

bool execSimple(sqlite3* db, const char* sql, const std::string& path)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        ENGINE_LOGE(kTag, "'%s' on '%s' failed: %s", sql, path.c_str(), error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Moves the database and its WAL side files aside so a fresh store can start; keeps the old bytes for
// anyone who wants to look at them.
void moveAside(const std::string& path)
{
    const std::string suffix = ".broken-" + std::to_string(Clock::nowMillis());
    for (const char* extra : {"", "-wal", "-shm"}) {
        const std::string from = path + extra;
        const std::string to = path + suffix + extra;
        if (std::rename(from.c_str(), to.c_str()) == 0) {
            ENGINE_LOGW(kTag, "moved unusable '%s' to '%s'", from.c_str(), to.c_str());
        } else if (errno != ENOENT) {
            ENGINE_LOGE(kTag, "cannot move unusable '%s' aside: %s", from.c_str(), std::strerror(errno));
        }
    }
}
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
    std::lock_guard<std::mutex> lock(self->_mutex);
    self->close();
    self->_failedPath.clear();
}

UserDefault::~UserDefault() { close(); }

std::string UserDefault::getFilePath() const { return FileUtils::getInstance()->getWritablePath() + kFileName; }

void UserDefault::close()
{
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _openPath.clear();
}

bool UserDefault::ensureOpen()
{
    const std::string path = getFilePath();
    if (_db && _openPath == path) return true;
    close();
    // A store that could not be opened or recreated stays closed until the path changes,
    // so a broken disk logs once instead of on every get.
    if (path == _failedPath) return false;
    if (openAt(path, true)) {
        _failedPath.clear();
        return true;
    }
    _failedPath = path;
    return false;
}

bool UserDefault::openAt(const std::string& path, bool allowRecovery)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok) {
        ENGINE_LOGE(kTag, "cannot open '%s': %s", path.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    if (ok) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        // WAL + FULL: each commit is fsynced into the log before sqlite3_step returns.
        ok = execSimple(db, "PRAGMA journal_mode=WAL", path) && execSimple(db, "PRAGMA synchronous=FULL", path) &&
             execSimple(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value)", path);
    }
    if (ok) {
        Statement check(db, "PRAGMA quick_check");
        ok = check.get() && sqlite3_step(check.get()) == SQLITE_ROW;
        if (ok) {
            const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            ok = answer && std::strcmp(answer, "ok") == 0;
            if (!ok) ENGINE_LOGE(kTag, "'%s' fails its integrity check: %s", path.c_str(), answer ? answer : "?");
        } else {
            ENGINE_LOGE(kTag, "integrity check of '%s' failed: %s", path.c_str(), sqlite3_errmsg(db));
        }
    }
    if (ok) {
        _db = db;
        _openPath = path;
        return true;
    }
    sqlite3_close_v2(db);
    if (!allowRecovery) return false;
    moveAside(path);
    ENGINE_LOGW(kTag, "starting a fresh store at '%s'", path.c_str());
    return openAt(path, false);
}

namespace {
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
} // namespace

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Integer)) return defaultValue;
    return sqlite3_column_double(stmt.get(), 0) != 0.0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    std::lock_guard<std::mutex> lock(_mutex);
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
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Real)) return defaultValue;
    return sqlite3_column_double(stmt.get(), 0);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) return defaultValue;
    Statement stmt(_db, kSelect);
    if (!findValue(_db, stmt.get(), key, Want::Text)) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    const int size = sqlite3_column_bytes(stmt.get(), 0);
    return text ? std::string(text, static_cast<size_t>(size)) : defaultValue;
}

namespace {
template <typename Bind>
void upsert(sqlite3* db, const std::string& key, Bind bindValue)
{
    Statement stmt(db, kUpsert);
    if (!stmt.get()) {
        ENGINE_LOGE(kTag, "cannot prepare write of key '%s': %s", key.c_str(), sqlite3_errmsg(db));
        return;
    }
    sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bindValue(stmt.get());
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) ENGINE_LOGE(kTag, "writing key '%s' failed: %s", key.c_str(), sqlite3_errmsg(db));
}
} // namespace

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) {
        ENGINE_LOGE(kTag, "store unavailable; key '%s' not saved", key.c_str());
        return;
    }
    upsert(_db, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) {
        ENGINE_LOGE(kTag, "store unavailable; key '%s' not saved", key.c_str());
        return;
    }
    upsert(_db, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void UserDefault::setFloatForKey(const std::string& key, float value) { setDoubleForKey(key, value); }

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) {
        ENGINE_LOGE(kTag, "store unavailable; key '%s' not saved", key.c_str());
        return;
    }
    upsert(_db, key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) {
        ENGINE_LOGE(kTag, "store unavailable; key '%s' not saved", key.c_str());
        return;
    }
    upsert(_db, key, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!ensureOpen()) return;
    Statement stmt(_db, "DELETE FROM data WHERE key = ?1");
    if (!stmt.get()) return;
    sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
        ENGINE_LOGE(kTag, "deleting key '%s' failed: %s", key.c_str(), sqlite3_errmsg(_db));
    }
}

} // namespace engine
