#pragma once

#include <string>
#include <sys/types.h>

namespace testenv {

/// A real second process (rungun_store_locker) that holds a store file locked until release() or destruction.
/// The file must already be a store.
class StoreLocker {
public:
    StoreLocker() = default;
    ~StoreLocker();
    StoreLocker(const StoreLocker&) = delete;
    StoreLocker& operator=(const StoreLocker&) = delete;

    /// Starts the process and returns once it holds the lock; false (with the reason in `error`) otherwise.
    bool hold(const std::string& databasePath, std::string* error);
    /// Lets the process close the file and waits for it to end; true when it ended well.
    bool release();

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
};

} // namespace testenv
