#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/data/UserDefault.h"

/// Writes of `key` to the saved store fail until this ends: a trigger put on the store's file through a second
/// connection, as a full disk or an I/O error would make SQLite refuse the write.
class StoreWriteFails {
public:
    explicit StoreWriteFails(const std::string& key)
    {
        EXPECT_EQ(sqlite3_open(engine::UserDefault::getInstance()->getFilePath().c_str(), &db_), SQLITE_OK);
        const std::string when = " ON data WHEN NEW.key = '" + key + "' BEGIN SELECT RAISE(ABORT, 'write refused'); END;";
        exec("CREATE TRIGGER refuse_insert BEFORE INSERT" + when);
        exec("CREATE TRIGGER refuse_update BEFORE UPDATE" + when);
    }
    ~StoreWriteFails()
    {
        exec("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
        sqlite3_close(db_);
    }
    StoreWriteFails(const StoreWriteFails&) = delete;
    StoreWriteFails& operator=(const StoreWriteFails&) = delete;

private:
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3* db_ = nullptr;
};
