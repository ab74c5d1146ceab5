#pragma once
// What the skins and pets cost: a coin price and a number of rewarded videos,
// both rising with the item's rarity. Skin 0 is the starting character, owned
// from the first launch and never sold.
namespace bf {

enum class Rarity { Starter, Common, Rare, Epic, Legendary };

struct ShopOffer {
  Rarity rarity = Rarity::Common;
  int price = 0;   // coins
  int videos = 0;  // rewarded videos that unlock it instead
};

// Skin n, 0 to 31.
ShopOffer skinOffer(int n);
// Pet k, 0 to kPetCount - 1.
ShopOffer petOffer(int k);

}  // namespace bf
