#include "host/ui/ui_tree.h"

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

Button* buttonAt(const World& world, Vec2 point) {
  const auto list = uiDrawList(world);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!it->button) continue;
    if (!it->rect.contains(it->turn.undo(point))) continue;
    if (it->clip && !it->clip->contains(point)) continue;
    return it->button;
  }
  return nullptr;
}

}  // namespace bf
