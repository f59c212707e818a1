#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

/// The engine's log. Every line goes to stderr (unless muted) and to every registered sink,
/// under one lock, so lines from worker threads never interleave. Sinks run on the writing thread.
class Log {
public:
    using Sink = std::function<void(LogLevel level, const std::string& tag, const std::string& message)>;

    static void write(LogLevel level, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void writeString(LogLevel level, const char* tag, const std::string& message);

    /// Registers a sink; returns a handle for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int handle);
    /// Lines below this level are dropped everywhere (default Debug).
    static void setMinLevel(LogLevel level);
    /// Silences stderr only; sinks still see every line.
    static void setStderrEnabled(bool enabled);
};

} // namespace engine

#define ENGINE_LOGD(tag, ...) ::engine::Log::write(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOGI(tag, ...) ::engine::Log::write(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOGW(tag, ...) ::engine::Log::write(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define ENGINE_LOGE(tag, ...) ::engine::Log::write(::engine::LogLevel::Error, tag, __VA_ARGS__)
