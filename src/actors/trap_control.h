#pragma once
// The thrown trap: each time it is shown its three parts are pushed out for one
// physics step, one ahead and two to the sides; hidden, they gather back.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflection.h"

namespace bf {

class TrapControl final : public Component {
 public:
  static constexpr const char* kClassName = "TrapControl";
  static void reflect(ClassBuilder<TrapControl>& b);

  ObjectRef Child1, Child2, Child3;  // the parts, each with a rigid body
  float throwPower1 = 0;
  float throwPower2 = 0;
  float anglee = 0;

  // Throws the parts in the coming physics step.
  void TrapOut() { throwPending_ = true; }

  void onEnable() override { TrapOut(); }
  void update() override;
  void onDisable() override;

 private:
  // Pushed from update, not from onEnable: shown, the trap wakes before its
  // parts' bodies do, and a force given to a body not yet awake is lost.
  bool throwPending_ = false;
};

}  // namespace bf
