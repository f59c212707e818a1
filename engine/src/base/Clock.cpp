#include "engine/base/Clock.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace engine {

namespace {
std::mutex& sourceMutex()
{
    static auto* m = new std::mutex();
    return *m;
}

// Shared so a reader can keep calling the old source while another thread replaces it.
std::shared_ptr<std::function<int64_t()>>& sourceSlot()
{
    static auto* slot = new std::shared_ptr<std::function<int64_t()>>();
    return *slot;
}
} // namespace

int64_t Clock::nowMillis()
{
    std::shared_ptr<std::function<int64_t()>> source;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        source = sourceSlot();
    }
    if (source) return (*source)();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setSource(std::function<int64_t()> source)
{
    std::lock_guard<std::mutex> lock(sourceMutex());
    if (source) {
        sourceSlot() = std::make_shared<std::function<int64_t()>>(std::move(source));
    } else {
        sourceSlot().reset();
    }
}

std::tm Clock::localTime(int64_t millis)
{
    // Floor division so times before the epoch land in the right second.
    int64_t seconds = millis / 1000;
    if (millis % 1000 < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

} // namespace engine
