/*
 * Draws random integers and floats from one generator shared by the whole process, with a mutex
 * around each draw. It starts from random_device; after seed() the same sequence of calls gives
 * the same values again.
 */
#include "engine/base/Random.h"

#include <mutex>
#include <random>
#include <utility>

namespace engine {

namespace {
struct RandomState {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

RandomState& state()
{
    static auto* s = new RandomState();
    return *s;
}
} // namespace

void Random::seed(uint32_t value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().engine.seed(value);
}

int Random::uniformInt(int lo, int hi)
{
    if (lo > hi) std::swap(lo, hi);
    std::lock_guard<std::mutex> lock(state().mutex);
    // Both ends are included: 1 and 6 can give 6.
    return std::uniform_int_distribution<int>(lo, hi)(state().engine);
}

float Random::uniformReal(float lo, float hi)
{
    if (lo > hi) std::swap(lo, hi);
    // An empty range returns at once and does not advance the generator.
    if (lo == hi) return lo;
    std::lock_guard<std::mutex> lock(state().mutex);
    const float value = std::uniform_real_distribution<float>(lo, hi)(state().engine);
    // The float distribution can round up to hi; keep the half-open promise.
    return value < hi ? value : lo;
}

} // namespace engine
