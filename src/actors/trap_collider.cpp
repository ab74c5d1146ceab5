/*
 * Shows a pooled effect where a rival touches this part; with no free copy nothing appears.
 */
#include "actors/trap_collider.h"

#include "actors/effect_pools.h"
#include "actors/shared_effects.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void TrapCollider::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::enemy)) return;
  if (GameObject* blood = shared_effects::take(world(), ObjectPool::kClassName)) {
    // Moved before it is shown, so it does not appear at its old place.
    blood->transform().setPosition(transform().position());
    blood->setActive(true);
  }
}

}  // namespace bf
