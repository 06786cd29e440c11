/*
 * Produces 32-bit draws from a four-word state and shapes them into integer and float ranges.
 * NextUInt32 is the one place that advances the state and counts a draw, so equal states followed
 * by equal calls give equal results.
 */
#include "platform/engine/random.h"

namespace engine {

namespace {
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::InitState(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  s_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
        static_cast<uint32_t>(b >> 32)};
  // An all-zero state would never change and return 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Random::SetState(const State& state) {
  s_ = state;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt32() {
  ++draws_;
  const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Subtracted in 64 bits because the span can reach 2^32 - 1.
  const uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  uint64_t m = static_cast<uint64_t>(NextUInt32()) * n;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < n) {
    // This is 2^32 mod n: for n = 6 it is 4, so a low half below 4 is drawn again.
    const uint32_t threshold = (0u - n) % n;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt32()) * n;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

// A float holds 24 bits exactly, so the largest result is 16777215/16777216.
float Random::Value() { return static_cast<float>(NextUInt32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
