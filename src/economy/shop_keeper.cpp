/*
 * Keeps one keeper per world as a raw pointer beside its owner's reference, and hands the pointer
 * out while that reference still resolves.
 */
#include "economy/shop_keeper.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

ShopKeeper* ShopKeeper::of(World& world) {
  Shared& s = world.shared<ShopKeeper>();
  return s.owner.get() ? s.keeper : nullptr;
}

void ShopKeeper::provide(World& world, Component& owner, ShopKeeper& keeper) {
  Shared& s = world.shared<ShopKeeper>();
  s.owner = owner;
  s.keeper = &keeper;
}

}  // namespace bf
