#pragma once

#include <string>

namespace engine {
namespace userdefault {

struct WalReport {
    bool damaged = false;
    std::string why; // what is wrong, when damaged
    int validFrames = 0;
};

/// Reads a write-ahead log file and tells whether it holds bytes SQLite would silently ignore: a bad
/// header, a garbled frame of the current generation, or a frame cut short. A missing or empty log is fine.
WalReport inspectWal(const std::string& walPath);

} // namespace userdefault
} // namespace engine
