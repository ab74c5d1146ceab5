/*
 * Sorts hit box tags by exact comparison with a fixed list of the player's weapon tags.
 */
#include "actors/prop_hits.h"

#include <array>

#include "base/tags.h"

namespace bf::prop_hits {

bool isPlayerWeapon(std::string_view tag) {
  // breaksBreakable builds on this list, so a tag added here counts for both tests.
  static constexpr std::array kWeapons{tags::playerHitBoxSword, tags::playerHitBoxAssasin,
                                       tags::playerHitBoxHunter, tags::playerHitBoxCaptain,
                                       tags::playerHitBoxGun,    tags::playerHitBoxTrapper};
  for (std::string_view w : kWeapons)
    if (tag == w) return true;
  return false;
}

bool breaksBreakable(std::string_view tag) { return isPlayerWeapon(tag) || tag == tags::monsterSlimPlayer; }

}  // namespace bf::prop_hits
