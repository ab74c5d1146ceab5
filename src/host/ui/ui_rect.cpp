/*
 * Computes a rectangle's place on the screen from its anchors, pivot, size delta and local
 * position. Nothing is cached: screenRect asks parentRect, which asks the nearest ancestor that
 * has a RectTransform, and so on up to the reference screen.
 */
#include "platform/ui_rect.h"

#include <algorithm>

#include "platform/game_object.h"

namespace bf {

Rect Rect::intersect(const Rect& o) const {
  Rect r{glm::max(min, o.min), glm::min(max, o.max)};
  // An empty overlap keeps a zero size rather than turning inside out.
  r.max = glm::max(r.max, r.min);
  return r;
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec3 old = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
  // With both anchors at one point the parent's span adds nothing, so sizeDelta is the whole size.
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  setAnchoredPosition(position);
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {0, 0};
  setAnchoredPosition({0, 0});
}

Rect RectTransform::parentRect() const {
  for (GameObject* g = gameObject().parent(); g; g = g->parent())
    if (auto* r = g->getComponent<RectTransform>()) return r->screenRect();
  return referenceScreen();
}

Rect RectTransform::screenRect() const {
  const Rect parent = parentRect();
  const Vec2 span = parent.size();
  // Across a parent from 0 to 100, anchors 0 and 1, sizeDelta -20, pivot 0.5 and position 0 give
  // size 80, pivotAt 50 and a rectangle from 10 to 90.
  const Vec2 lo = parent.min + anchorMin * span;
  const Vec2 hi = parent.min + anchorMax * span;
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 anchorPoint = lo + (hi - lo) * pivot;
  const Vec2 pivotAt = anchorPoint + anchoredPosition();
  const Vec2 min = pivotAt - pivot * size;
  return {min, min + size};
}

}  // namespace bf
