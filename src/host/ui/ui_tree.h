#pragma once
// The user interface as the front end draws it and a finger presses it: every
// rectangle active in the hierarchy, in draw order (roots in creation order,
// each parent before its children), with the clip of the enabled masks above it.
//
// A rectangle turns with its object's z rotation about its pivot, and carries
// its ancestors' turns: the layout stays upright, the turn maps it onto the
// screen. Masks clip in screen axes.
#include <optional>
#include <span>
#include <vector>

#include "platform/ui.h"

namespace bf {

class World;

// A rotation about a point, as a map from the upright layout to the screen.
struct UiTurn {
  float cos = 1, sin = 0;
  Vec2 offset{0, 0};

  static UiTurn about(Vec2 pivot, float degrees);
  bool none() const { return sin == 0 && cos == 1 && offset == Vec2{0, 0}; }
  Vec2 apply(Vec2 p) const { return {cos * p.x - sin * p.y + offset.x, sin * p.x + cos * p.y + offset.y}; }
  Vec2 undo(Vec2 p) const;
  // This turn after `first`.
  UiTurn after(const UiTurn& first) const;
};

struct UiDrawItem {
  GameObject* object = nullptr;
  Rect rect;
  std::optional<Rect> clip;  // none: nothing clips it
  const Image* image = nullptr;
  const Text* text = nullptr;
  Button* button = nullptr;  // an enabled button on the object
  UiTurn turn;               // upright `rect` to the screen
};

std::vector<UiDrawItem> uiDrawList(const World& world);

// The topmost button whose rectangle (turned as drawn), as clipped by its masks, holds the point;
// whether it takes the press is the caller's call (Button::acceptsPress). A
// non-interactable button on top still stops the press from reaching the ones
// under it. Hidden objects take no part.
Button* buttonAt(const World& world, Vec2 point);
// buttonAt for several points in one walk of the interface: `found[i]` for `points[i]`.
void buttonsAt(const World& world, std::span<const Vec2> points, std::span<Button*> found);

}  // namespace bf
