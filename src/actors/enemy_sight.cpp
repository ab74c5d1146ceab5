#include "actors/enemy_sight.h"

#include "actors/enemy_movement.h"
#include "base/tags.h"
#include "flow/game_manager.h"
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
  GameManager* gm = GameManager::instanceIn(world());
  if (!(gm && gm->isInBoost1) && seen.compareTag(tags::player)) rival->DoAttack();
}

}  // namespace bf
