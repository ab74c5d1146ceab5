/*
 * Each enable starts a coroutine that waits `t` seconds and then deactivates the object.
 */
#include "actors/auto_disable_particle.h"

#include "platform/game_object.h"

namespace bf {

void AutoDisableParticle::onEnable() { startRoutine(hideAfterT()); }

Routine AutoDisableParticle::hideAfterT() {
  co_await waitSeconds(static_cast<double>(t));
  gameObject().setActive(false);
}

}  // namespace bf
