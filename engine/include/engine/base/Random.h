#pragma once

#include <cstdint>

namespace engine {

/// Process-wide pseudo-random source (Mersenne Twister). Seeded from the OS at first use; tests call
/// seed() to get a reproducible sequence. Thread safe.
class Random {
public:
    static void seed(uint32_t value);
    /// Uniform integer in [lo, hi], both bounds included; lo > hi swaps them.
    static int uniformInt(int lo, int hi);
    /// Uniform real in [lo, hi).
    static float uniformReal(float lo, float hi);
};

} // namespace engine
