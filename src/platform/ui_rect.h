#pragma once
// Rectangle layout of the user interface, in pixels of the 1080 x 1920 portrait
// reference screen, origin at the bottom left, y up.
//
// A rectangle sits in its parent's rectangle (the nearest ancestor with a
// RectTransform, or the whole reference screen): the anchors are fractions of the
// parent, the pivot a fraction of this rectangle, the anchored position the
// pivot's offset from the anchor point, and sizeDelta what the rectangle adds to
// the span between its anchors (its plain size when both anchors coincide).
// The anchored position is the object's local position (x, y), so tweens of the
// transform's local y and of the anchored position move the same thing.
#include "platform/component.h"
#include "platform/math.h"

namespace bf {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges included: a press on a border hits.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Rect intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

inline Rect referenceScreen() { return {{0, 0}, {kReferenceWidth, kReferenceHeight}}; }

class RectTransform final : public Component {
 public:
  static constexpr const char* kClassName = "RectTransform";

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  // Anchors both at `anchor`, pivot there too, placed at `position` with `size`.
  void place(Vec2 anchor, Vec2 position, Vec2 size);
  // Stretches over the whole parent.
  void stretch();

  // This rectangle on the reference screen.
  Rect screenRect() const;
  // The nearest ancestor's rectangle, or the reference screen.
  Rect parentRect() const;
};

}  // namespace bf
