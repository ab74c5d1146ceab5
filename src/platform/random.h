#pragma once
// The world's random stream: PCG32 (64-bit state, XSH-RR output), seeded once.
// Integer and float draws include both ends of their range.
#include <cstdint>

namespace bf {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }

  void reseed(std::uint64_t seed, std::uint64_t stream = 1442695040888963407ULL);
  std::uint32_t nextU32();
  // Uniform in lo..hi, both included; lo > hi is read as hi..lo.
  int intInclusive(int lo, int hi);
  // Uniform in [lo, hi], both ends reachable.
  float floatInclusive(float lo, float hi);
  // Uniform in [0, 1], both ends reachable.
  float value() { return unitFromBits(nextU32()); }
  bool chance(float probability) { return value() < probability; }

  // The mapping behind value(): 0 gives 0, the largest output gives exactly 1.
  static float unitFromBits(std::uint32_t bits);

  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace bf
