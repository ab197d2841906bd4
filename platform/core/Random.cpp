/*
 * Draws come from 128 bits of state shared by the whole program, filled by SetSeed and advanced by
 * NextUInt, on which Value and both Range functions rest. Their results therefore depend on the
 * order of calls across all users, and no lock guards the state.
 */
#include "platform/core/Random.h"

namespace Platform::Random {
namespace {

std::uint32_t g_seed = 0;
std::uint32_t g_state[4];

// k must stay within 1..31, since shifting 32 bits by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

// SplitMix64 spreads a small seed over the whole state, so nearby seeds give unrelated sequences.
std::uint64_t SplitMix(std::uint64_t& s) {
  std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// An all-zero state would yield zeros forever, so seeding runs before main.
struct Init {
  Init() { SetSeed(0); }
} g_init;

}  // namespace

void SetSeed(std::uint32_t seed) {
  g_seed = seed;
  std::uint64_t s = seed;
  // Each call advances s, so a and b differ and the state cannot be all zero.
  std::uint64_t a = SplitMix(s);
  std::uint64_t b = SplitMix(s);
  g_state[0] = static_cast<std::uint32_t>(a);
  g_state[1] = static_cast<std::uint32_t>(a >> 32);
  g_state[2] = static_cast<std::uint32_t>(b);
  g_state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t GetSeed() {
  return g_seed;
}

std::uint32_t NextUInt() {
  std::uint32_t result = Rotl(g_state[1] * 5, 7) * 9;
  std::uint32_t t = g_state[1] << 9;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = Rotl(g_state[3], 11);
  return result;
}

int Range(int min, int max) {
  // An empty range returns without drawing, leaving the sequence where it was.
  if (max <= min) return min;
  // Widened first because max - min can overflow int.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased for every span.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // For span 6 the threshold is 2^32 mod 6 = 4, so low values 0..3 are redrawn. It is below
    // span, so the outer test usually avoids the division.
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace Platform::Random
