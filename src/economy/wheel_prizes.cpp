/*
 * Keeps the prize payer as a raw pointer guarded by its owner's reference, so callers get null
 * once the owner is gone.
 */
#include "economy/wheel_prizes.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

WheelPrizes* WheelPrizes::of(World& world) {
  Shared& s = world.shared<WheelPrizes>();
  return s.owner.get() ? s.prizes : nullptr;
}

void WheelPrizes::provide(World& world, Component& owner, WheelPrizes& prizes) {
  Shared& s = world.shared<WheelPrizes>();
  s.owner = owner;
  s.prizes = &prizes;
}

}  // namespace bf
