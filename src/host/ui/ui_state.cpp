/*
 * Gathers an object's active flags and what its counter, label, image and button hold into one
 * UiObjectState; a missing component leaves its fields at their defaults.
 */
#include "host/ui/ui_state.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace bf {

UiObjectState uiStateOf(const GameObject& g) {
  UiObjectState s;
  s.active = g.activeInHierarchy();
  s.activeSelf = g.activeSelf();
  if (auto* c = g.getComponent<ShownCounter>()) s.shown = c->shown();
  if (auto* t = g.getComponent<Text>()) {
    s.text = t->text;
    s.color = t->color;
  }
  if (auto* img = g.getComponent<Image>()) {
    if (img->fillMethod != FillMethod::None) s.fill = img->fillAmount();
    // Relies on the Text block having run first.
    if (!s.color) s.color = img->color;
  }
  if (auto* b = g.getComponent<Button>()) s.interactable = b->interactable;
  return s;
}

}  // namespace bf
