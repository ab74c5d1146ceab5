#pragma once
// Hides its effect `t` seconds of game time after each showing, which hands a
// pooled effect back to its pool.
#include "platform/component.h"

namespace bf {

class AutoDisableParticle final : public Component {
 public:
  static constexpr const char* kClassName = "AutoDisableParticle";
  static void reflect(ClassBuilder<AutoDisableParticle>& b) { b.field("t", &AutoDisableParticle::t); }

  float t = 1;  // seconds an effect stays shown

  // Hiding the object ends the wait, so each showing starts a fresh one.
  void onEnable() override;

 private:
  Routine hideAfterT();
};

}  // namespace bf
