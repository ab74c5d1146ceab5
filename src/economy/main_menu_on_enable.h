#pragma once
// On the main-menu panel: when the menu comes back into view, the spawned
// character catches up with the skin selected in the skin screen, and the
// upgrade panel is refreshed (after 0.02 s for a new character, so its size
// level is applied to it).
#include "platform/component.h"

namespace bf {

class MainMenuOnEnable final : public Component {
 public:
  static constexpr const char* kClassName = "MainMenuOnEnable";
  static void reflect(ClassBuilder<MainMenuOnEnable>& b);

  static constexpr double kSizeDelay = 0.02;

  bool temp = false;  // set once the menu has been hidden

  void onEnable() override;
  void onDisable() override { temp = true; }
  Routine size();
};

}  // namespace bf
