/*
 * Keeps the rules pointer beside a handle to its owner, tested first so the pointer is not
 * returned once the owner is gone.
 */
#include "base/level_rules.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

LevelRules* LevelRules::of(World& world) {
  Shared& s = world.shared<LevelRules>();
  return s.owner.get() ? s.rules : nullptr;
}

void LevelRules::provide(World& world, Component& owner, LevelRules& rules) {
  Shared& s = world.shared<LevelRules>();
  s.owner = owner;
  s.rules = &rules;
}

}  // namespace bf
