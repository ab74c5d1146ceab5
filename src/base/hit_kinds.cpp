/*
 * One table serves both lookups, so a kind and its tag convert back to each other.
 */
#include "base/hit_kinds.h"

#include <array>
#include <cassert>

#include "base/tags.h"

namespace bf {

namespace {

struct Row {
  HitKind kind;
  std::string_view tag;
};

// Seven weapons on two sides make 14 kinds, less the enemy's trap: 13 rows. The array size must
// follow any row added.
constexpr std::array<Row, 13> kRows{{
    {{Weapon::Sword, true}, tags::playerHitBoxSword},
    {{Weapon::Assasin, true}, tags::playerHitBoxAssasin},
    {{Weapon::Hunter, true}, tags::playerHitBoxHunter},
    {{Weapon::Gun, true}, tags::playerHitBoxGun},
    {{Weapon::Captain, true}, tags::playerHitBoxCaptain},
    {{Weapon::Trapper, true}, tags::playerHitBoxTrapper},
    {{Weapon::Slime, true}, tags::monsterSlimPlayer},
    {{Weapon::Sword, false}, tags::enemyHitBoxSword},
    {{Weapon::Assasin, false}, tags::enemyHitBoxAssasin},
    {{Weapon::Hunter, false}, tags::enemyHitBoxHunter},
    {{Weapon::Gun, false}, tags::enemyHitBoxGun},
    {{Weapon::Captain, false}, tags::enemyHitBoxCaptain},
    {{Weapon::Slime, false}, tags::monsterSlim},
}};

}  // namespace

std::string_view hitBoxTag(HitKind kind) {
  for (const Row& r : kRows)
    if (r.kind == kind) return r.tag;
  // With NDEBUG the assert is gone and the caller gets an empty tag.
  assert(false && "no enemy carries a trap");
  return {};
}

// Matches whole tags, so the weaponless "PlayerHitBox" gives none.
std::optional<HitKind> hitKindOfTag(std::string_view tag) {
  for (const Row& r : kRows)
    if (r.tag == tag) return r.kind;
  return std::nullopt;
}

}  // namespace bf
