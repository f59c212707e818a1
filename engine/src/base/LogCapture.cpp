/*
 * Collects the log messages that pass the level filter while the object lives, so that they can be
 * searched afterwards. The constructor registers a sink and the destructor removes it. Messages
 * can come from other threads, so the list is used only under _mutex.
 */
#include "engine/base/LogCapture.h"

namespace engine {

LogCapture::LogCapture()
{
    // The sink runs under the log's lock; it takes only this capture's own lock.
    _handle = Log::addSink([this](LogLevel level, const std::string& tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back({level, tag, message});
    });
}

// Runs before the members are destroyed, which the sink still uses through this.
LogCapture::~LogCapture() { Log::removeSink(_handle); }

std::vector<LogCapture::Line> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

// Counts messages, not occurrences: one that holds the text twice adds 1.
int LogCapture::count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    for (const auto& line : _lines)
        if (line.message.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

} // namespace engine
