#pragma once
// What the state dump shows of one object of the user interface or the scene.
#include <optional>
#include <string>

#include "platform/color.h"

namespace bf {

class GameObject;

struct UiObjectState {
  bool active = false;      // in the hierarchy
  bool activeSelf = false;
  int shown = 0;            // times it became active; 0 without a ShownCounter
  std::optional<std::string> text;
  std::optional<float> fill;  // images with a fill method
  std::optional<bool> interactable;
  std::optional<Color> color;  // the label's, else the image's
};

UiObjectState uiStateOf(const GameObject& object);

}  // namespace bf
