/*
 * Keeps one instance per world in shared state: awake claims the slot or destroys the newcomer's
 * whole object, and start looks up the audio source.
 */
#include "actors/bg_script.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

void BgScript::awake() {
  auto& shared = world().shared<BgScript>();
  BgScript* current = shared.ins.get();
  if (current && current != this) {
    setEnabled(false);
    world().destroy(gameObject());
    return;
  }
  shared.ins = *this;
}

void BgScript::start() {
  Audio = getComponent<AudioSource>();
  if (!Audio) world().contentError("BgScript on '" + gameObject().name() + "' has no AudioSource beside it");
}

}  // namespace bf
