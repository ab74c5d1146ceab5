#include "economy/spin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/random.h"

namespace bf {
namespace {

TEST(SpinOdds, EachDrawMapsToItsSector) {
  struct Band {
    int first, last, sector;
  };
  const Band bands[] = {{1, 1, 4}, {2, 3, 6}, {4, 15, 5}, {16, 20, 2}, {21, 21, 7}, {22, 50, 3}, {51, 100, 1}};
  for (const Band& b : bands)
    for (int r = b.first; r <= b.last; ++r) EXPECT_EQ(Spin::sectorFor(r), b.sector) << "r = " << r;
  for (int r : {0, -5, 101}) EXPECT_EQ(Spin::sectorFor(r), 0) << "r = " << r;
}

// 10,000 seeded draws as a spin makes them: each sector's share within four
// standard deviations of its chance.
TEST(SpinOdds, TenThousandSeededDrawsFallWithinTheirExpectedRanges) {
  Random random(20261226);
  constexpr int kDraws = 10'000;
  std::map<int, int> seen;
  for (int i = 0; i < kDraws; ++i) ++seen[Spin::sectorFor(random.intInclusive(1, 100))];
  const std::map<int, double> chance = {{1, 0.50}, {2, 0.05}, {3, 0.29}, {4, 0.01}, {5, 0.12}, {6, 0.02}, {7, 0.01}};
  EXPECT_EQ(seen.count(0), 0u);
  for (const auto& [sector, p] : chance) {
    const double expected = p * kDraws, spread = 4 * std::sqrt(kDraws * p * (1 - p));
    EXPECT_NEAR(seen[sector], expected, spread) << "sector " << sector;
  }
}

TEST(SpinLabel, TheTimeLeftHasAtLeastTwoDigitsInEachPart) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  const Case cases[] = {{6 * 3600, "06:00:00"},   {6 * 3600 - 1, "05:59:59"}, {5 * 3600 + 59 * 60 + 30, "05:59:30"},
                        {61, "00:01:01"},         {1, "00:00:01"},            {0, "00:00:00"},
                        {-30, "00:00:00"},        {27 * 3600 + 5, "27:00:05"}, {100 * 3600, "100:00:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(Spin::timeLeftText(TimeSpan::fromSeconds(static_cast<double>(c.seconds))), c.text) << c.seconds;
  // Whole seconds only: a part of one is not rounded up.
  EXPECT_EQ(Spin::timeLeftText(TimeSpan{TimeSpan::kTicksPerSecond * 59 + 9'999'999}), "00:00:59");
}

}  // namespace
}  // namespace bf
