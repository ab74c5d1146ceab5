/*
 * Switches the preview figures and writes the chosen skin number to the preferences. The
 * operations go through the private showOnly, which keeps shown_ in step with the display; Use
 * checks the unlock before it stores.
 */
#include "economy/skins_child_control.h"

#include "economy/preview_row.h"

#include <string>

#include "base/pref_keys.h"
#include "economy/shop_keeper.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {

bool skinUnlocked(World& world, int n) {
  if (n == 0) return true;
  // The range is checked before a key is built, so a number outside the row counts as locked.
  if (n < 0 || n >= keys::kCharacterCount) return false;
  return world.prefs().getInt(keys::character(n), 0) == 1;
}

void SkinsChildControl::reflect(ClassBuilder<SkinsChildControl>& b) {
  b.op("LookSkinButton", &SkinsChildControl::LookSkinButton)
      .op("Use", &SkinsChildControl::Use)
      .op("Remove", &SkinsChildControl::Remove)
      .op("BuyShowAtNumber", &SkinsChildControl::BuyShowAtNumber);
}

// The bf:: is needed: unqualified, the name would find this member instead of the free function.
void SkinsChildControl::showOnly(int num) { shown_ = bf::showOnly(previews, num); }

void SkinsChildControl::start() {
  const ShopKeeper* keeper = ShopKeeper::of(world());
  // Without a keeper the preview falls back to skin 0.
  showOnly(keeper ? keeper->characterInPlay() : 0);
}

void SkinsChildControl::LookSkinButton(int num) { showOnly(num); }

void SkinsChildControl::BuyShowAtNumber(int num) { showOnly(num); }

void SkinsChildControl::Use(int num) {
  showOnly(num);
  if (!skinUnlocked(world(), num)) {
    // A locked skin is only looked at: wearing it waits for its purchase.
    world().log().warn("skin " + std::to_string(num) + " is locked; the selection stays");
    return;
  }
  world().prefs().setInt(keys::playerIndex, num);
}

void SkinsChildControl::Remove() {
  showOnly(0);
  world().prefs().setInt(keys::playerIndex, 0);
}

}  // namespace bf
