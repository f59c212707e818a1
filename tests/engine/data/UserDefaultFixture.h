#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"

// Each test gets its own writable directory and a closed store, so every test opens the file itself.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _dir = testenv::makeTempDir("userdefault");
        engine::FileUtils::getInstance()->setWritablePath(_dir);
        engine::UserDefault::purgeForTests();
        _ud = engine::UserDefault::getInstance();
    }
    void TearDown() override
    {
        engine::UserDefault::purgeForTests();
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // Runs `body` in a forked child with a closed store; returns the child's exit status (0..255).
    template <typename Body>
    int inChild(Body body)
    {
        engine::UserDefault::purgeForTests(); // the child must not share the parent's connection
        const pid_t pid = fork();
        if (pid == 0) {
            engine::UserDefault::purgeForTests();
            const int status = body();
            engine::UserDefault::purgeForTests();
            _exit(status);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
    }

    std::vector<std::string> dirEntries() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(_dir.c_str())) {
            while (dirent* e = readdir(d)) names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    std::string _dir;
    engine::UserDefault* _ud = nullptr;
};

namespace userdefaulttest {

inline std::string readFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

} // namespace userdefaulttest
