#pragma once

#include <mutex>
#include <string>

struct sqlite3;

namespace engine {

/// Key-value store for settings and progress in the SQLite file "UserDefault.sqlite" under
/// FileUtils' writable path. A process-wide singleton; the database opens lazily and re-opens when the
/// writable path changes. Every setter is committed durably (WAL, synchronous=FULL) before it returns.
/// A missing key or an unusable file gives the caller's default; numeric getters read any number
/// stored (a text value gives the default), the string getter also reads numbers as text.
/// A corrupt or unreadable file is logged and moved aside, and a fresh store starts. Thread safe.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// Closes the database (the file stays); the next call opens it again. For tests and shutdown.
    static void purgeForTests();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Removes a key; later gets answer the default.
    void deleteValueForKey(const std::string& key);
    /// Kept for callers that flush explicitly; every set is already durable.
    void flush() {}

    /// Full path of the database file in use (or that would be used).
    std::string getFilePath() const;

private:
    UserDefault() = default;
    ~UserDefault();
    bool ensureOpen();
    bool openAt(const std::string& path, bool allowRecovery);
    void close();

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::string _openPath;
    std::string _failedPath;
};

} // namespace engine
