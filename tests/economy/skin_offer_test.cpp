/*
 * Checks the drawing of a skin number from 1 to 31 that is not unlocked, reserved, offered last
 * time or on the wheel. When nothing acceptable is left, the first number drawn is returned, which
 * the tests prove with a second generator on the same seed.
 */
#include "economy/skin_offer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "platform/random.h"

namespace bf {
namespace {

// Both ends are included, so range(1, 31) holds 31 numbers. `hi` must not be below `lo` - 1, or
// the size wraps to a huge one.
std::vector<int> range(int lo, int hi) {
  std::vector<int> v(static_cast<std::size_t>(hi - lo + 1));
  std::iota(v.begin(), v.end(), lo);
  return v;
}

TEST(SkinOffer, NeverDrawsAnExcludedNumber) {
  const std::vector<int> opened{1, 2, 3, 26, 30};
  const skin_offer::Excluded ex{26, opened, 7, 11};
  Random random(5);
  std::set<int> seen;
  // With 20 numbers acceptable, 3000 draws make missing one of them practically impossible.
  for (int i = 0; i < 3000; ++i) {
    const int n = skin_offer::draw(random, ex);
    ASSERT_TRUE(skin_offer::acceptable(n, ex)) << n;
    seen.insert(n);
  }
  // 31 less the five unlocked (26 among them), four reserved and two wheel offers.
  EXPECT_EQ(seen.size(), 31u - 5 - 4 - 2);
  EXPECT_EQ(*seen.begin(), 4);
  EXPECT_EQ(*seen.rbegin(), 31);
}

TEST(SkinOffer, EndsWithTheFirstDrawWhenNoNumberIsAcceptable) {
  struct Case {
    const char* what;
    std::vector<int> opened;
    int previous, spin1, spin2;
  };
  // 27 unlocked, the other four reserved: nothing is left to offer.
  std::vector<int> allButReserved;
  for (int n : range(1, 31))
    if (n != 5 && n != 9 && n != 14 && n != 19) allButReserved.push_back(n);
  // 26 unlocked; the last number is excluded as the previous offer.
  std::vector<int> allButOne = allButReserved;
  // The list is in rising order, so this drops 31 and leaves it as the one number not unlocked.
  allButOne.pop_back();
  const Case cases[] = {
      {"every number unlocked or reserved", allButReserved, 0, 0, 0},
      {"the one number left was the previous offer", allButOne, 31, 0, 0},
      {"the one number left is a wheel offer", allButOne, 0, 31, 0},
  };
  for (const Case& c : cases) {
    const skin_offer::Excluded ex{c.previous, c.opened, c.spin1, c.spin2};
    // Twin generators: `b` tells what the first draw from `a` was.
    Random a(9), b(9);
    const int n = skin_offer::draw(a, ex);
    EXPECT_EQ(n, b.intInclusive(1, 31)) << c.what << ": the first draw stands";
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 31);
  }
}

TEST(SkinOffer, AboveThirtyUnlockedTheFirstDrawStands) {
  const std::vector<int> opened = range(1, 31);
  Random a(3), b(3);
  // The twins stay in step over 50 rounds only if each call takes a single number from the
  // generator.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(skin_offer::draw(a, {0, opened, 0, 0}), b.intInclusive(1, 31));
}

TEST(SkinOffer, OneAcceptableNumberIsFound) {
  std::vector<int> opened;
  for (int n : range(1, 31))
    if (n != 5 && n != 9 && n != 14 && n != 19 && n != 23) opened.push_back(n);
  Random random(1);
  // 23 is the one number neither unlocked nor reserved, so the search has to go on past rejected
  // draws until it comes up.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(skin_offer::draw(random, {0, opened, 0, 0}), 23);
}

}  // namespace
}  // namespace bf
