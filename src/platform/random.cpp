#include "platform/random.h"

#include <utility>

namespace bf {

void Random::reseed(std::uint64_t seed, std::uint64_t stream) {
  // The reference seeding of PCG32 (pcg32_srandom_r).
  state_ = 0;
  inc_ = (stream << 1u) | 1u;
  nextU32();
  state_ += seed;
  nextU32();
}

std::uint32_t Random::nextU32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::intInclusive(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  // Span as unsigned 64-bit so that the whole int range fits; Lemire's method
  // with rejection keeps it unbiased.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<std::int64_t>(lo) + nextU32());
  auto range = static_cast<std::uint32_t>(span);
  std::uint64_t m = static_cast<std::uint64_t>(nextU32()) * range;
  auto low = static_cast<std::uint32_t>(m);
  if (low < range) {
    std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(nextU32()) * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(m >> 32));
}

float Random::unitFromBits(std::uint32_t bits) {
  return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
}

float Random::floatInclusive(float lo, float hi) {
  float u = value();
  if (u >= 1.0f) return hi;  // exact end, whatever the rounding of lo + span
  return lo + (hi - lo) * u;
}

}  // namespace bf
