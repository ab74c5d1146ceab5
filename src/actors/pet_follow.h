#pragma once
// The player's pet: sits on the level's pet holder, creates the chosen pet model
// as the holder's child and moves the holder after every frame's updates toward
// a point beside the player, re-chosen every half second. It follows while the
// game is paused too: a pet is only for show and the menu is where it is seen.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Animator;
struct Template;

class PetFollow final : public Component {
 public:
  static constexpr const char* kClassName = "PetFollow";
  static void reflect(ClassBuilder<PetFollow>& b);

  // The follow point's spread from the player, in world axes.
  static constexpr float kMinX = 2, kMaxX = 3, kMinZ = 2, kMaxZ = 4;

  // ---- the record, in declaration order ----
  float latestDirectionChangeTime = 0;
  float directionChangeTime = 0.5f;
  ObjectRef MasterPos;
  float speed = 800;
  Vec3 MasterOfsetPos{0, 0, 0};
  std::vector<const Template*> PetArray;  // pet number N (1-based) uses entry N - 1
  Ref<Animator> PetAnim;
  ObjectRef PetObject;

  void start() override;
  void lateUpdate() override;

  void SpawnPet();
  void DestroyPet();

  // How many pets there are: a pet number lies in 0 (none) .. petCount().
  int petCount() const { return static_cast<int>(PetArray.size()); }

 private:
  // Creates pet `number` (1-based) under the holder; false for none or one outside the table.
  bool createPet(int number, const char* from);
  void chooseFollowPoint();
};

}  // namespace bf
