#pragma once
// The sight area in front of the boss: a rival or the player entering it
// starts the boss's swing over, whatever the boss was doing.
#include "platform/component.h"

namespace bf {

class Boss;
class Collider;

class BossSight final : public Component {
 public:
  static constexpr const char* kClassName = "BossSight";

  Ref<Boss> enemymovementscript;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bf
