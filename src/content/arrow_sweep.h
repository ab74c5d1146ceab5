#pragma once
// The multiplier bar's sweep, as the scene sets it up: the arrow's rectangle
// goes back and forth along the bar at a steady speed (game time) for as long
// as the win screen is up.
#include "platform/component.h"

namespace bf {

class ArrowSweep final : public Component {
 public:
  static constexpr const char* kClassName = "ArrowSweep";
  static void reflect(ClassBuilder<ArrowSweep>& b) {
    b.field("speed", &ArrowSweep::speed).field("halfSpan", &ArrowSweep::halfSpan);
  }

  float speed = 900;     // reference pixels a second
  float halfSpan = 420;  // the arrow turns this far either side of the bar's centre

  void update() override;

 private:
  float direction_ = 1;
};

}  // namespace bf
