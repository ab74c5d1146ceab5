#pragma once
// A breakable prop: the player's first hit breaks it once, revealing its coins.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflection.h"

namespace bf {

class Collider;

class DestroyableObjectScript final : public Component {
 public:
  static constexpr const char* kClassName = "DestroyableObjectScript";
  static void reflect(ClassBuilder<DestroyableObjectScript>& b);

  ObjectRef part;      // the intact prop
  ObjectRef CoinShow;  // the coins revealed
  bool temp = false;   // already broken

  void onTriggerEnter(Collider& other) override;
};

}  // namespace bf
