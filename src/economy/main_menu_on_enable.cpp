#include "economy/main_menu_on_enable.h"

#include <string>

#include "base/pref_keys.h"
#include "economy/shop_keeper.h"
#include "economy/skins_child_control.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {

void MainMenuOnEnable::reflect(ClassBuilder<MainMenuOnEnable>& b) {
  b.field("temp", &MainMenuOnEnable::temp).op("size", &MainMenuOnEnable::size);
}

void MainMenuOnEnable::onEnable() {
  if (!temp) return;  // the first showing after the scene loads
  ShopKeeper* keeper = ShopKeeper::of(world());
  if (!keeper) return;
  int stored = world().prefs().getInt(keys::playerIndex, 0);
  if (!skinUnlocked(world(), stored)) {
    // Out of the table, or a skin not owned: the starting character, the store left alone.
    world().log().warn("stored \"playerIndex\" = " + std::to_string(stored) + " is not an owned skin; using 0");
    stored = 0;
  }
  if (stored == keeper->characterInPlay()) {
    keeper->refreshUpgrades();
    return;
  }
  keeper->respawnCharacter(stored);
  startRoutine(size());
}

Routine MainMenuOnEnable::size() {
  co_await waitSeconds(kSizeDelay);
  if (ShopKeeper* keeper = ShopKeeper::of(world())) keeper->refreshUpgrades();
}

}  // namespace bf
