#include "actors/kill_maker.h"

#include <string>
#include <string_view>

#include "actors/enemy_movement.h"
#include "actors/monster_movement.h"
#include "actors/weapon_hit_box.h"
#include "base/tags.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

namespace {

// An enemy's weapon on any victim, or the player's on a rival: the same pose.
Death deathBy(Weapon w) {
  switch (w) {
    case Weapon::Sword: return Death::Vertical;
    case Weapon::Assasin: return Death::Horizontal;
    case Weapon::Captain: return Death::Captain;
    case Weapon::Gun: return Death::Gunner;
    case Weapon::Slime: return Death::Slime;
    case Weapon::Hunter:
    case Weapon::Trapper: break;
  }
  return Death::Hunter;
}

// A rival killed by another rival (the killer is the box's parent) or by a
// monster's slime (the monster is the box's parent).
void byEnemy(Kill& k, Weapon w, GameObject& box, GameObject& victim) {
  GameObject* killer = box.parent();
  k.death = deathBy(w);
  if (w == Weapon::Slime) {
    MonsterMovement* monster = killer ? killer->getComponent<MonsterMovement>() : nullptr;
    if (!monster) {
      victim.world().contentError("slime hit box that touched rival '" + victim.name() +
                                  "' does not sit directly under a monster's root");
      return;
    }
    k.killer = killer;
    k.takesWeight = monster;
    k.growth = EnemyMovement::kEnemyKillerGrowth;
    return;
  }
  EnemyMovement* rival = killer ? killer->getComponent<EnemyMovement>() : nullptr;
  // The boss's blade kills like a rival's: the boss takes the weight and grows.
  KillWeightHolder* holder = rival ? rival : killer ? killer->getComponent<KillWeightHolder>() : nullptr;
  if (!holder) {
    victim.world().contentError("hit box tagged '" + box.tag() + "' that touched rival '" + victim.name() +
                                "' does not sit directly under a rival's or the boss's root");
    return;
  }
  k.killer = killer;
  k.takesWeight = holder;
  // A sword rival among others takes the weight but does not grow.
  k.growth = w == Weapon::Sword && rival && rival->isAmong ? 0 : EnemyMovement::kEnemyKillerGrowth;
}

// A rival killed by the player: the player is the holder's parent (the box sits
// two levels under the character), except for a thrown trap, which sits under
// nobody and credits the object tagged Player.
void byPlayer(Kill& k, Weapon w, GameObject& box, bool playerIsMonster) {
  k.byPlayer = true;
  GameObject* holder = box.parent();
  k.killer = holder ? holder->parent() : nullptr;
  k.death = deathBy(w);
  k.growth = 1;
  switch (w) {
    case Weapon::Assasin: k.growth = playerIsMonster ? EnemyMovement::kMonsterAssasinGrowth : 1; break;
    case Weapon::Hunter: k.growth = playerIsMonster ? EnemyMovement::kMonsterHunterGrowth : 1; break;
    case Weapon::Captain: k.growth = playerIsMonster ? EnemyMovement::kMonsterCaptainGrowth : 1; break;
    case Weapon::Trapper: k.killer = box.world().findWithTag(tags::player); break;
    case Weapon::Slime: k.growth = EnemyMovement::kSlimPlayerGrowth; break;
    case Weapon::Sword:
    case Weapon::Gun: break;
  }
}

// The player killed by an enemy's weapon: the killer grows by the player's
// growth step and weight, and takes no weight. A monster character plays its
// own death whatever the weapon.
void ofPlayer(Kill& k, Weapon w, GameObject& box, bool playerIsMonster) {
  k.ofPlayer = true;
  k.killer = box.parent();
  k.growth = 1;
  if (playerIsMonster) return;
  k.death = deathBy(w);
  if (w == Weapon::Sword && k.killer)
    if (const EnemyMovement* rival = k.killer->getComponent<EnemyMovement>(); rival && rival->isAmong) k.growth = 0;
}

// Whose blade `box` is: a rival's or the boss's (both take their victims'
// weight), or none (and a content error) when the box sits directly under
// neither.
KillWeightHolder* bladeOwner(GameObject& box, GameObject& victim, std::string_view what) {
  GameObject* killer = box.parent();
  KillWeightHolder* holder = nullptr;
  if (killer) {
    if (EnemyMovement* rival = killer->getComponent<EnemyMovement>()) holder = rival;
    else holder = killer->getComponent<KillWeightHolder>();
  }
  if (!holder)
    victim.world().contentError("hit box tagged '" + box.tag() + "' that touched " + std::string(what) + " '" +
                                victim.name() + "' does not sit directly under a rival's or the boss's root");
  return holder;
}

}  // namespace

std::optional<Kill> makeMonsterKill(const Victim& victim, const WeaponHitBox& hit) {
  const HitKind kind = hit.kind;
  if (kind.weapon == Weapon::Trapper || (kind.weapon == Weapon::Slime && !kind.players)) return std::nullopt;
  GameObject& box = hit.gameObject();
  Kill k;
  k.victim = &victim.body;
  k.weight = victim.weight;
  k.growthPerWeight = victim.growthPerWeight;
  if (kind.players) {
    k.byPlayer = true;
    GameObject* holder = box.parent();
    k.killer = holder ? holder->parent() : nullptr;
    k.growth = 1;
    k.speedPerWeight = MonsterMovement::kPlayerSpeedPerWeight;
    return k;
  }
  if (KillWeightHolder* owner = bladeOwner(box, victim.body, "monster")) {
    k.killer = box.parent();
    k.takesWeight = owner;
    k.growth = MonsterMovement::kEnemyKillerGrowth;
  }
  return k;
}

std::optional<Kill> makeKill(const Victim& victim, const WeaponHitBox& hit, bool playerIsMonster) {
  GameObject& box = hit.gameObject();
  if (hit.kind.players && victim.isPlayer) return std::nullopt;
  Kill k;
  k.victim = &victim.body;
  k.weight = victim.weight;
  k.growthPerWeight = victim.growthPerWeight;
  if (victim.isPlayer) ofPlayer(k, hit.kind.weapon, box, playerIsMonster);
  else if (hit.kind.players) byPlayer(k, hit.kind.weapon, box, playerIsMonster);
  else byEnemy(k, hit.kind.weapon, box, victim.body);
  return k;
}

}  // namespace bf
