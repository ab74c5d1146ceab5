/*
 * Checks the two helpers behind stored numbers: a sum that stops at the ends of the int range, and
 * a read that replaces an out-of-range value with a default.
 */
#include "flow/stored_index.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/log.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace bf {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(StoredCounters, SumsHoldAtTheEndsOfTheRangeInsteadOfWrapping) {
  struct Case {
    int a, b, sum;
  };
  // kMax - 50 + 50 just fits, while kMax - 10 + 50 would pass the end by 40 and is held there.
  // kMax + kMin is -1 and needs no holding.
  const Case cases[] = {{1, 2, 3},           {kMax, 1, kMax},     {kMax - 50, 50, kMax},
                        {kMax - 10, 50, kMax}, {kMin, -1, kMin},   {kMax, kMin, -1}};
  for (const Case& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(StoredCounters, AValueOutsideItsRangeReadsAsTheDefaultAndIsLoggedAndLeftStored) {
  auto w = test::makeWorld();
  struct Case {
    int stored, lo, hi, def, read;
  };
  // Both bounds are inclusive: with a range of 0 to 31, 31 is kept and 32 reads as 0.
  const Case cases[] = {{5, 0, kMax, 0, 5}, {-5, 0, kMax, 0, 0}, {kMin, 1, kMax, 1, 1}, {0, 1, kMax, 1, 1},
                        {31, 0, 31, 0, 31}, {32, 0, 31, 0, 0}};
  for (const Case& c : cases) {
    w->prefs().setInt("k", c.stored);
    const std::size_t before = w->log().lineCount();
    EXPECT_EQ(readStoredCounter(*w, "k", c.def, c.lo, c.hi), c.read) << c.stored;
    EXPECT_EQ(w->log().lineCount() - before, c.read == c.stored ? 0u : 1u) << c.stored;
    EXPECT_EQ(w->prefs().getInt("k", 0), c.stored) << "the stored value is left alone";
  }
}

}  // namespace
}  // namespace bf
