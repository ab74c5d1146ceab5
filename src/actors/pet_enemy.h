#pragma once
// A rival's pet: keeps a fixed offset from the rival it belongs to, re-aiming
// once a second and trotting there at its own speed; it stands still while the
// game is paused. Only for show: it has no contacts.
#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Animator;

class PetEnemy final : public Component {
 public:
  static constexpr const char* kClassName = "PetEnemy";
  static void reflect(ClassBuilder<PetEnemy>& b);

  // ---- the record, in declaration order ----
  ObjectRef CharParent;
  Vec3 offSetPos{2, 0, 2};
  float latestDirectionChangeTime = 0;
  float directionChangeTime = 1;
  float speed = 9;
  Ref<Animator> PetAnim;
  Vec3 ToPos{0, 0, 0};

  void start() override;
  void lateUpdate() override;
};

}  // namespace bf
