/*
 * These tests drive the key-value store through its transactions: committed, rolled back, nested,
 * failed, waited on by another thread and cut off by a killed process. A transaction is opened
 * either with beginTransaction() or by a UserDefault::Transaction object, which rolls back when
 * its scope ends without a commit. Most tests then call purgeForTests(), which closes the store,
 * so that the reads that follow show what was kept and not what was still open.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "UserDefaultFixture.h"
#include "engine/base/LogCapture.h"

using engine::UserDefault;

namespace {

using UserDefaultTransactionTest = UserDefaultTest;

// The coin value goes 100, 600 (committed), 0 (rolled back by the scope) and 1 (rolled back by the
// call), so 600 is the only result that fits.
TEST_F(UserDefaultTransactionTest, CommitAppliesEveryWriteAndRollbackNone)
{
    _ud->setIntegerForKey("key_save_coin", 100);
    _ud->setStringForKey("pending", "order-7");

    ASSERT_TRUE(_ud->beginTransaction());
    EXPECT_TRUE(_ud->isInTransaction());
    _ud->setIntegerForKey("key_save_coin", 600);
    // Together with its neighbours this covers an overwrite, a delete and an insert in one commit.
    // The scope below tries the same three kinds of change for the rollback.
    _ud->deleteValueForKey("pending");
    _ud->setStringForKey("seen", "order-7");
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 600) << "reads inside see the transaction's writes";
    ASSERT_TRUE(_ud->commitTransaction());
    EXPECT_FALSE(_ud->isInTransaction());

    {
        UserDefault::Transaction tx;
        ASSERT_TRUE(tx.began());
        _ud->setIntegerForKey("key_save_coin", 0);
        _ud->setStringForKey("pending", "order-8");
        _ud->deleteValueForKey("seen");
    } // rolled back by the scope
    ASSERT_TRUE(_ud->beginTransaction());
    _ud->setIntegerForKey("key_save_coin", 1);
    EXPECT_TRUE(_ud->rollbackTransaction());
    EXPECT_FALSE(_ud->rollbackTransaction()) << "nothing left to roll back";
    EXPECT_FALSE(_ud->commitTransaction()) << "nothing left to commit";

    UserDefault::purgeForTests();
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 600);
    // The default tells a deleted key from one that still holds a string.
    EXPECT_EQ(_ud->getStringForKey("pending", "none"), "none");
    EXPECT_EQ(_ud->getStringForKey("seen"), "order-7");
}

// The first inner scope ends without a commit and loses a=2 and b=2, while the second commits c=3.
// What remains is the outer a=1 plus c=3.
TEST_F(UserDefaultTransactionTest, InnerRollbackUndoesOnlyTheInnerWrites)
{
    UserDefault::Transaction outer;
    _ud->setIntegerForKey("a", 1);
    {
        UserDefault::Transaction inner;
        ASSERT_TRUE(inner.began());
        _ud->setIntegerForKey("a", 2);
        _ud->setIntegerForKey("b", 2);
    }
    {
        UserDefault::Transaction inner;
        _ud->setIntegerForKey("c", 3);
        // Committing the inner level must leave the outer one open, since outer.commit() still has
        // to succeed afterwards.
        EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(_ud->getIntegerForKey("a"), 1);
    EXPECT_EQ(_ud->getIntegerForKey("b", -1), -1);
    ASSERT_TRUE(outer.commit());
    UserDefault::purgeForTests();
    EXPECT_EQ(_ud->getIntegerForKey("a"), 1);
    EXPECT_EQ(_ud->getIntegerForKey("b", -1), -1);
    EXPECT_EQ(_ud->getIntegerForKey("c"), 3);
}

// The stored 10 has to outlive three failed transactions, which try to write 20, 25 and 30.
TEST_F(UserDefaultTransactionTest, AFailedTransactionAppliesNothingAndItsCommitSaysSo)
{
    _ud->setIntegerForKey("key_save_coin", 10);
    engine::LogCapture log;
    {
        // Closed under the transaction: the writes before are rolled back, the ones after dropped.
        UserDefault::Transaction tx;
        _ud->setIntegerForKey("key_save_coin", 20);
        UserDefault::purgeForTests();
        // The failed state must outlast the closed store. Otherwise this write would reopen it and
        // be applied on its own, outside any transaction.
        _ud->setStringForKey("pending", "x");
        EXPECT_FALSE(_ud->beginTransaction()) << "a transaction nested in a failed one cannot start";
        EXPECT_FALSE(_ud->commitTransaction());
        EXPECT_FALSE(tx.commit());
    }
    {
        // The same, ended by the scope instead of a commit.
        UserDefault::Transaction tx;
        _ud->setIntegerForKey("key_save_coin", 25);
        UserDefault::purgeForTests();
    }
    EXPECT_FALSE(_ud->isInTransaction());
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 10);
    EXPECT_EQ(_ud->getStringForKey("pending", "none"), "none");
    EXPECT_TRUE(log.contains("rolled back"));

    // A store that cannot open (a file where its folder should be): the transaction starts failed and must
    // still be ended.
    std::ofstream(_dir + "file") << "x";
    // The temporary stream above is closed at the end of its statement, so the plain file is on
    // disk before the path starts to run through it.
    engine::FileUtils::getInstance()->setWritablePath(_dir + "file/folder/");
    {
        UserDefault::Transaction tx;
        EXPECT_FALSE(tx.began());
        _ud->setIntegerForKey("key_save_coin", 30);
        EXPECT_FALSE(tx.commit());
    }
    EXPECT_FALSE(_ud->isInTransaction());
    engine::FileUtils::getInstance()->setWritablePath(_dir);
    // Read from the original folder again: the 30 was dropped and not kept back for the next store
    // that opens.
    EXPECT_EQ(_ud->getIntegerForKey("key_save_coin"), 10);
}

TEST_F(UserDefaultTransactionTest, OtherThreadsWaitAndAreNotPartOfIt)
{
    // The rollback pass has to come first. After a commit "mine" would stay stored as 1, and the
    // rollback pass could no longer expect the default -1.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "ended by a commit" : "ended by a rollback");
        const std::string theirs = commit ? "theirs_after_commit" : "theirs_after_rollback";
        ASSERT_TRUE(_ud->beginTransaction());
        _ud->setIntegerForKey("mine", commit ? 1 : 0);
        std::atomic<bool> written{false};
        std::thread other([&] {
            UserDefault::getInstance()->setIntegerForKey(theirs, 2);
            written = true;
        });
        // Gives the other thread time to reach its write. If it is slow to start, the check below
        // still passes, so a loaded machine causes no false failure.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(written.load()) << "a write from another thread went into the open transaction";
        EXPECT_TRUE(commit ? _ud->commitTransaction() : _ud->rollbackTransaction());
        // Bounded: a waiter that is never woken fails the test instead of hanging it.
        for (int i = 0; i < 500 && !written.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop above waits at most 500 times 10 ms, about 5 s.
        ASSERT_TRUE(written.load()) << "the waiting thread was not woken when the transaction ended";
        other.join();
        EXPECT_EQ(_ud->getIntegerForKey("mine", -1), commit ? 1 : -1);
        // The other thread's value is there even after the rollback, so it was written outside
        // this transaction.
        EXPECT_EQ(_ud->getIntegerForKey(theirs, -1), 2);
    }
}

// A kill before the commit leaves none of the writes; a kill right after it leaves all of them.
TEST_F(UserDefaultTransactionTest, KilledProcessLeavesAllOrNothing)
{
    // Killed before the commit comes first, because the committed pass leaves all 50 keys in the
    // store and would spoil a count of 0.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after commit" : "killed before commit");
        // Closed before fork(), so that the child does not share an open store with its parent,
        // and the parent's later reads open it afresh.
        UserDefault::purgeForTests();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            UserDefault::purgeForTests();
            UserDefault* ud = UserDefault::getInstance();
            ud->beginTransaction();
            // The values run from 1 to 50. None is 0, so the default 0 used in the count below
            // cannot pass for a stored value.
            for (int i = 0; i < 50; ++i) ud->setIntegerForKey("k" + std::to_string(i), i + 1);
            // _exit() skips the exit handlers and test teardown inherited from the parent. The
            // parent notices the early end because its read() then returns 0 instead of 1.
            if (commit && !ud->commitTransaction()) _exit(3);
            const char done = 'd';
            if (write(fds[1], &done, 1) != 1) _exit(4);
            // Keeps the child alive, with its transaction still open in the uncommitted case,
            // until SIGKILL ends it without running any cleanup.
            pause();
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies early gives end of
        // file instead of a read() that blocks forever.
        close(fds[1]);
        char done = 0;
        ASSERT_EQ(read(fds[0], &done, 1), 1);
        close(fds[0]);
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before the store is opened here.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        int present = 0;
        for (int i = 0; i < 50; ++i) present += _ud->getIntegerForKey("k" + std::to_string(i), 0) == i + 1;
        EXPECT_EQ(present, commit ? 50 : 0);
    }
}

} // namespace
