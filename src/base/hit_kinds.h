#pragma once
// The kinds of damage hit box: a weapon and whose it is. A template gives its
// hit box a kind (actors/weapon_hit_box.h) and the tag that goes with it; the
// fighter it touches reads the kind, not the tag.
#include <optional>
#include <string_view>

namespace bf {

enum class Weapon { Sword, Assasin, Hunter, Gun, Captain, Trapper, Slime };

struct HitKind {
  Weapon weapon = Weapon::Sword;
  bool players = false;  // the player's (its weapon or its thrown trap), else an enemy's
  bool operator==(const HitKind&) const = default;
};

// The tag of a hit box of this kind; every kind but an enemy's trap has one.
std::string_view hitBoxTag(HitKind kind);
// The kind a hit-box tag names, or none for every other tag.
std::optional<HitKind> hitKindOfTag(std::string_view tag);

}  // namespace bf
