#pragma once
// One kill, as the victim knows it when it dies, for the level's rules to apply
// (LevelRules::applyKill): the killer grows and takes the victim's kill weight,
// the opponents' count falls or the level is lost, and the player's kills feed
// its stats and streak.
#include <optional>

#include "platform/math.h"

namespace bf {

class GameObject;
class KillWeightHolder;

// The six ways a fighter's body shows its death: a death model in place of the
// body (cut down, cut across, flattened, shot, blown up) or the slime death
// animation.
enum class Death { Vertical, Horizontal, Captain, Gunner, Hunter, Slime };

struct Kill {
  GameObject* victim = nullptr;
  // Grows and takes the weight; none when nobody is credited (a booster's
  // strike, a script's call, a hit box that is not where its kind belongs).
  GameObject* killer = nullptr;
  int weight = 1;                  // the victim's kill weight
  // The killer's part that takes the weight: none for the player, whose weight
  // is a class-wide stat, and when the player is the victim (its killer takes none).
  KillWeightHolder* takesWeight = nullptr;
  Vec3 growthPerWeight{0, 0, 0};   // the victim's scaleChange
  // The killer's growth is growthPerWeight x weight x growth; 0: it does not grow.
  // A field of the kill, since each kind of killer and victim pair has its own.
  float growth = 0;
  // The player's speed rise per unit of weight when it made the kill: a full
  // unit for a rival, a fifth for a monster or the boss.
  float speedPerWeight = 1;
  // None: the victim plays its own death (a monster character), or the caller
  // shows the pose.
  std::optional<Death> death;
  bool byPlayer = false;  // the player made it: its speed, kill weight and streak
  bool ofPlayer = false;  // the player died: the level is lost
};

// A fighter that takes over the kill weight of those it kills: rivals, monsters
// and the boss. The player's weight is a class-wide stat instead.
class KillWeightHolder {
 public:
  virtual void takeKillWeight(int weight) = 0;

 protected:
  ~KillWeightHolder() = default;
};

}  // namespace bf
