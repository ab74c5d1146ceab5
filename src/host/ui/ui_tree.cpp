#include "host/ui/ui_tree.h"

#include "platform/world.h"

namespace bf {

namespace {

void walk(GameObject& g, std::optional<Rect> clip, std::vector<UiDrawItem>& out) {
  if (!g.activeInHierarchy() || g.isDestroyed()) return;
  if (auto* rt = g.getComponent<RectTransform>()) {
    UiDrawItem item;
    item.object = &g;
    item.rect = rt->screenRect();
    item.clip = clip;
    item.image = g.getComponent<Image>();
    item.text = g.getComponent<Text>();
    if (auto* b = g.getComponent<Button>(); b && b->enabled()) item.button = b;
    out.push_back(item);
    if (auto* m = g.getComponent<RectMask>(); m && m->enabled()) clip = clip ? clip->intersect(item.rect) : item.rect;
  }
  for (GameObject* child : g.children()) walk(*child, clip, out);
}

}  // namespace

std::vector<UiDrawItem> uiDrawList(const World& world) {
  std::vector<UiDrawItem> out;
  for (GameObject* g : world.objects())
    if (!g->parent()) walk(*g, std::nullopt, out);
  return out;
}

Button* buttonAt(const World& world, Vec2 point) {
  const auto list = uiDrawList(world);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!it->button) continue;
    if (!it->rect.contains(point)) continue;
    if (it->clip && !it->clip->contains(point)) continue;
    return it->button;
  }
  return nullptr;
}

}  // namespace bf
