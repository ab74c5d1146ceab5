#pragma once
// The user interface as the front end draws it and a finger presses it: every
// rectangle active in the hierarchy, in draw order (roots in creation order,
// each parent before its children), with the clip of the enabled masks above it.
#include <optional>
#include <vector>

#include "platform/ui.h"

namespace bf {

class World;

struct UiDrawItem {
  GameObject* object = nullptr;
  Rect rect;
  std::optional<Rect> clip;  // none: nothing clips it
  const Image* image = nullptr;
  const Text* text = nullptr;
  Button* button = nullptr;  // an enabled button on the object
};

std::vector<UiDrawItem> uiDrawList(const World& world);

// The topmost button whose rectangle, as clipped by its masks, holds the point;
// whether it takes the press is the caller's call (Button::acceptsPress). A
// non-interactable button on top still stops the press from reaching the ones
// under it. Hidden objects take no part.
Button* buttonAt(const World& world, Vec2 point);

}  // namespace bf
