/*
 * Registers itself as the world's pool in awake, then builds one hidden trap in start from the
 * level's weapon skin, or skin 0 without level rules.
 */
#include "actors/trapper_pool.h"

#include <string>

#include "base/level_rules.h"
#include "platform/world.h"

namespace bf {

void TrapperPool::awake() { world().shared<TrapperPool>().TrapperPoolIns = Ref<TrapperPool>(this); }

void TrapperPool::start() {
  LevelRules* rules = LevelRules::of(world());
  const int skin = rules ? rules->weaponSkin() : 0;
  if (skin < 0 || static_cast<std::size_t>(skin) >= ListTrapPool.size() || !ListTrapPool[skin]) {
    world().contentError("TrapperPool '" + gameObject().name() + "' has no trap for weapon skin " +
                         std::to_string(skin));
    // objectToPool3 stays empty here, so GetPooledObject returns null.
    return;
  }
  GameObject& trap = world().instantiate(*ListTrapPool[skin]);
  trap.setActive(false);
  objectToPool3 = ObjectRef(&trap);
}

}  // namespace bf
