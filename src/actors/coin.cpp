/*
 * On the player's touch, tells the level rules, plays the pickup sound and then hides the coin;
 * rules and sound are each skipped when absent.
 */
#include "actors/coin.h"

#include "actors/sfx_script.h"
#include "base/level_rules.h"
#include "base/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void Coin::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::player)) return;
  if (LevelRules* rules = LevelRules::of(world())) rules->coinPickedUp(gameObject());
  if (SfxScript* sfx = SfxScript::instanceIn(world())) sfx->playSoundByScript(sfx->CoinPlus);
  gameObject().setActive(false);
}

}  // namespace bf
