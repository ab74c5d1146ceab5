/*
 * Walks a purse through spending, banking, counting up and limits. A reward banked ahead of its
 * claim counts as owned at once but stays out of the settled balance until it is unbanked.
 */
#include "economy/coin_purse.h"

#include <gtest/gtest.h>

#include <limits>

namespace bf {
namespace {

TEST(CoinPurse, SpendsOnlyWhatIsOwnedAndSettlesOnItLessWhatIsBanked) {
  CoinPurse p;
  p.reset(100);
  EXPECT_FALSE(p.canSpend(101));
  EXPECT_FALSE(p.canSpend(-1)) << "a negative price would be a grant";
  EXPECT_TRUE(p.canSpend(100));
  EXPECT_EQ(p.bank(400), 500);
  EXPECT_EQ(p.settled(), 100) << "a banked reward shows only with its claim";
  EXPECT_TRUE(p.canSpend(450)) << "banked coins are owned";
  EXPECT_EQ(p.spend(450), 50);
  // 50 coins are owned with the 400 still held back; dropping that hold lets the settled balance
  // equal what is owned.
  p.unbank();
  EXPECT_EQ(p.settled(), 50);
  // Count-ups are counted, not flagged: two starts need two ends.
  p.countUpStarted();
  p.countUpStarted();
  p.countUpEnded();
  EXPECT_TRUE(p.countingUp());
  p.countUpEnded();
  p.countUpEnded();  // one end too many does not go below none
  EXPECT_FALSE(p.countingUp());
  p.countUpStarted();
  EXPECT_TRUE(p.countingUp());
}

TEST(CoinPurse, GrantsHoldAtTheTopAndShownBalancesNeverGoNegative) {
  CoinPurse p;
  p.reset(-5);
  EXPECT_EQ(p.owned(), 0) << "a negative balance is not owned";
  // Five below the ceiling, so adding 10 would overflow an int.
  p.reset(std::numeric_limits<int>::max() - 5);
  EXPECT_EQ(p.grant(10), std::numeric_limits<int>::max());
  struct Case {
    int shown, price, after;
  };
  for (Case c : {Case{300, 50, 250}, Case{30, 50, 0}, Case{0, 0, 0}})
    EXPECT_EQ(CoinPurse::shownAfterSpend(c.shown, c.price), c.after) << c.shown << " - " << c.price;
}

}  // namespace
}  // namespace bf
