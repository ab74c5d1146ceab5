#pragma once
// A coin lying in the arena: the player touching it takes it once.
#include "platform/component.h"

namespace bf {

class Collider;

class Coin final : public Component {
 public:
  static constexpr const char* kClassName = "Coin";
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bf
