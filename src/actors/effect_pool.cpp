#include "actors/effect_pool.h"

#include <algorithm>
#include <string>

#include "platform/world.h"

namespace bf::pool {

void fill(GameObject& pool, const Template* effect, int amount, std::vector<ObjectRef>& list) {
  World& world = pool.world();
  list.clear();
  if (amount < 0) {
    world.contentError("pool '" + pool.name() + "': amountToPool is " + std::to_string(amount) +
                       ", expected 0 or more");
    return;
  }
  if (amount == 0) return;
  if (!effect) {
    world.contentError("pool '" + pool.name() + "' has no effect template to copy");
    return;
  }
  list.reserve(static_cast<std::size_t>(amount));
  // Built under a hidden shelf so that no copy runs its awake and onEnable now:
  // a copy that woke here would play its particles and start its timer unseen.
  GameObject& shelf = world.createObject(pool.name() + "Shelf", &pool);
  shelf.setActive(false);
  for (int i = 0; i < amount; ++i) {
    GameObject& copy = world.instantiate(*effect, &shelf);
    copy.setActive(false);
    copy.transform().setParent(nullptr);
    list.emplace_back(copy);
  }
  world.destroy(shelf);
}

GameObject* take(const std::vector<ObjectRef>& list, int amount) {
  const std::size_t n = amount > 0 ? std::min(list.size(), static_cast<std::size_t>(amount)) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* copy = list[i].get();
    if (copy && !copy->activeInHierarchy()) return copy;
  }
  return nullptr;
}

}  // namespace bf::pool
