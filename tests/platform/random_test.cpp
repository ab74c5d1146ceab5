/*
 * Checks the random generator against a fixed output sequence, then checks the range, spread and
 * repeatability of its draws. Seeds are fixed, so a run gives the same result each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/random.h"

namespace bf {
namespace {

TEST(Random, MatchesThePcg32ReferenceStream) {
  // pcg32_srandom_r(42, 54): the first outputs of the reference implementation.
  Random r;
  r.reseed(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(r.nextU32(), e);
}

TEST(Random, IntegerDrawsReachBothEndsAndNothingOutside) {
  struct Case {
    int lo, hi;
  };
  // Includes a single-value range and a reversed one: {9, 1} must draw from 1 through 9.
  for (Case c : {Case{1, 5}, Case{0, 47}, Case{-3, 3}, Case{7, 7}, Case{9, 1}}) {
    Random r(3);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) ++seen[r.intInclusive(c.lo, c.hi)];
    int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    // The map is sorted by key, so its first and last entries are the smallest and largest draws.
    // With the size check that follows, no value in between can be missing.
    EXPECT_EQ(seen.begin()->first, lo) << c.lo << ".." << c.hi;
    EXPECT_EQ(seen.rbegin()->first, hi) << c.lo << ".." << c.hi;
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1);
  }
}

TEST(Random, IntegerDrawsAreUniform) {
  Random r(11);
  std::map<int, int> seen;
  const int n = 90000;
  for (int i = 0; i < n; ++i) ++seen[r.intInclusive(1, 9)];
  // About 10,000 draws are expected for each value, and the tolerance is 500 either way.
  for (auto [v, count] : seen) EXPECT_NEAR(count, n / 9, n / 9 * 0.05) << v;
}

TEST(Random, FloatDrawsIncludeBothEnds) {
  EXPECT_EQ(Random::unitFromBits(0), 0.0f);
  EXPECT_EQ(Random::unitFromBits(0xFFFFFFFFu), 1.0f);
  Random r(5);
  // Both start inside the range, so only real draws can push them out to its ends. Each end zone
  // of 0.01 is 1/500 of the range, or about 200 of the 100,000 draws.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float f = r.floatInclusive(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
}

TEST(Random, SameSeedSameStream) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    std::uint32_t x = a.nextU32();
    EXPECT_EQ(x, b.nextU32());
    // Accumulated over the loop because two different streams may still agree on a single draw.
    differs |= x != c.nextU32();
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace bf
