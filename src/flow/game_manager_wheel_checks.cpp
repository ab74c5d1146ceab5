// GameManager: the lucky wheel's one-time prize flags, switching each sector's artwork.
#include "base/pref_keys.h"
#include "flow/game_manager.h"
#include "platform/prefs.h"

namespace bf {

namespace {
void checkPrize(World& w, std::string_view key, bool& flag, const ObjectRef& before, const ObjectRef& after) {
  flag = w.prefs().getInt(key, 0) == 1;
  if (!flag) return;
  if (GameObject* b = before.get()) b->setActive(false);
  if (GameObject* a = after.get()) a->setActive(true);
}
}  // namespace

void GameManager::CheckS2() { checkPrize(world(), keys::s2, s2, Spins21, Spins22); }
void GameManager::CheckS4() { checkPrize(world(), keys::s4, s4, Spins41, Spins42); }
void GameManager::CheckS6() { checkPrize(world(), keys::s6, s6, Spins61, Spins62); }

}  // namespace bf
