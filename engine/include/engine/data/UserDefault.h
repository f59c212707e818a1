#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace engine {

/// Key-value store for settings and progress in the SQLite file "UserDefault.sqlite" under
/// FileUtils' writable path. A process-wide singleton; the database opens lazily and re-opens when the
/// writable path changes. Every setter is committed durably (WAL, synchronous=FULL) before it returns,
/// unless a transaction is open, in which case it becomes durable with the transaction's commit.
/// A missing key or an unusable file gives the caller's default; numeric getters read any number
/// stored (a text value gives the default), the string getter also reads numbers as text.
///
/// Damage: only a corrupt file (SQLite reports corruption or "not a database", or the quick check fails)
/// is moved aside as "UserDefault.sqlite.broken-<ms>"; the rows that still read are salvaged into a fresh
/// store and keys still missing are filled from the last-good backup ("UserDefault.sqlite.bak"), except
/// protected keys (see addProtectedKey). The store checkpoints its log itself (when it reaches
/// kCheckpointPages pages, on checkpoint() and at closeStore()) and refreshes the backup before each
/// checkpoint, so the backup is never older than the main file.
///
/// A store busy or locked by another connection is waited for (kBusyAttempts waits of kBusyTimeoutMs), never
/// discarded. When the start-up wait runs out the store stays unavailable: calls answer at once (getters the
/// caller's default, setters not saved, transactions failed) until isAvailable() finds it free again. Thread safe.
class UserDefault {
public:
    /// One busy wait, in milliseconds: long enough for another process's commit (fsync included) on a slow disk.
    static constexpr int kBusyTimeoutMs = 5000;
    /// Busy waits before an open or a write gives up (nothing is discarded then).
    static constexpr int kBusyAttempts = 4;
    /// Log pages after which a commit checkpoints (SQLite's own automatic threshold, which is turned off).
    static constexpr int kCheckpointPages = 1000;

    static UserDefault* getInstance();
    /// Closes the database (the file and its log stay) without a checkpoint; the next call opens it again.
    /// For tests.
    static void purgeForTests();
    /// Replaces the busy waits (kBusyAttempts x kBusyTimeoutMs) so tests can outlast them; 0 attempts restores
    /// the shipped waits. For tests.
    static void setBusyWaitForTests(int timeoutMs, int attempts);

    /// True when the store answers: open, or opened now. Once the start-up wait has run out on a locked store,
    /// this is the only call that tries it again (one attempt without a wait), so the store comes back only
    /// when its user asks for it, never in the middle of a read-modify-write.
    bool isAvailable();
    /// True when the store is open right now; tries nothing.
    bool isOpen() const;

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
    /// Kept for callers that flush explicitly; every set outside a transaction is already durable.
    void flush() {}

    /// Starts a transaction owned by the calling thread: the sets and deletes that follow are applied all
    /// together or not at all. While it is open, calls from other threads wait. Calls nest (an inner
    /// rollback undoes only the inner writes). Every begin must be ended by commitTransaction() or
    /// rollbackTransaction(), also when it returned false: a transaction that could not start (store
    /// unavailable or locked for too long) stays open as a failed one, whose writes are dropped and whose
    /// commit returns false, so a money path never applies half of its writes.
    bool beginTransaction();
    /// Ends the innermost transaction. The outermost commit returns true only when every write inside
    /// succeeded and the whole is on disk; otherwise everything is rolled back and false returned.
    bool commitTransaction();
    /// Undoes the writes of the innermost transaction and ends it. False when none is open.
    bool rollbackTransaction();
    /// True when the calling thread has a transaction open.
    bool isInTransaction() const;

    /// A transaction for one scope: begins at construction, rolls back at destruction unless committed.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// False when the transaction could not start (its commit will fail).
        bool began() const { return _began; }
        bool commit();
        void rollback();

    private:
        bool _began = false;
        bool _open = true;
    };

    /// Marks a key that a money path keeps (a pending purchase, remembered transaction ids, reports owed):
    /// after damage it is taken only from the damaged file itself, never from the older backup, since a
    /// stale copy could credit twice. When it cannot be salvaged, the log says so.
    void addProtectedKey(const std::string& key);
    /// Marks every key that starts with `prefix` as protected.
    void addProtectedKeyPrefix(const std::string& prefix);
    bool isProtectedKey(const std::string& key) const;

    /// Moves the write-ahead log into the main file (truncating it) and refreshes the last-good backup.
    /// Called when the app goes to the background. False when the store is unavailable or busy.
    bool checkpoint();
    /// Checkpoints and closes the store; the next call opens it again. Called at a clean exit.
    void closeStore();

    /// Full path of the database file in use (or that would be used).
    std::string getFilePath() const;
    /// Full path of the last-good backup beside it.
    std::string getBackupPath() const;

private:
    UserDefault() = default;
    ~UserDefault();

    std::unique_lock<std::mutex> lockForCall() const;
    bool ensureOpen();
    // `retry`: one attempt without a wait and without logging a busy store, on a store already found locked.
    bool openAt(const std::string& path, bool retry);
    bool openAndCheck(const std::string& path, sqlite3** out, int* failure, bool retry);
    static int onLogCommitted(void* self, sqlite3* db, const char* name, int pages);
    // After a commit outside any transaction: checkpoints once the log has grown to kCheckpointPages.
    void checkpointIfDue();
    void recoverFrom(const std::string& brokenPath);
    void loadRestored();
    void dropRestoredProtected();
    void forgetRestored(const std::string& key);
    bool checkpointLocked();
    void writeBackup();
    void close();
    bool isProtectedLocked(const std::string& key) const;
    // Runs one write statement; in a transaction a failure poisons it.
    template <typename Bind>
    void write(const char* sql, const std::string& key, Bind bindValue);

    mutable std::mutex _mutex;
    mutable std::condition_variable _transactionEnded;
    sqlite3* _db = nullptr;
    std::string _openPath;
    std::string _failedPath;
    // The start-up wait ran out on this path: only isAvailable() tries it again.
    std::string _lockedPath;
    int _busyTimeoutMs = kBusyTimeoutMs;
    int _busyAttempts = kBusyAttempts;
    int _logPages = 0;      // pages in the log after the last commit
    int _checkpointAt = kCheckpointPages;

    int _txDepth = 0;
    bool _txFailed = false;
    bool _txStarted = false; // the outermost BEGIN succeeded on _db
    std::thread::id _txOwner;

    std::set<std::string> _protectedKeys;
    std::vector<std::string> _protectedPrefixes;
    // Keys filled from the backup after damage and not written since (also kept in the table "restored").
    std::set<std::string> _restoredKeys;
};

} // namespace engine
