#include "host/ui/ui_tree.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/math.h"
#include "platform/world.h"

namespace bf {

UiTurn UiTurn::about(Vec2 pivot, float degrees) {
  const float a = glm::radians(degrees);
  UiTurn t{std::cos(a), std::sin(a), {0, 0}};
  t.offset = pivot - t.apply(pivot);
  return t;
}

Vec2 UiTurn::undo(Vec2 p) const {
  const Vec2 d = p - offset;
  return {cos * d.x + sin * d.y, -sin * d.x + cos * d.y};
}

UiTurn UiTurn::after(const UiTurn& first) const {
  UiTurn t;
  t.cos = cos * first.cos - sin * first.sin;
  t.sin = sin * first.cos + cos * first.sin;
  t.offset = apply(first.offset);
  return t;
}

namespace {

// The rectangle's own turn about its pivot, from its object's z rotation.
UiTurn ownTurn(const GameObject& g, const RectTransform& rt, const Rect& r) {
  const float z = math::eulerAngles(g.transform().localRotation()).z;
  if (z == 0 || z == 360) return {};
  return UiTurn::about(r.min + r.size() * rt.pivot, z);
}

void walk(GameObject& g, std::optional<Rect> clip, const UiTurn& above, std::vector<UiDrawItem>& out) {
  if (!g.activeInHierarchy() || g.isDestroyed()) return;
  UiTurn turn = above;
  if (auto* rt = g.getComponent<RectTransform>()) {
    UiDrawItem item;
    item.object = &g;
    item.rect = rt->screenRect();
    turn = above.after(ownTurn(g, *rt, item.rect));
    item.turn = turn;
    item.clip = clip;
    item.image = g.getComponent<Image>();
    item.text = g.getComponent<Text>();
    if (auto* b = g.getComponent<Button>(); b && b->enabled()) item.button = b;
    out.push_back(item);
    if (auto* m = g.getComponent<RectMask>(); m && m->enabled()) clip = clip ? clip->intersect(item.rect) : item.rect;
  }
  for (GameObject* child : g.children()) walk(*child, clip, turn, out);
}

}  // namespace

std::vector<UiDrawItem> uiDrawList(const World& world) {
  std::vector<UiDrawItem> out;
  for (GameObject* g : world.objects())
    if (!g->parent()) walk(*g, std::nullopt, UiTurn{}, out);
  return out;
}

namespace {

// The points still looking for their button, and what each found so far.
struct HitSearch {
  std::span<const Vec2> points;
  std::span<Button*> found;  // null: still looking
  std::size_t left;
};

// The draw list read backwards without building it: a node's children are drawn
// over it, so they are asked first, latest first, and the search ends once every
// point has its button. The bot asks this for every button on some screens each frame.
void searchTopButtons(GameObject& g, std::optional<Rect> clip, const UiTurn& above, HitSearch& s) {
  if (!g.activeInHierarchy() || g.isDestroyed()) return;
  UiTurn turn = above;
  Button* own = nullptr;
  Rect rect;
  const std::optional<Rect> ownClip = clip;
  if (auto* rt = g.getComponent<RectTransform>()) {
    rect = rt->screenRect();
    turn = above.after(ownTurn(g, *rt, rect));
    if (auto* b = g.getComponent<Button>(); b && b->enabled()) own = b;
    if (auto* m = g.getComponent<RectMask>(); m && m->enabled()) clip = clip ? clip->intersect(rect) : rect;
  }
  const auto& children = g.children();
  for (auto it = children.rbegin(); it != children.rend() && s.left > 0; ++it) searchTopButtons(**it, clip, turn, s);
  if (!own) return;
  for (std::size_t i = 0; i < s.points.size() && s.left > 0; ++i) {
    const Vec2 p = s.points[i];
    if (s.found[i] || !rect.contains(turn.undo(p)) || (ownClip && !ownClip->contains(p))) continue;
    s.found[i] = own;
    --s.left;
  }
}

}  // namespace

void buttonsAt(const World& world, std::span<const Vec2> points, std::span<Button*> found) {
  assert(points.size() == found.size());
  std::fill(found.begin(), found.end(), nullptr);
  HitSearch s{points, found, points.size()};
  const auto objects = world.objects();
  for (auto it = objects.rbegin(); it != objects.rend() && s.left > 0; ++it)
    if (!(*it)->parent()) searchTopButtons(**it, std::nullopt, UiTurn{}, s);
}

Button* buttonAt(const World& world, Vec2 point) {
  Button* found = nullptr;
  buttonsAt(world, std::span<const Vec2>(&point, 1), std::span<Button*>(&found, 1));
  return found;
}

}  // namespace bf
