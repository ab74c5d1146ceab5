/*
 * Passes sightings on to the rival's DoAttack, which ignores them while the rival is locked.
 */
#include "actors/enemy_sight.h"

#include "actors/enemy_movement.h"
#include "base/level_rules.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void EnemySight::start() {
  if (!enemymovementscript.get())
    world().contentError("sight '" + gameObject().name() + "' has no EnemyMovement to tell");
}

void EnemySight::onTriggerEnter(Collider& other) {
  EnemyMovement* rival = enemymovementscript.get();
  if (!rival) return;
  const GameObject& seen = other.gameObject();
  if (seen.compareTag(tags::enemy)) {
    rival->DoAttack();
    return;
  }
  LevelRules* rules = LevelRules::of(world());
  // Enemies have returned above, so sparing affects the player alone; without LevelRules the
  // player is attacked.
  if (!(rules && rules->rivalsSparePlayer()) && seen.compareTag(tags::player)) rival->DoAttack();
}

}  // namespace bf
