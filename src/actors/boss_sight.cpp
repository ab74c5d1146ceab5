/*
 * Turns trigger contacts with rivals or the player into Boss::DoAttack calls; the link to the boss
 * is checked at start and again on each contact.
 */
#include "actors/boss_sight.h"

#include "actors/boss.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void BossSight::start() {
  if (!enemymovementscript.get())
    world().contentError("sight '" + gameObject().name() + "' has no Boss to tell");
}

void BossSight::onTriggerEnter(Collider& other) {
  Boss* boss = enemymovementscript.get();
  if (!boss) return;
  const GameObject& seen = other.gameObject();
  if (seen.compareTag(tags::enemy) || seen.compareTag(tags::player)) boss->DoAttack();
}

}  // namespace bf
