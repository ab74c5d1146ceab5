#pragma once
// The player character's controller. For now it carries the class-wide stats
// the level set-up and the upgrades write, and applies the size stat to the
// character; movement, attacks and deaths come with the player controller.
#include "platform/component.h"

namespace bf {

class PlayerMovement final : public Component {
 public:
  static constexpr const char* kClassName = "PlayerMovement";
  static void reflect(ClassBuilder<PlayerMovement>& b);

  struct Shared {
    float moveSpeed = 0;
    float size = 0;
    float atkSpeed = 0;
    int numberKill = 0;
  };

  // The character's uniform scale becomes the size stat.
  void UpdateSize();
};

}  // namespace bf
