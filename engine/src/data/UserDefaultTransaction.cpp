/*
 * Nests transactions on one connection by counting depth: level 1 is a real BEGIN IMMEDIATE,
 * deeper levels are savepoints. A begin raises the depth even when it returns false, so each one
 * must be paired with a commit or rollback. A failed begin or release sets _txFailed, after which
 * the outermost commit rolls everything back. Ending the outermost level clears the owner and
 * wakes the waiters on _transactionEnded; the Transaction object does the pairing by scope.
 */
#include <sqlite3.h>
#include <string>

#include "UserDefaultSql.h"
#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"

namespace engine {

using userdefault::isBusy;
using userdefault::kTag;

namespace {
// Level 1 uses BEGIN, so the first savepoint is "tx2". Begin builds the name after raising the
// depth, and commit and rollback before lowering it, so the names agree.
std::string savepointName(int depth) { return "tx" + std::to_string(depth); }
} // namespace

bool UserDefault::beginTransaction()
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (_txDepth > 0) {
        ++_txDepth;
        if (_txFailed || !_txStarted) return false;
        const std::string sql = "SAVEPOINT " + savepointName(_txDepth);
        if (userdefault::exec(_db, sql.c_str(), _openPath) != SQLITE_OK) {
            _txFailed = true;
            return false;
        }
        return true;
    }
    const bool open = ensureOpen();
    _txDepth = 1;
    _txOwner = std::this_thread::get_id();
    _txFailed = false;
    _txStarted = false;
    if (!open) {
        ENGINE_LOGE(kTag, "store unavailable: the transaction cannot start and its writes will be dropped");
        _txFailed = true;
        return false;
    }
    // IMMEDIATE takes the write lock now, so no write inside can meet a busy store halfway through.
    for (int attempt = 1; attempt <= _busyAttempts; ++attempt) {
        const int rc = userdefault::exec(_db, "BEGIN IMMEDIATE", _openPath);
        if (rc == SQLITE_OK) {
            _txStarted = true;
            return true;
        }
        if (!isBusy(rc)) break;
        ENGINE_LOGW(kTag, "'%s' is busy; waiting again to start a transaction", _openPath.c_str());
    }
    ENGINE_LOGE(kTag, "the transaction on '%s' cannot start; its writes will be dropped", _openPath.c_str());
    _txFailed = true;
    return false;
}

bool UserDefault::commitTransaction()
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (_txDepth == 0) {
        ENGINE_LOGE(kTag, "commit without a transaction");
        return false;
    }
    if (_txDepth > 1) {
        const int depth = _txDepth--;
        if (_txFailed || !_txStarted) return false;
        // RELEASE only merges the savepoint into the level around it; nothing is durable until the
        // outermost COMMIT.
        const std::string sql = "RELEASE " + savepointName(depth);
        if (userdefault::exec(_db, sql.c_str(), _openPath) != SQLITE_OK) {
            _txFailed = true;
            return false;
        }
        return true;
    }
    bool committed = false;
    if (_txStarted && !_txFailed) {
        committed = userdefault::exec(_db, "COMMIT", _openPath) == SQLITE_OK;
        // forgetRestored leaves keys in the set while a transaction is open, so the set is
        // reloaded once the deletes are final.
        if (committed) loadRestored();
    }
    if (_txStarted && !committed) {
        ENGINE_LOGE(kTag, "transaction on '%s' rolled back: not every write inside succeeded", _openPath.c_str());
        if (sqlite3_get_autocommit(_db) == 0) userdefault::exec(_db, "ROLLBACK", _openPath);
        loadRestored();
    }
    _txDepth = 0;
    _txStarted = false;
    _txFailed = false;
    _txOwner = std::thread::id();
    if (committed) checkpointIfDue();
    // Unlocked before notifying, so that a woken thread can take the mutex straight away.
    lock.unlock();
    _transactionEnded.notify_all();
    return committed;
}

bool UserDefault::rollbackTransaction()
{
    std::unique_lock<std::mutex> lock = lockForCall();
    if (_txDepth == 0) {
        ENGINE_LOGE(kTag, "rollback without a transaction");
        return false;
    }
    if (_txDepth > 1) {
        const std::string name = savepointName(_txDepth--);
        if (_txStarted && !_txFailed) {
            // ROLLBACK TO undoes the writes but leaves the savepoint on SQLite's stack; RELEASE
            // then removes it.
            const std::string sql = "ROLLBACK TO " + name + "; RELEASE " + name;
            if (userdefault::exec(_db, sql.c_str(), _openPath) != SQLITE_OK) _txFailed = true;
        }
        return true;
    }
    if (_txStarted && sqlite3_get_autocommit(_db) == 0) {
        userdefault::exec(_db, "ROLLBACK", _openPath);
        loadRestored();
    }
    _txDepth = 0;
    _txStarted = false;
    _txFailed = false;
    _txOwner = std::thread::id();
    lock.unlock();
    _transactionEnded.notify_all();
    return true;
}

// True only on the thread that began the transaction, and also for one that failed to start but
// has not been ended yet.
bool UserDefault::isInTransaction() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _txDepth > 0 && _txOwner == std::this_thread::get_id();
}

UserDefault::Transaction::Transaction() : _began(UserDefault::getInstance()->beginTransaction()) {}

// Covers early returns and exceptions. commit and rollback clear _open first, so the level is not
// ended twice.
UserDefault::Transaction::~Transaction()
{
    if (_open) UserDefault::getInstance()->rollbackTransaction();
}

bool UserDefault::Transaction::commit()
{
    if (!_open) return false;
    _open = false;
    return UserDefault::getInstance()->commitTransaction();
}

void UserDefault::Transaction::rollback()
{
    if (!_open) return;
    _open = false;
    UserDefault::getInstance()->rollbackTransaction();
}

} // namespace engine
