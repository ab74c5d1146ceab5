#pragma once
// A part of the thrown trap: a rival it touches bleeds (the kill itself comes
// from the part's hit box, which the rival handles).
#include "platform/component.h"

namespace bf {

class Collider;

class TrapCollider final : public Component {
 public:
  static constexpr const char* kClassName = "TrapCollider";
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bf
