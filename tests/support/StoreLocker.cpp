/*
 * Runs the locker program as a child with its stdin and stdout on two pipes. hold() starts it and
 * blocks until it answers "held". Closing the write end of its stdin is the signal to let go, so
 * release() closes that end first and then waits for the child.
 */
#include "StoreLocker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "TestEnv.h"

extern char** environ;

namespace testenv {

StoreLocker::~StoreLocker() { release(); }

bool StoreLocker::hold(const std::string& databasePath, std::string* error)
{
    int in[2];
    int out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    const std::string program = binaryDir() + "tests/support/rungun_store_locker";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep a copy of the write end of its own stdin, or it would never see end
    // of file and release() would wait for ever.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = databasePath;
    char* argv[] = {const_cast<char*>(program.c_str()), path.data(), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy closed, the read below returns 0 instead of blocking if the child
    // ends without answering.
    close(out[1]);
    toChild_ = in[1];
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        *error = "cannot start " + program;
        return false;
    }
    char answer[5] = {};
    size_t got = 0;
    ssize_t n = 0;
    while (got < 4 && (n = read(out[0], answer + got, 4 - got)) > 0) got += static_cast<size_t>(n);
    close(out[0]);
    if (got == 4 && std::string(answer) == "held") return true;
    *error = "the locker did not take '" + databasePath + "'";
    release();
    return false;
}

bool StoreLocker::release()
{
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
    if (pid_ < 0) return false;
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testenv
