/*
 * Keeps the rewards pointer beside a Ref to its owner, so lookups give nullptr once that owner is
 * gone.
 */
#include "economy/level_rewards.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

LevelRewards* LevelRewards::of(World& world) {
  Shared& s = world.shared<LevelRewards>();
  return s.owner.get() ? s.rewards : nullptr;
}

void LevelRewards::provide(World& world, Component& owner, LevelRewards& rewards) {
  Shared& s = world.shared<LevelRewards>();
  s.owner = owner;
  s.rewards = &rewards;
}

}  // namespace bf
