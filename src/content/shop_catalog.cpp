#include "content/shop_catalog.h"

#include <cassert>

#include "base/pref_keys.h"
#include "content/pet_templates.h"

namespace bf {

namespace {

// Each rarity's price and videos; a rarer item costs more of both.
constexpr ShopOffer kSkinTiers[] = {
    {Rarity::Starter, 0, 0},
    {Rarity::Common, 500, 2},
    {Rarity::Rare, 1000, 3},
    {Rarity::Epic, 2000, 4},
    {Rarity::Legendary, 3500, 6},
};
constexpr ShopOffer kPetTiers[] = {
    {Rarity::Common, 600, 2},
    {Rarity::Rare, 1200, 3},
    {Rarity::Epic, 2400, 5},
};

}  // namespace

ShopOffer skinOffer(int n) {
  assert(n >= 0 && n < keys::kCharacterCount && "a skin number of the skin screen");
  if (n == 0) return kSkinTiers[0];
  // Seven commons after the starter, then eight of each rarer kind.
  if (n < 8) return kSkinTiers[1];
  if (n < 16) return kSkinTiers[2];
  if (n < 24) return kSkinTiers[3];
  return kSkinTiers[4];
}

ShopOffer petOffer(int k) {
  assert(k >= 0 && k < kPetCount && "a pet number of the pet screen");
  if (k < 3) return kPetTiers[0];
  if (k < 6) return kPetTiers[1];
  return kPetTiers[2];
}

}  // namespace bf
