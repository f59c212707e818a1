#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../data/UserDefaultFixture.h"
#include "engine/base/LogCapture.h"

using engine::UserDefault;

namespace {

using StoreKillLoop = UserDefaultTest;

// Child: credits in transactions (count and coins move together), checkpointing now and then so kills also
// land inside checkpoints and backup copies. Each commit is reported on the pipe once it has returned.
[[noreturn]] void creditForever(int reportFd)
{
    UserDefault* ud = UserDefault::getInstance();
    for (;;) {
        UserDefault::Transaction credit;
        const int count = ud->getIntegerForKey("count") + 1;
        ud->setIntegerForKey("count", count);
        ud->setIntegerForKey("coins", ud->getIntegerForKey("coins") + 10);
        ud->setStringForKey("last_order", "order-" + std::to_string(count));
        if (!credit.commit()) _exit(3);
        if (write(reportFd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) _exit(4);
        if (count % 7 == 0 && !ud->checkpoint()) _exit(5);
    }
}

TEST_F(StoreKillLoop, SigkillAtAnyMomentNeitherLosesNorDoublesACredit)
{
    std::mt19937 random(20261230); // fixed seed: the same kill times on every run
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int acknowledged = 0;
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        UserDefault::purgeForTests();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            UserDefault::purgeForTests();
            creditForever(fds[1]);
        }
        close(fds[1]);
        // Wait for the child's first commit, so every round kills a writer at work however loaded the machine.
        int first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        acknowledged = first;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        int value = 0;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) acknowledged = value;
        close(fds[0]);

        engine::LogCapture log;
        const int count = _ud->getIntegerForKey("count");
        // The commit in flight when the signal landed may or may not have reached the disk.
        ASSERT_TRUE(count == acknowledged || count == acknowledged + 1)
            << "count " << count << ", last acknowledged " << acknowledged;
        ASSERT_EQ(_ud->getIntegerForKey("coins"), 10 * count) << "a credit was split by the kill";
        ASSERT_EQ(_ud->getStringForKey("last_order"), count ? "order-" + std::to_string(count) : "");
        ASSERT_FALSE(log.contains("moved unusable")) << "a killed writer left a store treated as broken";
        // A commit cut off mid-write is no damage: no alarm, no copy of the log.
        ASSERT_FALSE(log.contains("is damaged"));
        for (const std::string& name : dirEntries()) ASSERT_EQ(name.find(".broken-"), std::string::npos) << name;
        acknowledged = count;
    }
    EXPECT_GE(acknowledged, 250) << "every round committed at least once";
}

} // namespace
