// The shop's prices: the starting skin is free, and a rarer skin or pet never
// costs fewer coins or fewer videos than a commoner one.
#include "content/shop_catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/pref_keys.h"
#include "content/pet_templates.h"

namespace bf {
namespace {

TEST(ShopCatalog, PricesAndVideoTotalsRiseWithRarity) {
  struct Case {
    const char* what;
    int count;
    std::function<ShopOffer(int)> offer;
  };
  // Skins and pets go through the same checks, each compared only within its own kind.
  for (const Case& c : {Case{"skins", keys::kCharacterCount, skinOffer}, Case{"pets", kPetCount, petOffer}}) {
    SCOPED_TRACE(c.what);
    std::set<Rarity> rarities;
    for (int a = 0; a < c.count; ++a) {
      const ShopOffer x = c.offer(a);
      rarities.insert(x.rarity);
      // A starter is exempt from the minimums, which lets skin 0 cost nothing.
      if (x.rarity != Rarity::Starter) {
        EXPECT_GT(x.price, 0) << a;
        EXPECT_GE(x.videos, 2) << a << ": more than one video, or the count would never show";
      }
      for (int b = 0; b < c.count; ++b) {
        const ShopOffer y = c.offer(b);
        // Relies on Rarity's values being ordered from common to rare. Each pair is visited both
        // ways round, so the case where x is the rarer needs no branch: it is checked when a and b
        // swap.
        if (x.rarity < y.rarity) {
          EXPECT_LT(x.price, y.price) << a << " and " << b;
          EXPECT_LT(x.videos, y.videos) << a << " and " << b;
        } else if (x.rarity == y.rarity) {
          EXPECT_EQ(x.price, y.price) << a << " and " << b << ": one rarity, one price";
          EXPECT_EQ(x.videos, y.videos) << a << " and " << b;
        }
      }
    }
    EXPECT_GE(rarities.size(), 3u) << "a range to climb";
  }
  EXPECT_EQ(skinOffer(0).rarity, Rarity::Starter);
  EXPECT_EQ(skinOffer(0).price, 0);
  // Together with the check on skin 0, this leaves exactly one starter among the skins.
  for (int n = 1; n < keys::kCharacterCount; ++n) EXPECT_NE(skinOffer(n).rarity, Rarity::Starter) << n;
}

}  // namespace
}  // namespace bf
