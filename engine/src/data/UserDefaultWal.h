#pragma once

#include <string>

namespace engine {
namespace userdefault {

struct WalReport {
    bool damaged = false;
    // Not damaged, but the log ends inside the frame after its last whole one: a commit that never finished.
    bool cutShort = false;
    std::string why; // what is wrong, when damaged or cut short
    int validFrames = 0;
};

/// Reads a write-ahead log file and tells whether it holds bytes SQLite would silently ignore: a bad
/// header or a garbled frame of the current generation is damage; a log that only ends inside its last frame
/// is the trace of a commit cut off mid-write, which SQLite drops by design. A missing or empty log is fine.
WalReport inspectWal(const std::string& walPath);

} // namespace userdefault
} // namespace engine
