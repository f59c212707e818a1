#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

/// Records every log line written while it exists (any thread). Tests read it to check what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    /// True when some message contains `text`.
    bool contains(const std::string& text) const;
    /// Number of messages that contain `text`.
    int count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    int _handle;
};

} // namespace engine
