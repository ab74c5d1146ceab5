/*
 * Builds UI objects in layers. Each maker gets its object from node, directly or through panel, so
 * all of them carry a RectTransform and a ShownCounter before anything else is added. The maker
 * then sets the rectangle and adds the Text, Image or Button on top. labelOf and face work
 * afterwards on what button put together, and rely on its child order and naming.
 */
#include "content/ui_builder.h"

#include "platform/shown_counter.h"

namespace bf {

GameObject& UiBuilder::node(std::string name, GameObject* parent, bool active) {
  GameObject& g = world_.createObject(std::move(name), parent);
  g.addComponent<RectTransform>();
  g.addComponent<ShownCounter>();
  // The active state is set here, before the callers add their Text, Image or Button, so those
  // join an object that is already on or off.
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
  // An empty label makes no child at all, so labelOf finds no text on such a button.
  if (!label.empty()) {
    // The "Label" ending is what labelOf tests for. The name is read back from the object because
    // the parameter was moved from above.
    GameObject& l = node(g.name() + "Label", &g, true);
    l.getComponent<RectTransform>()->stretch();
    l.addComponent<Text>(std::move(label), 44);
  }
  return g.addComponent<Button>();
}

GameObject& UiBuilder::backdrop(std::string name, GameObject& parent) {
  GameObject& g = node(std::move(name), &parent, true);
  // Sized to the reference screen about the parent's centre: a backdrop of a
  // centred dialog covers the whole screen too.
  g.getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {kReferenceWidth, kReferenceHeight});
  // The shift cancels the parent's own offset: a parent centred 100 units right of the reference
  // centre gives an x of -100.
  const Rect parentRect = g.getComponent<RectTransform>()->parentRect();
  g.getComponent<RectTransform>()->setAnchoredPosition(referenceScreen().center() - parentRect.center());
  g.addComponent<Image>(picture("backdrop", {kReferenceWidth, kReferenceHeight}));
  g.addComponent<Button>().interactable = false;
  return g;
}

Text* UiBuilder::labelOf(Button& button) {
  // The builder makes the label first, so it is the first child.
  const auto& children = button.gameObject().children();
  // Only the first child is looked at, so a child put ahead of the label makes this return
  // nullptr.
  if (children.empty() || !children.front()->name().ends_with("Label")) return nullptr;
  return children.front()->getComponent<Text>();
}

void UiBuilder::face(Button& button, std::string pictureId) {
  // Only the picture's id changes; the size given when the button was built stays.
  if (Image* image = button.gameObject().getComponent<Image>()) image->picture.id = std::move(pictureId);
}

}  // namespace bf
