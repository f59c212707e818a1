/*
 * Turns write refusal on and off by running SQL on the store through a short-lived connection.
 * refuseStoreWrites() builds one trigger per event in kEvents and healStoreWrites() drops triggers
 * by the same names, so the two must keep sharing that list and the refuse_ prefix.
 */
#include "StoreWriteRefusal.h"

#include <sqlite3.h>

namespace testenv {

namespace {

constexpr const char* kEvents[] = {"INSERT", "UPDATE", "DELETE"};

bool execOnStore(const std::string& databasePath, const std::string& sql, std::string* error)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
    } else if (error) {
        *error = "cannot open " + databasePath + ": " + sqlite3_errstr(rc);
    }
    // A failed open can still hand back a handle, so the close runs on both paths.
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

} // namespace

bool refuseStoreWrites(const std::string& databasePath, const std::string& keyPattern, std::string* error)
{
    std::string sql;
    for (const std::string event : kEvents) {
        // SQLite gives a delete trigger only the OLD row; for an update, NEW tests the key being
        // written.
        const std::string row = event == "DELETE" ? "OLD" : "NEW";
        sql += "CREATE TRIGGER refuse_" + event + " BEFORE " + event + " ON data WHEN " + row + ".key LIKE '" +
               keyPattern + "' BEGIN SELECT RAISE(ABORT, 'write refused'); END;";
    }
    return execOnStore(databasePath, sql, error);
}

bool healStoreWrites(const std::string& databasePath, std::string* error)
{
    std::string sql;
    for (const std::string event : kEvents) sql += "DROP TRIGGER IF EXISTS refuse_" + event + ";";
    return execOnStore(databasePath, sql, error);
}

} // namespace testenv
