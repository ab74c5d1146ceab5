/*
 * Turns an object tagged enemy or player entering the sight trigger into one DoAttack call on the
 * linked monster, which ignores it while its movement is locked.
 */
#include "actors/monster_sight.h"

#include "actors/monster_movement.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void MonsterSight::start() {
  if (!monstermovementscript.get())
    world().contentError("sight '" + gameObject().name() + "' has no MonsterMovement to tell");
}

void MonsterSight::onTriggerEnter(Collider& other) {
  MonsterMovement* monster = monstermovementscript.get();
  if (!monster) return;
  const GameObject& seen = other.gameObject();
  if (seen.compareTag(tags::enemy) || seen.compareTag(tags::player)) monster->DoAttack();
}

}  // namespace bf
