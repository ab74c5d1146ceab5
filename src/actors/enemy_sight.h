#pragma once
// The sight area in front of a rival fighter: a rival or the player entering it
// starts the rival's attack (the player only while booster 1 is not running).
#include "platform/component.h"

namespace bf {

class Collider;
class EnemyMovement;

class EnemySight final : public Component {
 public:
  static constexpr const char* kClassName = "EnemySight";

  Ref<EnemyMovement> enemymovementscript;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bf
