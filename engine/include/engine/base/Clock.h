#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

/// The wall clock the engine and the game read, in milliseconds since the Unix epoch. Tests inject a
/// source so dates and timers are deterministic; the source is process-wide and thread safe to read.
class Clock {
public:
    /// Milliseconds since 1970-01-01 00:00 UTC from the injected source, or the real wall clock.
    static int64_t nowMillis();
    /// Replaces the time source; an empty function restores the real wall clock.
    static void setSource(std::function<int64_t()> source);
    /// Local calendar time (TZ of the process) for a millisecond time stamp.
    static std::tm localTime(int64_t millis);
};

} // namespace engine
