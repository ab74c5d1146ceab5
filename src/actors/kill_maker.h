#pragma once
// Where every kill of a fighter by a hit box is made: the killer it credits,
// the growth factor of that killer and victim, the death pose, and whether the
// player made it or suffered it. The victim shows its death and hands the
// record to the level's rules.
#include <optional>

#include "base/kill.h"
#include "platform/math.h"

namespace bf {

class GameObject;
class WeaponHitBox;

struct Victim {
  GameObject& body;
  int weight;            // a rival's numberOfKill, the player's numberKill
  Vec3 growthPerWeight;  // its scaleChange
  bool isPlayer;
};

// The kill `hit` makes of `victim`, or none when that box does not kill that
// victim (the player's own weapon on the player). A box that is not where its
// kind belongs is a content error and credits nobody.
std::optional<Kill> makeKill(const Victim& victim, const WeaponHitBox& hit, bool playerIsMonster);

// The kill `hit` makes of a monster, or none for the boxes that pass through
// one: another monster's slime and the player's trap. A rival's blade grows
// its owner by the monster's weight, always (being among does not count); the
// player's weapon grows the player plainly, whatever its character, and gives
// it a fifth of the speed a fighter's kill would. The monster plays its own death.
std::optional<Kill> makeMonsterKill(const Victim& victim, const WeaponHitBox& hit);

}  // namespace bf
