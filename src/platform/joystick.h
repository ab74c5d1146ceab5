#pragma once
// The floating on-screen joystick the player steers with (tagged "Joyst" by the
// scene). Its axes are the world's input stick while it is enabled on an active
// object, and rest at 0 otherwise.
#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Joystick final : public Component {
 public:
  static constexpr const char* kClassName = "Joystick";

  // Reference pixels the finger travels from where it landed to a full deflection.
  float radius = 150;
  // Where a stick held without a finger (a script's hold, the steering keys)
  // stands, reference pixels: low in the middle, under a right thumb's reach.
  Vec2 restingSpot{540, 460};
  // The interface the stick is drawn with: while that is hidden the stick is
  // not drawn (it still steers). None: drawn whenever it is held.
  ObjectRef shownWith;

  float horizontal() const { return axes().x; }
  float vertical() const { return axes().y; }
  Vec2 axes() const;
  Vec2 direction() const { return axes(); }
};

}  // namespace bf
