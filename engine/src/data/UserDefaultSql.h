#pragma once

// Helpers shared by the UserDefault sources: statements, result classes and file names.
#include <cstddef>
#include <sqlite3.h>
#include <string>

namespace engine {
namespace userdefault {

extern const char* const kTag;
// Copies of damaged write-ahead logs kept beside the store, newest first.
constexpr size_t kKeptLogCopies = 3;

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

inline bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
inline bool isCorrupt(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Runs `sql`; logs and returns the SQLite result on failure (a busy store is not logged when `quietBusy`).
int exec(sqlite3* db, const char* sql, const std::string& path, bool quietBusy = false);

} // namespace userdefault
} // namespace engine
