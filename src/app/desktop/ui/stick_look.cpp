/*
 * Turns the held stick's input into a base and a knob position, taking the reach from the first
 * enabled joystick.
 */
#include "app/desktop/ui/stick_look.h"

#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/world.h"

namespace bf {

std::optional<StickLook> stickLook(const World& world) {
  const Input* input = world.service<Input>();
  if (!input || !input->stickHeld()) return std::nullopt;
  for (Component* c : world.componentsOfClass(Joystick::kClassName)) {
    const auto& stick = static_cast<const Joystick&>(*c);
    if (!stick.isActiveAndEnabled()) continue;
    // A hidden companion ends the search here, so later joysticks are not tried, unlike after a
    // disabled one.
    if (stick.shownWith && !stick.shownWith->activeInHierarchy()) return std::nullopt;
    const Vec2 base = input->stickOrigin();
    return StickLook{base, base + input->stickAxes() * stick.radius, stick.radius};
  }
  return std::nullopt;
}

}  // namespace bf
