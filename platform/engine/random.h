#pragma once
// Our own pseudo-random generator, identical on every compiler and platform.
//
// Algorithm: xoshiro128** over four 32-bit words. InitState(seed) fills the words from
// SplitMix64 run on the 32-bit seed (two 64-bit outputs, low word first).
// Range(min, max) maps one or more 32-bit draws to [min, max) by Lemire's multiply-shift with
// rejection, so it is unbiased and uses integer arithmetic only. No standard-library
// distribution is involved anywhere.

#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  using State = std::array<uint32_t, 4>;

  Random() { InitState(0); }
  explicit Random(uint32_t seed) { InitState(seed); }

  void InitState(uint32_t seed);
  // The signed seed of the match code is taken bit for bit.
  void InitState(int32_t seed) { InitState(static_cast<uint32_t>(seed)); }
  State GetState() const { return s_; }
  void SetState(const State& state);
  // 32-bit draws made since construction; reseeding and SetState keep the count.
  uint64_t draws() const { return draws_; }

  uint32_t NextUInt32();
  // Uniform integer in [min, max); returns min without drawing when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // Uniform float in [0, 1) from the top 24 bits of one draw.
  float Value();
  // min + (max - min) * Value().
  float Range(float min, float max);

 private:
  State s_{};
  uint64_t draws_ = 0;
};

}  // namespace engine
