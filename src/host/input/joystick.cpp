/*
 * Reads the world's stick axes, giving zero while inactive or disabled.
 */
#include "platform/joystick.h"

#include "platform/input.h"
#include "platform/world.h"

namespace bf {

Vec2 Joystick::axes() const {
  if (!isActiveAndEnabled()) return {0, 0};
  return Input::of(world()).stickAxes();
}

}  // namespace bf
