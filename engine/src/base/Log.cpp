/*
 * Formats log messages, drops those below the minimum level and sends the rest to stderr and to
 * the registered sinks. write() turns its arguments into a string and passes it to writeString(),
 * which does the output. One mutex guards the sink list and keeps messages from different threads
 * apart, while the level and the stderr switch are atomics that can change without it.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextHandle = 1;
    std::atomic<int> minLevel{static_cast<int>(LogLevel::Debug)};
    std::atomic<bool> toStderr{true};
};

LogState& state()
{
    // Leaked on purpose: threads and static destructors may log during exit.
    static auto* s = new LogState();
    return *s;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}
} // namespace

void Log::write(LogLevel level, const char* tag, const char* format, ...)
{
    // Tested before formatting, so a dropped message costs little.
    if (static_cast<int>(level) < state().minLevel.load()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures the length. It uses up its argument list, hence the copy; args is
    // kept for the real pass.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (needed > 0) {
        // One byte more for the terminator that vsnprintf writes, cut off again below.
        message.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(message.data(), message.size(), format, args);
        message.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    writeString(level, tag, message);
}

void Log::writeString(LogLevel level, const char* tag, const std::string& message)
{
    LogState& s = state();
    if (static_cast<int>(level) < s.minLevel.load()) return;
    const std::string tagText = tag ? tag : "";
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr.load()) std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tagText.c_str(), message.c_str());
    // Sinks run in handle order with the lock held. A sink that logs, or adds or removes a sink,
    // would deadlock, since the mutex is not recursive.
    for (auto& entry : s.sinks) entry.second(level, tagText, message);
}

int Log::addSink(Sink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int handle = s.nextHandle++;
    s.sinks.emplace(handle, std::move(sink));
    return handle;
}

void Log::removeSink(int handle)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The lock waits for a message in progress, so the sink is not called after this returns.
    s.sinks.erase(handle);
}

void Log::setMinLevel(LogLevel level) { state().minLevel.store(static_cast<int>(level)); }

void Log::setStderrEnabled(bool enabled) { state().toStderr.store(enabled); }

} // namespace engine
