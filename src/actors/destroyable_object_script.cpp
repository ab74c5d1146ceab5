/*
 * Breaks a prop when a hit box with an accepted tag enters it: the intact part gives way to the
 * coins, a sound plays and a pooled debris effect appears in its place.
 */
#include "actors/destroyable_object_script.h"

#include "actors/effect_pools.h"
#include "actors/prop_hits.h"
#include "actors/sfx_script.h"
#include "actors/shared_effects.h"
#include "base/level_rules.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void DestroyableObjectScript::reflect(ClassBuilder<DestroyableObjectScript>& b) {
  b.field("temp", &DestroyableObjectScript::temp);
}

void DestroyableObjectScript::onTriggerEnter(Collider& other) {
  // Two hit boxes in one step both arrive here; the flag keeps it to one break.
  if (temp || !prop_hits::breaksBreakable(other.gameObject().tag())) return;
  if (LevelRules* rules = LevelRules::of(world())) rules->clickFeedback();
  temp = true;
  if (part) part->setActive(false);
  if (CoinShow) CoinShow->setActive(true);
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->playSoundByScript(sfx->BreakThings);
  // With no debris copy to be had, the prop still breaks, only without the effect.
  if (GameObject* debris = shared_effects::take(world(), ObjectPoolExplose::kClassName)) {
    debris->transform().setPosition(transform().position());
    debris->transform().setRotation(transform().rotation());
    // Shown last, so that the copy wakes already at the prop's place.
    debris->setActive(true);
  }
}

}  // namespace bf
