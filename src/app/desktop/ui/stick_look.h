#pragma once
// Where the floating stick is drawn this frame: its base where the finger
// landed (or at its resting spot for a hold without a finger) and its knob
// pushed toward the finger, no further than the stick's reach.
#include <optional>

#include "platform/math.h"

namespace bf {

class World;

struct StickLook {
  Vec2 base{0, 0};
  Vec2 knob{0, 0};
  float radius = 0;  // the base's, reference pixels
};

// None while nobody holds the stick, while its joystick is off, or while the
// interface it is drawn with is hidden.
std::optional<StickLook> stickLook(const World& world);

}  // namespace bf
