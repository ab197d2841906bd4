#pragma once
// The engine's one random generator (xoshiro128**), identical on every platform for a fixed seed.

#include <cstdint>

namespace Platform::Random {

/// Restarts the sequence from a fixed seed.
void SetSeed(std::uint32_t seed);
/// The last seed set (0 before any SetSeed).
std::uint32_t GetSeed();
/// Uniform whole number in min..max-1 (max exclusive); min when max <= min.
int Range(int min, int max);
/// Uniform real number in min..max, both ends possible.
float Range(float min, float max);
/// Uniform real number in 0..1, both ends possible.
float Value();
/// Next raw 32 random bits.
std::uint32_t NextUInt();

}  // namespace Platform::Random
