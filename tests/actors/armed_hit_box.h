#pragma once
// Gives a test's hit box the tag and the kind that a template would: the kind
// that tag names, or no kind at all for a tag that is not a hit box's.
#include <string>
#include <string_view>

#include "actors/weapon_hit_box.h"
#include "base/hit_kinds.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace bf::test {

inline void arm(GameObject& box, std::string_view tag) {
  box.setTag(std::string(tag));
  WeaponHitBox* hit = box.getComponent<WeaponHitBox>();
  if (const std::optional<HitKind> kind = hitKindOfTag(tag)) {
    if (!hit) hit = &box.addComponent<WeaponHitBox>();
    hit->kind = *kind;
  } else if (hit) {
    box.world().destroy(*hit);
  }
}

}  // namespace bf::test
