#pragma once
// The sight area in front of a monster: a rival or the player entering it starts
// the monster's attack, booster 1 or not; other monsters never do.
#include "platform/component.h"

namespace bf {

class Collider;
class MonsterMovement;

class MonsterSight final : public Component {
 public:
  static constexpr const char* kClassName = "MonsterSight";

  Ref<MonsterMovement> monstermovementscript;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bf
