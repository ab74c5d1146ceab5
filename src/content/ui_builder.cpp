#include "content/ui_builder.h"

#include "platform/shown_counter.h"

namespace bf {

GameObject& UiBuilder::node(std::string name, GameObject* parent, bool active) {
  GameObject& g = world_.createObject(std::move(name), parent);
  g.addComponent<RectTransform>();
  g.addComponent<ShownCounter>();
  g.setActive(active);
  return g;
}

GameObject& UiBuilder::root(std::string name, GameObject* parent, bool active) {
  GameObject& g = node(std::move(name), parent, active);
  g.getComponent<RectTransform>()->stretch();
  return g;
}

GameObject& UiBuilder::panel(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, bool active) {
  GameObject& g = node(std::move(name), &parent, active);
  g.getComponent<RectTransform>()->place(anchor, pos, size);
  return g;
}

Text& UiBuilder::text(std::string name, GameObject& parent, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
                      float fontSize, bool active) {
  GameObject& g = panel(std::move(name), parent, anchor, pos, size, active);
  return g.addComponent<Text>(std::move(text), fontSize);
}

Image& UiBuilder::image(std::string name, GameObject& parent, Picture pic, Vec2 anchor, Vec2 pos, Vec2 size,
                        bool active) {
  GameObject& g = panel(std::move(name), parent, anchor, pos, size, active);
  return g.addComponent<Image>(std::move(pic));
}

Button& UiBuilder::button(std::string name, GameObject& parent, std::string label, Vec2 anchor, Vec2 pos, Vec2 size,
                          bool active) {
  GameObject& g = panel(std::move(name), parent, anchor, pos, size, active);
  g.addComponent<Image>(picture("button", size));
  if (!label.empty()) {
    GameObject& l = node(g.name() + "Label", &g, true);
    l.getComponent<RectTransform>()->stretch();
    l.addComponent<Text>(std::move(label), 44);
  }
  return g.addComponent<Button>();
}

}  // namespace bf
