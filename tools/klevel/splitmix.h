#pragma once

// splitmix64, the one mix of the level tools' fixed sequences: the next number after AState,
// the same on every machine and with every standard library.

#include <cstdint>

namespace klevel {

inline std::uint64_t SplitMix64(std::uint64_t& AState) {
    std::uint64_t z = (AState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace klevel
