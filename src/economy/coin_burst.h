#pragma once
// The burst of coins made where a coin was picked up: it plays once and
// removes its object `t` seconds of game time later.
#include "platform/component.h"

namespace bf {

class CoinBurst final : public Component {
 public:
  static constexpr const char* kClassName = "CoinBurst";
  static void reflect(ClassBuilder<CoinBurst>& b) { b.field("t", &CoinBurst::t); }

  float t = 0.6f;

  void start() override;

 private:
  Routine removeAfterT();
};

}  // namespace bf
