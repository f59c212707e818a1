// A second process that holds a store locked: rungun_store_locker <database file>. It takes the file in SQLite's
// EXCLUSIVE locking mode (which shuts readers out too, even in WAL mode), prints "held" and a newline, and keeps
// the lock until its standard input ends; then it closes the file and exits 0.
#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rungun_store_locker <database file>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "rungun_store_locker: cannot open '%s'\n", argv[1]);
        return 3;
    }
    sqlite3_busy_timeout(db, 10000);
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, &error) !=
        SQLITE_OK) {
        std::fprintf(stderr, "rungun_store_locker: cannot lock '%s': %s\n", argv[1], error ? error : "?");
        return 4;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char buffer[64];
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    sqlite3_close(db);
    return 0;
}
