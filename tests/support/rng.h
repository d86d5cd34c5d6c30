// rng.h: the tests' random numbers. splitmix64, so that a seed names the same
// sequence with every compiler, runtime and platform (unlike rand()).
#pragma once

#include <cstdint>

struct Rng {
    std::uint64_t state;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // below returns 0 .. n-1 (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // chance returns true percent times in a hundred.
    bool chance(int percent) { return below(100) < percent; }
};
